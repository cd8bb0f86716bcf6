// What the fuzzers' inputs are made of, and the solved games that some of them start with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz/solved_games.h"
#include "platform/platform.h"

class HeadlessBackend;
struct Screen;

// The bits of the key fuzzer's head byte (key_fuzzer.cpp): a share of a solved game first, the
// window closed and the program started again, failing writes.
inline constexpr uint8_t kSolvedShareBit = 1;
inline constexpr uint8_t kResumeBit = 2;
inline constexpr uint8_t kFailingWritesBit = 4;

// Among the keys, the byte that marks a press; three bytes follow (TypePlayerInput).
inline constexpr uint8_t kPressMark = 0xff;

// Reads an input front to back; what is missing reads as 0.
class FuzzInput {
 public:
  explicit FuzzInput(std::span<const uint8_t> data) : data_(data) {}
  uint8_t Byte() { return at_ < data_.size() ? data_[at_++] : 0; }
  // `count` bytes (at most eight), the first the lowest.
  uint64_t Number(int count);
  // Eight bytes, the first the lowest.
  uint64_t Seed();
  std::span<const uint8_t> Rest() const { return data_.subspan(at_ < data_.size() ? at_ : data_.size()); }

 private:
  std::span<const uint8_t> data_;
  size_t at_ = 0;
};

// The solved game of game `game` (its low two bits: F2 to F5) that `choice` picks among those
// of that game.
const SolvedGame& ChosenSolvedGame(uint8_t game, uint64_t choice);
// The menu key of the solved game, then the first `share` / 255 of the presses that win it
// (all of them at 255).
std::vector<uint8_t> WinningShare(const SolvedGame& solved, uint8_t share);

// The input bytes of a seed: eight, the lowest first.
void AppendSeed(std::vector<uint8_t>& input, uint64_t seed);

// Types what the player typed ahead: key bytes as they are (an extended key's 0 and the byte
// after it together), and for each kPressMark a press from the three bytes after it: the first
// byte's lowest bit chooses a text cell (1) or a pixel of the graphics screen (0), the second
// and third give its column and row (modulo 80 and 25) or its x and y (scaled to 640 x 480).
void TypePlayerInput(HeadlessBackend& machine, std::span<const uint8_t> bytes);
// The press of those three bytes.
PointerPress PressOf(uint8_t kind, uint8_t x, uint8_t y);

// Whether the two screens show the same: the same mode, and the same pixels or text cells.
bool SameShown(const Screen& a, const Screen& b);

// Once the keys typed on `machine` are used up, the machine types the keys that leave any state
// for the menu and then quit: Esc ends play, two Returns end the wait after a win, F8 quits (Esc
// and Return do nothing in the menu). Once. What machine.beforeKeyRead did before is still done,
// first.
void TypeTheWayOutAtTheEnd(HeadlessBackend& machine);

// Whether `record`, kept by the runs with `runSeed`, holds a game to be resumed: any record but
// one of a game given up (its keys end with the Esc), which is kept only to be taken back.
bool KeptToResume(const std::string& record, std::optional<uint64_t> runSeed);
