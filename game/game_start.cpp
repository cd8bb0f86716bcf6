// The start of a game, in the order the rules give: screen, corners, fronts, black grid, backs.
#include "game/game_start.h"

#include "draw/stones.h"
#include "draw/title.h"
#include "game/corners.h"
#include "game/generate.h"
#include "platform/pc/palette.h"
#include "platform/platform.h"
#include "rules/geometry.h"
#include "solver/counting.h"

namespace {

constexpr uint8_t kSingleSidedGridColour = palette::kYellow;
constexpr uint8_t kDoubleSidedGridColour = palette::kWhite;
constexpr uint8_t kBlackGrid = palette::kBlack;

// The stones of one deal, fronts and (DoubleSided) backs, over the corners already chosen.
void DealStones(GameState& game) {
  GenerateFrontBoard(game);
  DrawGrid(kBlackGrid, game.Size);
  if (game.DoubleSidedFlag) GenerateBackBoard(game);
}

// The Cursor starts on the cell that the generation leaves empty.
void SetCursorStart(GameState& game) {
  const BoardGeometry& board = GeometryOf(game.Size);
  game.CursorColumn = board.startCell.column;
  game.CursorRow = board.startCell.row;
  game.CursorOrientation = board.startOrientation;
}

}  // namespace

void DrawGameScreen(const GameState& game) {
  EnterGraphicsMode();
  DrawTitle();
  DrawGrid(game.DoubleSidedFlag ? kDoubleSidedGridColour : kSingleSidedGridColour, game.Size);
}

void DealBoard(GameState& game) {
  ChooseCorners(game);
  DealStones(game);
  SetCursorStart(game);
}

int DealGame(GameState& game) {
  DealBoard(game);
  int deals = 1;
  while (game.DoubleSidedFlag && !CanBeWon(game)) {
    DealStones(game);
    ++deals;
  }
  return deals;
}

void ShowStoneMarks(const GameState& game) {
  const BoardSize size = game.Size;
  for (int16_t row = 1; row <= GeometryOf(size).rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
      const StoneColour front = game.FrontBoard.at(column, row);
      if (!IsStoneColour(front)) continue;
      const CellPosition cell = CellAt(size, column, row);
      const Orientation orientation = OrientationOf(column, row);
      ShowStoneMark(orientation, false, cell.x, cell.y, ScreenColourOf(front), size);
      const StoneColour back = game.BackBoard.at(column, row);
      if (game.DoubleSidedFlag && IsStoneColour(back)) {
        ShowStoneMark(orientation, true, cell.x, cell.y, ScreenColourOf(back), size);
      }
    }
  }
}
