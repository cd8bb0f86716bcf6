// The fuzzers' inputs, and the winning keys of the first game of a run worked out headless.
#include "fuzz/fuzz_input.h"

#include <array>

#include "platform/hosts/headless/headless.h"
#include "platform/pc/key_codes.h"
#include "tests/support/game_script.h"

namespace {

constexpr int kSeedBytes = 8;
constexpr uint8_t kFirstGameKey = kScanF2;
constexpr int kGames = 4;
constexpr unsigned kWholeShare = 255;

// The winning keys of the last few boards asked for: mutations keep the seed more often than not.
struct Solved {
  uint64_t seed = 0;
  uint8_t game = kGames;
  std::vector<uint8_t> keys;
};
constexpr size_t kRemembered = 8;
std::array<Solved, kRemembered> g_solved;
size_t g_nextSolved = 0;

const std::vector<uint8_t>& WinningKeysOf(uint64_t seed, uint8_t game) {
  for (const Solved& solved : g_solved) {
    if (solved.seed == seed && solved.game == game) return solved.keys;
  }
  Solved& solved = g_solved[g_nextSolved++ % kRemembered];
  solved = Solved{seed, game, {}};
  const HeadlessEnd start = RunUntilKeysRunOut(seed, {kExtendedKeyPrefix, static_cast<uint8_t>(kFirstGameKey + game)});
  if (const auto winning = ::WinningKeys(start.game)) solved.keys = KeyBytes(*winning);
  return solved.keys;
}

}  // namespace

FuzzStart FuzzInput::Start() {
  const uint8_t start = Byte() & 3;
  return start == 3 ? FuzzStart::Keys : static_cast<FuzzStart>(start);
}

uint64_t FuzzInput::Seed() {
  uint64_t seed = 0;
  for (int i = 0; i < kSeedBytes; ++i) seed |= static_cast<uint64_t>(Byte()) << (8 * i);
  return seed;
}

std::vector<uint8_t> WinningShare(uint64_t seed, uint8_t game, uint8_t share) {
  game &= kGames - 1;
  std::vector<uint8_t> typed = {kExtendedKeyPrefix, static_cast<uint8_t>(kFirstGameKey + game)};
  const std::vector<uint8_t>& winning = WinningKeysOf(seed, game);
  size_t count = winning.size() * share / kWholeShare;
  if (count > 0 && count < winning.size() && winning[count - 1] == kExtendedKeyPrefix) ++count;  // whole keys
  typed.insert(typed.end(), winning.begin(), winning.begin() + static_cast<std::ptrdiff_t>(count));
  return typed;
}

void AppendSeed(std::vector<uint8_t>& input, uint64_t seed) {
  for (int i = 0; i < kSeedBytes; ++i) input.push_back(static_cast<uint8_t>(seed >> (8 * i)));
}

void TypeTheWayOutAtTheEnd(HeadlessBackend& machine) {
  static constexpr uint8_t kWayOut[] = {kKeyEscape, kKeyReturn, kKeyReturn, kExtendedKeyPrefix, kScanF8};
  machine.beforeKeyRead = [&machine, typed = false](uint64_t) mutable {
    if (machine.keysWaiting() > 0 || typed) return;
    typed = true;
    for (uint8_t key : kWayOut) machine.TypeKey(key);
  };
}
