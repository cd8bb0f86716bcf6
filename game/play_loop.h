// The play loop: arrow keys move the Cursor around the Gap, Return tips, Esc gives up.
#pragma once

#include <cstdint>

#include "rules/board.h"

// Follows play from outside (the run's session: the keeping of a game between runs and the
// pointer's presses; tests, the fuzzer): told before every key read of a play loop where its Gap
// and Cursor stand, and after each byte's pass (its move or tip done, before the win test and
// the Esc test) which byte it was, and once a won game's melody has played.
class PlayObserver {
 public:
  virtual ~PlayObserver() = default;
  virtual void BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) = 0;
  virtual void AfterKey(const GameState& /*game*/, uint8_t /*key*/) {}
  virtual void AfterVictoryMelody() {}
};

// Plays the board that the game start has built, from the start cell in the shared state,
// until Esc or a win; after a win plays the melody and waits for two lines. `observer` (none:
// nobody) follows it.
void PlayLoop(GameState& game, PlayObserver* observer = nullptr);
