// The start and finish of the four games.
#pragma once

#include <cstdint>

#include "rules/board.h"

// A game whose stones show one colour, on the Mini (1) or Maxi (2) board.
void RunSingleSidedGame(GameState& game, uint8_t size);
// A game whose stones carry a second colour on their back and turn over as they tip.
void RunDoubleSidedGame(GameState& game, uint8_t size);
