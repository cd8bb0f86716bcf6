// Key presses for the real program, worked out on the headless machine with the same seed:
// the board a game will have, keys that win it, a random walk of tips, and the screen the keys
// leave behind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rules/board.h"
#include "platform/hosts/headless/headless.h"
#include "shell/session.h"

// One key press: its xdotool name and the bytes the game reads from it (one, or the 0 and the
// scan code of an extended key). Constants of it need no start-up code.
struct Key {
  const char* name;
  uint8_t bytes[2];
  uint8_t count;
};

namespace keys {
inline constexpr Key kUp{"Up", {0, 72}, 2};
inline constexpr Key kDown{"Down", {0, 80}, 2};
inline constexpr Key kLeft{"Left", {0, 75}, 2};
inline constexpr Key kRight{"Right", {0, 77}, 2};
inline constexpr Key kReturn{"Return", {13, 0}, 1};
inline constexpr Key kEscape{"Escape", {27, 0}, 1};
// F1 to F8, the menu's keys.
constexpr Key Function(int number) {
  constexpr const char* kNames[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8"};
  constexpr int kBeforeF1 = 58;  // F1 is scan code 59
  return Key{kNames[number - 1], {0, static_cast<uint8_t>(kBeforeF1 + number)}, 2};
}
}  // namespace keys

std::vector<std::string> KeyNames(const std::vector<Key>& presses);
std::vector<uint8_t> KeyBytes(const std::vector<Key>& presses);
// `first` followed by `more`.
std::vector<Key> Joined(std::vector<Key> first, const std::vector<Key>& more);

// The whole program run headless with --seed `seed` on the typed bytes, until the game asks
// for a key when there is none left: the game's state then, the frames shown (cursor off and
// on), the tones sounded and the bytes read.
struct HeadlessEnd {
  GameState game;
  std::vector<std::vector<uint32_t>> frames;
  std::vector<ToneRecord> tones;
  uint64_t keysRead = 0;
};
HeadlessEnd RunUntilKeysRunOut(uint64_t seed, const std::vector<uint8_t>& typed, const Settings& settings = {});

// Arrow and Return presses that win the game whose play is about to begin in `start` (the
// Gap and the Cursor on the start cell): the solver's, none refused, the last one completing
// the corners. None for a board that cannot be won.
std::optional<std::vector<Key>> WinningKeys(const GameState& start);
// The presses of key bytes made of arrows (0 and the scan code) and Returns.
std::vector<Key> KeysOf(std::span<const uint8_t> bytes);

// `tips` random tips from the start of play: an arrow to a stone next to the Gap, then Return,
// never a refused key and never a won board.
std::vector<Key> RandomTips(const GameState& start, int tips, uint32_t seed);
