// The keyboard buffer: key bytes and pointer presses typed ahead, kept in order until the
// program reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/platform.h"

// The oldest thing waiting in the buffer: a key byte, or a press of the pointer.
struct Input {
  std::optional<PointerPress> press;  // none: the key byte
  uint8_t byte = 0;
};

// A fixed ring of key bytes, and one of presses, each press marked with the place among the
// bytes where it came. They hold far more than anyone can type or tap ahead; should one ever
// fill, the newest key or press is dropped, as a PC keyboard buffer does.
class KeyQueue {
 public:
  static constexpr size_t kCapacity = 65536;
  static constexpr size_t kPressCapacity = 4096;

  bool Empty() const { return count_ == 0 && pressCount_ == 0; }
  // Key bytes waiting (presses apart).
  size_t Size() const { return count_; }
  size_t Room() const { return kCapacity - count_; }

  // Adds one key: a character byte, or an extended key as 0 and its scan code together.
  bool PushCharacter(uint8_t code);
  bool PushExtended(uint8_t scanCode);
  // Adds a press after the keys pushed so far.
  bool PushPress(const PointerPress& press);
  // Drops every press waiting; the key bytes stay.
  void DropPresses() { pressCount_ = 0; }
  // Takes the oldest key byte or press; the queue must not be empty.
  Input Take();

 private:
  struct QueuedPress {
    uint64_t beforeByte;  // the count of bytes pushed before it
    PointerPress press;
  };
  void Put(uint8_t byte);
  std::array<uint8_t, kCapacity> bytes_{};
  size_t head_ = 0;
  size_t count_ = 0;
  uint64_t pushed_ = 0;  // bytes pushed, ever
  uint64_t taken_ = 0;   // bytes taken, ever
  std::array<QueuedPress, kPressCapacity> presses_{};
  size_t pressHead_ = 0;
  size_t pressCount_ = 0;
};
