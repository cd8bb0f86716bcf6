// The win test: every CornerRegion holds only stones of its CornerStone's colour.
#pragma once

#include <cstdint>

#include "rules/board.h"

// True when the left, right and top CornerRegions of the FrontBoard hold only their corner's
// colour; the centre sub-triangle is not looked at. False for an unknown size code.
bool IsWon(const GameState& game, uint8_t size);
