// Typing for the player over the machine's keyboard and timer.
#include "shell/typing.h"

#include <algorithm>

#include "platform/pc/key_codes.h"

namespace {

constexpr uint64_t kMicrosPerSecond = 1000000;
constexpr uint64_t kMicrosPerMilli = 1000;
constexpr uint64_t kLongestWaitMs = UINT16_MAX;

// Drops the keys the player has pressed; true if Esc was among them.
bool PlayerPressedEscape() {
  bool escape = false;
  while (KeyPressed()) {
    const uint8_t byte = ReadKeyboard();
    if (byte == kExtendedKeyPrefix) {
      if (KeyPressed()) ReadKeyboard();  // its scan code, whatever its value
    } else if (byte == kKeyEscape) {
      escape = true;
    }
  }
  return escape;
}

}  // namespace

void TypingForPlayer::Type(std::span<const uint8_t> keys, size_t escapable, uint16_t keysPerSecond) {
  keys_ = keys;
  escapable_ = escapable;
  next_ = 0;
  keysPerSecond_ = keysPerSecond == 0 ? uint16_t{1} : keysPerSecond;
  startMicros_ = ClockMicros();
  presses_ = 0;
  scanCodeNext_ = false;
}

void TypingForPlayer::Stop() {
  keys_ = {};
  next_ = 0;
}

std::optional<uint8_t> TypingForPlayer::NextKeyByte() {
  if (next_ >= keys_.size()) return std::nullopt;
  if (!scanCodeNext_) {
    // Each press at its deadline: the time the game takes to show a key counts towards the pace.
    ++presses_;
    const uint64_t due = startMicros_ + presses_ * kMicrosPerSecond / keysPerSecond_;
    const uint64_t now = ClockMicros();
    if (due > now) WaitMilliseconds(static_cast<uint16_t>(std::min((due - now) / kMicrosPerMilli, kLongestWaitMs)));
    if (PlayerPressedEscape() && next_ < escapable_) {
      Stop();
      return kKeyEscape;
    }
  }
  const uint8_t byte = keys_[next_++];
  scanCodeNext_ = byte == kExtendedKeyPrefix && !scanCodeNext_;
  return byte;
}
