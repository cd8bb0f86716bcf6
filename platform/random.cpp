// Per-game seeds derived from a fixed --seed.
#include "platform/random.h"

uint64_t DerivedSeed(uint64_t base, uint64_t game) {
  // splitmix64 of the pair: neighbouring bases and games give unrelated seeds.
  uint64_t z = base * 0x9E3779B97F4A7C15ULL + game + 0x632BE59BD9B4E019ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
