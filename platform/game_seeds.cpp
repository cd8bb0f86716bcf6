// Per-game seeds from the clock or from a fixed --seed.
#include "platform/game_seeds.h"

#include "platform/clock.h"
#include "platform/random.h"

uint64_t GameSeeds::Next() { return fixed_ ? DerivedSeed(*fixed_, games_++) : TimeOfDayHundredths(); }
