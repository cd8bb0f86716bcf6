// The keys of a press on the board during play: the stone pressed is tipped.
#pragma once

#include "platform/platform.h"
#include "rules/board.h"

// The keys of a press at pixel (x, y) of the game screen during play, the Gap and the Cursor
// where they stand. It goes to the Gap's edge neighbour whose centre is nearest, if that lies
// within one cell's height of the press and no other neighbour's centre is as near: the arrows
// that bring the Cursor onto it, as the cursor rules allow (back onto the Gap first, when the
// Cursor is on another neighbour), then Return. Anywhere else nothing. On the Gap's own cell
// that is the stone across the side the press is near (a finger aiming at a stone lands there
// as often as on the stone); on the line through the Gap's centre between its left and right
// neighbours, nothing.
PressBytes PlayPressKeys(const GameState& game, const CellPosition& gap, const CellPosition& cursor, int x, int y);
