// What the host is told of play.
#include "shell/game_news.h"

#include "draw/title.h"
#include "platform/pc/key_codes.h"
#include "rules/geometry.h"
#include "rules/win.h"

ScreenBox BoardBox(BoardSize size) {
  const BoardGeometry& board = GeometryOf(size);
  return ScreenBox{static_cast<int16_t>(board.leftCorner.x - board.halfWidth),
                   static_cast<int16_t>(board.topCorner.y - board.halfHeight),
                   static_cast<int16_t>(board.rightCorner.x + board.halfWidth),
                   static_cast<int16_t>(board.leftCorner.y + board.halfHeight)};
}

void GameNewsTeller::BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) {
  cursorOnStone_ = gap.column != cursor.column || gap.row != cursor.row;
  if (inGame_) return;
  inGame_ = true;
  TellHost(GameNews::Started, BoardBox(game.Size), TitleBox());
}

void GameNewsTeller::AfterKey(const GameState& game, uint8_t key) {
  if (key == kKeyReturn && cursorOnStone_) TellHost(GameNews::Tipped);
  if (IsWon(game)) {
    TellHost(GameNews::Won);
  } else if (key == kKeyEscape) {
    TellHost(GameNews::GivenUp);
  } else {
    return;
  }
  inGame_ = false;
}
