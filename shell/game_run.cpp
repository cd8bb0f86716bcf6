// The start and finish of a game: the game screen is built, played, wiped, and the menu returns.
#include "shell/game_run.h"

#include "draw/stones.h"
#include "draw/title.h"
#include "game/corners.h"
#include "game/generate.h"
#include "rules/geometry.h"
#include "game/play_loop.h"
#include "platform/platform.h"
#include "shell/menu.h"

namespace {

constexpr uint8_t kSingleSidedGridColour = 14;  // yellow
constexpr uint8_t kDoubleSidedGridColour = 15;  // white
constexpr uint8_t kBlackGrid = 0;
constexpr uint16_t kPauseBeforeMenuMs = 100;

// The Cursor starts on the cell that the generation leaves empty.
void SetCursorStart(GameState& game, uint8_t size) {
  const BoardGeometry& board = GeometryOf(size);
  game.CursorColumn = board.startCell.column;
  game.CursorRow = board.startCell.row;
  game.CursorOrientation = board.startOrientation;
}

// The board's stones, with the outline grid shown while they are drawn.
void BuildBoard(GameState& game, uint8_t size, uint8_t gridColour) {
  EnterGraphicsMode();
  DrawTitle();
  DrawGrid(gridColour, size);
  ChooseCorners(game, size);
  GenerateFrontBoard(game, size);
  DrawGrid(kBlackGrid, size);
}

void FinishGame() {
  WipeScreen();
  LeaveGraphicsMode();
  WaitMilliseconds(kPauseBeforeMenuMs);
  ShowMenuScreen(kMenuBoxBackground, kMenuBoxForeground);
}

}  // namespace

void RunSingleSidedGame(GameState& game, uint8_t size) {
  BuildBoard(game, size, kSingleSidedGridColour);
  SetCursorStart(game, size);
  PlayLoop(game, size);
  FinishGame();
}

void RunDoubleSidedGame(GameState& game, uint8_t size) {
  game.DoubleSidedFlag = 1;
  BuildBoard(game, size, kDoubleSidedGridColour);
  GenerateBackBoard(game, size);
  SetCursorStart(game, size);
  PlayLoop(game, size);
  game.DoubleSidedFlag = 0;
  FinishGame();
}
