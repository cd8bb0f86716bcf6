// The start of a game: its screen built and its board dealt, up to the play loop.
#pragma once

#include "rules/board.h"

// Shows the screen a game is dealt on: graphics mode, the title and the outline grid of the
// whole board, yellow for a single-sided game and white for a DoubleSided one
// (`game.DoubleSidedFlag`).
void DrawGameScreen(const GameState& game);

// Deals the board of `game.Size` once, each stone drawn as soon as its colour is chosen: the
// corner colours (which seed the random generator), the fronts, the grid again in black, in a
// DoubleSided game the backs; and sets the Cursor's start on the Gap.
void DealBoard(GameState& game);

// Deals the board as a game does: DealBoard, and a DoubleSided board that the counting shows
// cannot be won is dealt again, fronts and backs from the next random draws and drawn over the
// first, the corner colours kept, until one can. Returns how many boards were dealt.
int DealGame(GameState& game);

// Shows or takes away the stone marks of every stone of the board (and of its back in a
// DoubleSided game), as the marks are now on or off: for the marks turned on or off in a game.
void ShowStoneMarks(const GameState& game);
