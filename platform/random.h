// Seeds for the random generator when the player fixed one with --seed.
#pragma once

#include <cstdint>

// The seed of game number `game` (from 0) of a run started with --seed `base`: every game of
// the run gets its own board, and the same base replays the same boards.
uint64_t DerivedSeed(uint64_t base, uint64_t game);
