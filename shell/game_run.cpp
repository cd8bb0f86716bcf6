// The start and finish of a game: the game screen is built, played, wiped, and the menu returns.
#include "shell/game_run.h"

#include <array>
#include <cstdio>
#include <memory>
#include <new>

#include "draw/stones.h"
#include "draw/title.h"
#include "game/corners.h"
#include "game/generate.h"
#include "game/play_loop.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/palette.h"
#include "platform/platform.h"
#include "rules/geometry.h"
#include "shell/menu.h"
#include "shell/typing.h"
#include "solver/counting.h"
#include "solver/solver.h"

namespace {

constexpr uint8_t kSingleSidedGridColour = palette::kYellow;
constexpr uint8_t kDoubleSidedGridColour = palette::kWhite;
constexpr uint8_t kBlackGrid = palette::kBlack;
constexpr uint16_t kPauseBeforeMenuMs = 100;
constexpr int kConfirmingReturns = 2;

// The computer's play: the solver and the keys it types, made once when the demo is chosen.
struct PlayerStandIn {
  uint16_t keysPerSecond = 0;
  Solver solver;
  TypingForPlayer typing;
  std::array<uint8_t, kMostSolutionKeys + kConfirmingReturns> keys{};
};
std::unique_ptr<PlayerStandIn> g_standIn;

// With the demo on, types the keys that win the board about to be played, then two Returns.
void TypeWinningKeys(const GameState& game) {
  if (!g_standIn) return;
  PlayerStandIn& standIn = *g_standIn;
  if (standIn.solver.SolveStart(game) != Verdict::Won) return;  // the player plays it
  const std::span<const uint8_t> winning = standIn.solver.keys();
  std::copy(winning.begin(), winning.end(), standIn.keys.begin());
  size_t count = winning.size();
  for (int line = 0; line < kConfirmingReturns; ++line) standIn.keys[count++] = kKeyReturn;
  // Esc gives the game up while tips are left; once it is won, the Returns still come.
  standIn.typing.Type(std::span<const uint8_t>(standIn.keys.data(), count), winning.size(), standIn.keysPerSecond);
}

void Play(GameState& game) {
  TypeWinningKeys(game);
  PlayLoop(game);
  if (g_standIn) g_standIn->typing.Stop();
}

// The Cursor starts on the cell that the generation leaves empty.
void SetCursorStart(GameState& game) {
  const BoardGeometry& board = GeometryOf(game.Size);
  game.CursorColumn = board.startCell.column;
  game.CursorRow = board.startCell.row;
  game.CursorOrientation = board.startOrientation;
}

// The board's stones, with the outline grid shown while they are drawn.
void BuildBoard(GameState& game, uint8_t gridColour) {
  EnterGraphicsMode();
  DrawTitle();
  DrawGrid(gridColour, game.Size);
  ChooseCorners(game);
  GenerateFrontBoard(game);
  DrawGrid(kBlackGrid, game.Size);
}

void FinishGame() {
  WipeScreen();
  LeaveGraphicsMode();
  WaitMilliseconds(kPauseBeforeMenuMs);
  ShowMenuScreen(kMenuBoxBackground, kMenuBoxForeground);
}

}  // namespace

void PlayGamesForPlayer(uint16_t keysPerSecond) {
  if (keysPerSecond == 0) {
    g_standIn.reset();
    return;
  }
  if (!g_standIn) {
    try {
      g_standIn = std::make_unique<PlayerStandIn>();
    } catch (const std::bad_alloc&) {
      std::fputs("pellarune: not enough memory for the demo: the games are the player's\n", stderr);
      return;
    }
  }
  g_standIn->keysPerSecond = keysPerSecond;
}

int DealDoubleSidedBoard(GameState& game) {
  GenerateBackBoard(game);
  int deals = 1;
  while (!CanBeWon(game)) {
    GenerateFrontBoard(game);
    DrawGrid(kBlackGrid, game.Size);
    GenerateBackBoard(game);
    ++deals;
  }
  return deals;
}

void RunSingleSidedGame(GameState& game, BoardSize size) {
  game.Size = size;
  BuildBoard(game, kSingleSidedGridColour);
  SetCursorStart(game);
  Play(game);
  FinishGame();
}

void RunDoubleSidedGame(GameState& game, BoardSize size) {
  game.Size = size;
  game.DoubleSidedFlag = true;
  BuildBoard(game, kDoubleSidedGridColour);
  DealDoubleSidedBoard(game);
  SetCursorStart(game);
  Play(game);
  game.DoubleSidedFlag = false;
  FinishGame();
}

void RunGame(GameState& game, const GameKind& kind) {
  if (kind.doubleSided) {
    RunDoubleSidedGame(game, kind.size);
  } else {
    RunSingleSidedGame(game, kind.size);
  }
}
