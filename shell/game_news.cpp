// What the host is told of play.
#include "shell/game_news.h"

#include "draw/title.h"
#include "platform/pc/key_codes.h"
#include "rules/geometry.h"
#include "rules/win.h"

// Turns the play loop's calls around each key into news for the host. BeforeKey announces a game
// once, with the boxes of its board and title, then sends where play stands before each key.
// AfterKey reports a tip and the end of the game. They share inGame_, cleared at an end so that
// the next key read starts a new game, and cursorOnStone_, noted beforehand because AfterKey is
// not given the cursor.
ScreenBox BoardBox(BoardSize size) {
  const BoardGeometry& board = GeometryOf(size);
  // The half width and half height push each edge outwards; the left corner's y serves for the
  // bottom edge too.
  return ScreenBox{static_cast<int16_t>(board.leftCorner.x - board.halfWidth),
                   static_cast<int16_t>(board.topCorner.y - board.halfHeight),
                   static_cast<int16_t>(board.rightCorner.x + board.halfWidth),
                   static_cast<int16_t>(board.leftCorner.y + board.halfHeight)};
}

PlaySituation SituationOf(const GameState& game, const CellPosition& cursor) {
  PlaySituation situation;
  situation.cursorFront = static_cast<uint8_t>(game.FrontBoard.at(cursor.column, cursor.row));
  if (game.DoubleSidedFlag) situation.cursorBack = static_cast<uint8_t>(game.BackBoard.at(cursor.column, cursor.row));
  for (int corner = 0; corner < kCornerRegions; ++corner) {
    const Region region = static_cast<Region>(corner);
    situation.cornerColours[static_cast<size_t>(corner)] = static_cast<uint8_t>(CornerColourOf(game, region));
    situation.atHome[static_cast<size_t>(corner)] = static_cast<uint8_t>(StonesAtHome(game, region));
  }
  situation.regionCells = GeometryOf(game.Size).stonesPerColour;
  return situation;
}

void GameNewsTeller::BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) {
  cursorOnStone_ = gap.column != cursor.column || gap.row != cursor.row;
  if (!inGame_) {
    inGame_ = true;
    TellHost(GameNews::Started, BoardBox(game.Size), TitleBox());
  }
  TellSituation(SituationOf(game, cursor));
}

void GameNewsTeller::AfterKey(const GameState& game, uint8_t key) {
  if (key == kKeyReturn && cursorOnStone_) TellHost(GameNews::Tipped);
  // A winning tip is told twice, as Tipped and then as Won.
  if (IsWon(game)) {
    TellHost(GameNews::Won);
  } else if (key == kKeyEscape) {
    TellHost(GameNews::GivenUp);
  } else {
    return;
  }
  inGame_ = false;
}
