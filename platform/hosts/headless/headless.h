// A machine without display, speaker or keyboard, for tests: scripted keys, a virtual clock,
// a record of every tone, and the screens in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/machine/game_seeds.h"
#include "platform/machine/key_queue.h"
#include "platform/machine/pointer.h"

// One tone as the speaker would have sounded it, on the virtual clock.
struct ToneRecord {
  uint16_t hertz;
  uint64_t startMs;
  uint64_t lengthMs;
  bool operator==(const ToneRecord&) const = default;
};

// Records kept between runs, in memory. A test hands `records` from one machine to the next as
// a player's state folder outlives each run; a record set aside is kept under its name and
// " set aside" with a number.
class MemoryStore final : public KeptStore {
 public:
  std::map<std::string, std::string> records;
  // Failures to simulate: another program holds every record; writes fail, every one or those
  // after the first `writesBeforeFailure` (a Write or an Append each).
  bool heldElsewhere = false;
  bool failWrites = false;
  std::optional<size_t> writesBeforeFailure;
  size_t writesTried = 0;  // every Write, Append and WriteBeside

  bool Claim(std::string_view name, std::string& why) override;
  bool Read(std::optional<std::string>& bytes, size_t most, std::string& why) override;
  bool Write(std::string_view bytes, std::string& why) override;
  bool Append(std::string_view bytes, std::string& why) override;
  void Discard() override { records.erase(name_); }
  std::string SetAside(std::string& why) override;
  bool ReadBeside(std::string_view name, std::optional<std::string>& bytes, size_t most, std::string& why) override;
  bool WriteBeside(std::string_view name, std::string_view bytes, std::string& why) override;

 private:
  bool WriteFails(std::string& why);

  std::string name_;
  size_t writes_ = 0;
};

class HeadlessBackend : public Backend {
 public:
  static constexpr uint64_t kMicrosPerMilli = 1000;

  // --- the script -------------------------------------------------------------------------
  // Keys the "player" has typed ahead, read in order.
  void TypeCharacters(std::string_view characters);
  void TypeKey(uint8_t code) { keys_.PushCharacter(code); }
  void TypeExtended(uint8_t scanCode) { keys_.PushExtended(scanCode); }
  // A press of the given screen (a text cell or a graphics pixel) tapped ahead, whatever screen
  // is shown when it is tapped.
  void TypePress(const PointerPress& press) { keys_.PushPress(press); }
  // A press of pixel (x, y) of the frame as the hosts make it: of the screen shown now.
  void PressFrame(int x, int y, PressButton button = PressButton::Primary) {
    QueueFramePress(screen(), x, y, button, keys_);
  }
  // Called before each read of the keyboard buffer (with the count of its key bytes and presses
  // read so far), so a test can look at or change the state at that moment, or type more keys.
  std::function<void(uint64_t keysRead)> beforeKeyRead;
  // Called at the start of every wait, with its length.
  std::function<void(uint16_t milliseconds)> onWait;
  // Called when the program opens the graphics layer.
  std::function<void()> onOpenGraphics;
  // When the script is used up, ReadKeyCode ends the program as a closed window would
  // (ProgramExit with code 0) and keysExhausted is set.
  bool keysExhausted = false;
  // Values that RandomBelow will draw next, in place of the generator: each is taken modulo
  // the bound asked for. Once used up, the seeded generator takes over again.
  std::vector<uint16_t> scriptedRandom;
  // The run's fixed seed: game k is seeded with DerivedSeed(seed, k), as --seed does. Taken
  // when the first game is seeded.
  uint64_t seed = 1;
  // With recordDrawing set, every line and pixel drawn is kept in drawCalls, in order.
  bool recordDrawing = false;
  std::vector<DrawCall> drawCalls;
  // The time each line or pixel drawn takes on the steady clock (ClockMicros), which the waits'
  // clock (nowMs) does not count.
  uint64_t microsPerDrawCall = 0;
  // Failures to simulate.
  bool failDisplay = false;
  bool failFont = false;
  bool failOpenGraphics = false;

  // Time passes on the steady clock without a wait, as while a player thinks.
  void PassTime(uint64_t milliseconds) { nowMs_ += milliseconds; }

  // --- what happened ----------------------------------------------------------------------
  // Every status line shown, in order, and what the last one reads now.
  std::vector<StatusLine> statusLines;
  std::string StatusNow() const;
  uint64_t nowMs() const { return nowMs_; }
  uint64_t keysRead() const { return keysRead_; }
  const std::vector<ToneRecord>& tones() const { return tones_; }
  bool toneSounding() const { return toneHertz_ != 0; }
  size_t keysWaiting() const { return keys_.Size(); }
  // The bound of every RandomBelow, in order.
  const std::vector<uint16_t>& randomBounds() const { return randomBounds_; }

  // --- Backend ----------------------------------------------------------------------------
  bool DisplayUsable() override { return !failDisplay; }
  bool FontUsable() override { return !failFont; }
  bool OpenGraphicsScreen() override;
  void ScreenChanged(const ScreenArea&) override {}
  void ModeChanged() override {}
  void Drawn(const DrawCall& call) override {
    drawnMicros_ += microsPerDrawCall;
    if (recordDrawing) drawCalls.push_back(call);
  }
  Input NextInput() override;
  bool KeyWaiting() override { return !keys_.Empty(); }
  void DropPresses() override { keys_.DropPresses(); }
  void Ask(std::string_view question, uint16_t /*milliseconds*/) override { questions.emplace_back(question); }
  // Every question asked beside the screen, in order (an empty one took the last away).
  std::vector<std::string> questions;
  void Wait(uint16_t milliseconds) override;
  void Tone(uint16_t hertz) override;
  GameSeeds& Seeds() override;
  // The steady clock: the waits, and the time the drawing took.
  uint64_t ClockMicros() override { return nowMs_ * kMicrosPerMilli + drawnMicros_; }
  uint16_t DrawRandom(uint16_t n) override;
  KeptStore* Store() override { return &keptStore; }
  void Told(GameNews item, const ScreenBox& board, const ScreenBox& title) override {
    news.push_back(item);
    if (item == GameNews::Started) newsBoxes = {board, title};
  }
  void ToldSituation(const PlaySituation& told) override { situations.push_back(told); }
  void ShowStatus(const StatusLine& line) override {
    statusLines.push_back(line);
    statusShownMicros_ = ClockMicros();
  }
  // The records kept between runs.
  MemoryStore keptStore;
  // What the host was told, in order, and the board's and the title's place at the last start.
  std::vector<GameNews> news;
  std::pair<ScreenBox, ScreenBox> newsBoxes;
  std::vector<PlaySituation> situations;  // one for each key read in play

  HeadlessBackend();

 private:
  KeyQueue keys_;
  uint64_t nowMs_ = 0;
  uint64_t drawnMicros_ = 0;
  uint64_t keysRead_ = 0;
  uint64_t statusShownMicros_ = 0;
  uint16_t toneHertz_ = 0;
  uint64_t toneStartMs_ = 0;
  size_t scriptedNext_ = 0;
  std::optional<GameSeeds> seeds_;
  std::vector<ToneRecord> tones_;
  std::vector<uint16_t> randomBounds_;
};
