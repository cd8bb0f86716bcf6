// The win test: every CornerRegion holds only stones of its CornerStone's colour.
#pragma once

#include "rules/board.h"
#include "rules/geometry.h"

// True when the left, right and top CornerRegions of the FrontBoard hold only their corner's
// colour; the centre sub-triangle is not looked at.
bool IsWon(const GameState& game);

// The colour of the CornerStone of a CornerRegion (the Gap for the centre, which has none).
StoneColour CornerColourOf(const GameState& game, Region region);

// The stones of a CornerRegion's FrontBoard that show its corner's colour: at home.
int StonesAtHome(const GameState& game, Region region);
