// The fuzzers' inputs, and the winning presses of the solved games.
#include "fuzz/fuzz_input.h"

#include <algorithm>

#include "platform/hosts/headless/headless.h"
#include "platform/pc/key_codes.h"
#include "shell/kept_game.h"

namespace {

constexpr uint8_t kFirstGameKey = kScanF2;
constexpr int kGames = 4;
constexpr unsigned kWholeShare = 255;
constexpr int kSeedBytes = 8;
constexpr unsigned kByteValues = 256;
constexpr size_t kPressBytes = 3;

const Key& KeyOfLetter(char letter) {
  const auto press = std::find_if(std::begin(kPressLetters), std::end(kPressLetters),
                                  [letter](const PressLetter& p) { return p.letter == letter; });
  return press->key;  // the solved games hold no other letters
}

}  // namespace

PointerPress PressOf(uint8_t kind, uint8_t x, uint8_t y) {
  if (kind & 1) return PointerPress{true, static_cast<int16_t>(1 + x % kTextColumns), static_cast<int16_t>(1 + y % kTextRows)};
  return PointerPress{false, static_cast<int16_t>(x * kScreenWidth / kByteValues),
                      static_cast<int16_t>(y * kScreenHeight / kByteValues)};
}

uint64_t FuzzInput::Seed() { return Number(kSeedBytes); }

uint64_t FuzzInput::Number(int count) {
  uint64_t number = 0;
  for (int i = 0; i < count; ++i) number |= static_cast<uint64_t>(Byte()) << (8 * i);
  return number;
}

const SolvedGame& ChosenSolvedGame(uint8_t game, uint64_t choice) {
  game &= kGames - 1;
  const std::span<const SolvedGame> solved = SolvedGames();
  const auto ofGame = [game](const SolvedGame& s) { return s.game == game; };
  const auto count = static_cast<uint64_t>(std::count_if(solved.begin(), solved.end(), ofGame));
  auto chosen = std::find_if(solved.begin(), solved.end(), ofGame);
  for (uint64_t skip = choice % count; skip > 0; --skip) chosen = std::find_if(chosen + 1, solved.end(), ofGame);
  return *chosen;
}

std::vector<uint8_t> WinningShare(const SolvedGame& solved, uint8_t share) {
  std::vector<uint8_t> typed = {kExtendedKeyPrefix, static_cast<uint8_t>(kFirstGameKey + solved.game)};
  for (char letter : solved.presses.substr(0, solved.presses.size() * share / kWholeShare)) {
    const Key& key = KeyOfLetter(letter);
    typed.insert(typed.end(), key.bytes, key.bytes + key.count);
  }
  return typed;
}

void AppendSeed(std::vector<uint8_t>& input, uint64_t seed) {
  for (int i = 0; i < kSeedBytes; ++i) input.push_back(static_cast<uint8_t>(seed >> (8 * i)));
}

void TypePlayerInput(HeadlessBackend& machine, std::span<const uint8_t> bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const uint8_t byte = bytes[at++];
    if (byte == kExtendedKeyPrefix && at < bytes.size()) {
      machine.TypeExtended(bytes[at++]);
    } else if (byte == kPressMark) {
      uint8_t press[kPressBytes] = {};
      for (uint8_t& b : press) b = at < bytes.size() ? bytes[at++] : 0;
      machine.TypePress(PressOf(press[0], press[1], press[2]));
    } else {
      machine.TypeKey(byte);
    }
  }
}

bool SameShown(const Screen& a, const Screen& b) {
  if (a.mode != b.mode) return false;
  return a.mode == DisplayMode::Graphics ? a.pixels == b.pixels : a.cells == b.cells;
}

void TypeTheWayOutAtTheEnd(HeadlessBackend& machine) {
  static constexpr uint8_t kWayOut[] = {kKeyEscape, kKeyReturn, kKeyReturn, kExtendedKeyPrefix, kScanF8};
  machine.beforeKeyRead = [&machine, before = std::move(machine.beforeKeyRead), typed = false](uint64_t read) mutable {
    if (before) before(read);
    if (machine.keysWaiting() > 0 || typed) return;
    typed = true;
    for (uint8_t key : kWayOut) machine.TypeKey(key);
  };
}

bool KeptToResume(const std::string& record, std::optional<uint64_t> runSeed) {
  std::string problem;
  const std::optional<KeptGame> game = ReadKeptGame(record, runSeed, problem);
  return !game || game->keys.empty() || static_cast<uint8_t>(game->keys.back()) != kKeyEscape;
}
