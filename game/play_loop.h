// The play loop: arrow keys move the Cursor around the Gap, Return tips, Esc gives up.
#pragma once

#include <cstdint>

#include "rules/board.h"

// Plays the board that the game start has built, from the start cell in the shared state,
// until Esc or a win; after a win plays the melody and waits for two lines.
void PlayLoop(GameState& game, uint8_t size);

// Where the running play loop keeps its Gap and Cursor, for whatever watches a game between
// two key reads; both null while no play loop runs.
struct PlayPositions {
  const CellPosition* gap = nullptr;
  const CellPosition* cursor = nullptr;
};
const PlayPositions& RunningPlayPositions();
