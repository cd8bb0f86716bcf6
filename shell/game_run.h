// The start and finish of the four games.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/play_loop.h"
#include "rules/board.h"
#include "shell/games.h"
#include "shell/typing.h"
#include "solver/solver.h"

// The computer's play for the player (--demo): the solver and the keys it types.
class PlayerStandIn {
 public:
  explicit PlayerStandIn(uint16_t keysPerSecond) : keysPerSecond_(keysPerSecond) {}
  // Types the keys that win the board about to be played, then the two Returns after the
  // melody; a board it cannot win is the player's.
  void TypeWinningKeys(const GameState& game);
  // Drops what is left of the typing.
  void Stop() { typing_.Stop(); }
  // What types the keys: the run's typist asks it.
  Typist& typing() { return typing_; }
  // Its solver, which the others may borrow between the demo's solves.
  Solver& solver() { return solver_; }

 private:
  static constexpr int kConfirmingReturns = 2;
  uint16_t keysPerSecond_;
  Solver solver_;
  TypingForPlayer typing_;
  std::array<uint8_t, kMostSolutionKeys + kConfirmingReturns> keys_{};
};

// What a game starts with beside the original's: the Cursor shown on the start cell of a
// single-sided game (the black grid wipes it out in the original). A comfort.
struct GameStartComforts {
  bool showCursor = false;
};

// A game whose stones show one colour, on the Mini or Maxi board; with a stand-in, the computer
// plays it, and `observer` follows its play loop.
void RunSingleSidedGame(GameState& game, BoardSize size, PlayerStandIn* standIn = nullptr,
                        PlayObserver* observer = nullptr, GameStartComforts comforts = {});
// A game whose stones carry a second colour on their back and turn over as they tip.
void RunDoubleSidedGame(GameState& game, BoardSize size, PlayerStandIn* standIn = nullptr,
                        PlayObserver* observer = nullptr);
// The game of `kind`: one of the two above with its board size.
void RunGame(GameState& game, const GameKind& kind, PlayerStandIn* standIn = nullptr, PlayObserver* observer = nullptr,
             GameStartComforts comforts = {});

// A stand-in that types `keysPerSecond` keys a second. None, with one line on standard error,
// when there is not the memory for it: the games are the player's.
std::unique_ptr<PlayerStandIn> MakePlayerStandIn(uint16_t keysPerSecond);

