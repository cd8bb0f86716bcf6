// The start and finish of the four games.
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "shell/games.h"

// A game whose stones show one colour, on the Mini or Maxi board.
void RunSingleSidedGame(GameState& game, BoardSize size);
// A game whose stones carry a second colour on their back and turn over as they tip.
void RunDoubleSidedGame(GameState& game, BoardSize size);

// The game of `kind`: one of the two above with its board size.
void RunGame(GameState& game, const GameKind& kind);

// From now on the computer plays every game for the player: once the board is built, the keys
// that win it are typed at this many keys a second, then the two Returns after the melody.
// 0 gives the games back to the player.
void PlayGamesForPlayer(uint16_t keysPerSecond);

// Deals a DoubleSided board until one can be won: when the counting shows that the board just
// dealt cannot be won, both grids are generated again with the next random draws, drawn over
// the first, the corner colours kept. Returns how many boards were dealt.
int DealDoubleSidedBoard(GameState& game);
