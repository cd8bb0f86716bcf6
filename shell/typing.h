// Typing for the player: the demo's keys, one press at a time at a steady pace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/platform.h"

class TypingForPlayer final : public Typist {
 public:
  TypingForPlayer() = default;
  TypingForPlayer(const TypingForPlayer&) = delete;
  TypingForPlayer& operator=(const TypingForPlayer&) = delete;

  // From now on, where this is the run's typist, ReadKeyCode gives these bytes (which must stay unchanged until they are used up
  // or stopped), key press k (from 1; an extended key's 0 and scan code together) due k /
  // keysPerSecond seconds after this call: the typing waits, as WaitMilliseconds does, until a
  // key is due, and where the game took longer to show the keys before, the next comes at once.
  // Keys the player presses meanwhile are dropped, but for Esc while any of the first
  // `escapable` bytes are left (the tips of a game): it is read at once and ends the typing.
  // Once the bytes are used up, ReadKeyCode reads the keyboard again.
  void Type(std::span<const uint8_t> keys, size_t escapable, uint16_t keysPerSecond);
  // Drops what is left of the typing.
  void Stop();

  std::optional<uint8_t> NextKeyByte() override;

 private:
  std::span<const uint8_t> keys_;
  size_t escapable_ = 0;
  size_t next_ = 0;
  uint16_t keysPerSecond_ = 1;
  uint64_t startMicros_ = 0;
  uint64_t presses_ = 0;
  bool scanCodeNext_ = false;  // the 0 of an extended key has been given
};
