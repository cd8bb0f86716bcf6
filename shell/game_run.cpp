// The start and finish of a game: the game screen is built, played, wiped, and the menu returns.
#include "shell/game_run.h"

#include <array>
#include <cstdio>
#include <memory>
#include <new>

#include "draw/stones.h"
#include "draw/title.h"
#include "game/game_start.h"
#include "game/play_loop.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/palette.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "shell/typing.h"
#include "solver/solver.h"

namespace {

constexpr uint16_t kPauseBeforeMenuMs = 100;

}  // namespace

void PlayerStandIn::TypeWinningKeys(const GameState& game) {
  // The dealt board is on the screen while the solver works out its keys.
  ShowScreenNow();
  if (solver_.SolveStart(game) != Verdict::Won) return;  // the player plays it
  const std::span<const uint8_t> winning = solver_.keys();
  std::copy(winning.begin(), winning.end(), keys_.begin());
  size_t count = winning.size();
  for (int line = 0; line < kConfirmingReturns; ++line) keys_[count++] = kKeyReturn;
  // Esc gives the game up while tips are left; once it is won, the Returns still come.
  typing_.Type(std::span<const uint8_t>(keys_.data(), count), winning.size(), keysPerSecond_);
}

namespace {

void Play(GameState& game, PlayerStandIn* standIn, PlayObserver* observer) {
  if (standIn) standIn->TypeWinningKeys(game);
  PlayLoop(game, observer);
  if (standIn) standIn->Stop();
}

void FinishGame() {
  WipeScreen();
  LeaveGraphicsMode();
  WaitMilliseconds(kPauseBeforeMenuMs);
  ShowMenuScreen(kMenuBoxBackground, kMenuBoxForeground);
}

}  // namespace

std::unique_ptr<PlayerStandIn> MakePlayerStandIn(uint16_t keysPerSecond) {
  try {
    return std::make_unique<PlayerStandIn>(keysPerSecond);
  } catch (const std::bad_alloc&) {
    std::fputs("pellarune: not enough memory for the demo: the games are the player's\n", stderr);
    return nullptr;
  }
}

void RunSingleSidedGame(GameState& game, BoardSize size, PlayerStandIn* standIn, PlayObserver* observer,
                        GameStartComforts comforts) {
  game.Size = size;
  DrawGameScreen(game);
  DealGame(game);
  if (comforts.showCursor) DrawOutline(game.CursorOrientation, game.CursorX, game.CursorY, palette::kWhite, size);
  Play(game, standIn, observer);
  FinishGame();
}

void RunDoubleSidedGame(GameState& game, BoardSize size, PlayerStandIn* standIn, PlayObserver* observer) {
  game.Size = size;
  game.DoubleSidedFlag = true;
  DrawGameScreen(game);
  DealGame(game);
  Play(game, standIn, observer);
  game.DoubleSidedFlag = false;
  FinishGame();
}

void RunGame(GameState& game, const GameKind& kind, PlayerStandIn* standIn, PlayObserver* observer,
             GameStartComforts comforts) {
  if (kind.doubleSided) {
    RunDoubleSidedGame(game, kind.size, standIn, observer);
  } else {
    RunSingleSidedGame(game, kind.size, standIn, observer, comforts);
  }
}
