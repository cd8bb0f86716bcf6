// The speaker of the real backend through SDL's disk audio driver: the samples that reach the
// device have the asked pitch and length.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "game/sound.h"
#include "platform/hosts/sdl/sdl_backend.h"
#include "platform/platform.h"
#include "tests/sdl/trace_log.h"
#include "tests/sdl/x_display.h"

#include "tests/support/square_wave.h"

namespace {

// The disk driver takes the format asked for as it is.
constexpr int kRate = 48000;
// The disk driver waits a whole number of milliseconds a buffer: 10 for 512 samples would
// take them faster than a sound card, which plays them in 10.67 ms. At 11 it is a little slow,
// as a real device may be, and the tones are stamped well ahead of it.
constexpr char kDiskDelayMs[] = "11";
constexpr int kSamplesPerMs = kRate / 1000;
// The buffer the speaker asks the disk driver for, which takes it as it is.
constexpr std::ptrdiff_t kBufferSamples = 512;

class SpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", kDiskDelayMs, 1);
    setenv("PELLARUNE_TRACE", trace_.c_str(), 1);
  }
  void TearDown() override { unsetenv("PELLARUNE_TRACE"); }
  virtual SdlBackend* MakeMachine() { return new SdlBackend(); }

  // Plays `cue` on a machine of its own and returns what its device rendered; the trace is in
  // trace_. A tone's stamp lies two buffers ahead of the device; a machine busy enough to hold
  // the program up for longer lets the device overtake it, and a tone lasts on to where the
  // device is (the trace shows a tone stamped at the samples already rendered). That is no
  // test of the stamping: the cue is played again, a few times at most.
  std::vector<int16_t> Play(const std::function<void()>& cue) {
    constexpr int kAttempts = 5;
    std::vector<int16_t> samples;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
      OpenedMachine machine(MakeMachine());
      MachineOptions options;
      options.scale = 1;
      std::string error;
      EXPECT_TRUE(static_cast<SdlBackend&>(*machine).Open(options, error)) << error;
      {
        InstalledMachine installed(*machine);
        cue();
        AwaitSound();
      }
      if (played_) played_(*machine);
      machine.reset();
      samples = Samples();
      const Trace trace = ReadTrace(trace_);
      if (KeptAhead(trace) && !HeldUpWhileSounding(trace)) {
        RecordProperty("attempts", attempt);
        return samples;
      }
    }
    ADD_FAILURE() << "the device overtook the program, or the program was held up, in every attempt";
    return samples;
  }
  // Called with the machine after the cue, before it closes.
  std::function<void(Backend&)> played_;

  // Did every tone command come before the device reached its stamp?
  static bool KeptAhead(const Trace& trace) {
    for (const TraceEvent& event : trace) {
      if (event.what == "tone" && event.Number(1) >= 0 && event.Number(1) <= event.Number(2)) return false;
    }
    return true;
  }

  // Was the program held up for a whole millisecond outside its waits while a tone sounded? The
  // time a program spends between its waits lengthens its tones, as on a slow PC; a machine busy
  // enough to take the thread away for that long is no test of the lengths either.
  static bool HeldUpWhileSounding(const Trace& trace) {
    constexpr int64_t kWholeMillisecond = 1000;
    int64_t outside = 0;
    bool sounding = false;
    constexpr int64_t kInAWait = -1;
    int64_t outsideSince = kInAWait;  // while sounding, outside a wait since then
    for (const TraceEvent& event : trace) {
      if (event.what == "tone") {
        if (sounding && outsideSince != kInAWait) outside += event.micros - outsideSince;
        sounding = event.Number(0) > 0;
        outsideSince = event.micros;
      } else if (event.what == "wait") {
        if (sounding && outsideSince != kInAWait) outside += event.micros - outsideSince;
        outsideSince = kInAWait;
      } else if (event.what == "woke") {
        outsideSince = event.micros;
      }
    }
    return outside >= kWholeMillisecond;
  }

  // Waits until the sound has reached the file: the disk driver writes at about the pace of
  // real time, and the sound is all there once the file goes on with a whole buffer of
  // silence after it.
  void AwaitSound() const {
    constexpr auto kRecordTimeout = 10s;
    constexpr auto kPollInterval = 5ms;
    const auto deadline = std::chrono::steady_clock::now() + kRecordTimeout;
    while (!SilentBufferAfterSound(Samples()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(kPollInterval);
    }
  }

  std::vector<int16_t> Samples() const {
    const std::string bytes = ReadWholeFile(file_);
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
  }

  // Is there sound, and a device buffer's worth of silence after its last sample?
  static bool SilentBufferAfterSound(const std::vector<int16_t>& samples) {
    const auto last = std::find_if(samples.rbegin(), samples.rend(), [](int16_t s) { return s != 0; });
    return last != samples.rend() && last - samples.rbegin() >= kBufferSamples;
  }

  // The device slept through seconds of silence and was opened again for the first tone that
  // followed, which it stamped its lead ahead.
  void ExpectWokenForTheTone() {
    const Trace trace = ReadTrace(trace_);
    const auto asleep = FindEvent(trace, "asleep");
    ASSERT_TRUE(asleep) << "the device did not sleep";
    const auto woken = FindEvent(trace, "speaker", *asleep);
    ASSERT_TRUE(woken) << "not opened again";
    const auto tone = FindEvent(trace, "tone", *asleep);
    ASSERT_TRUE(tone);
    EXPECT_LT(*woken, *tone);
    EXPECT_EQ(trace[*tone].Number(1), trace[*tone].Number(2) + Speaker::kLeadBuffers * kBufferSamples)
        << "stamped its lead ahead";
  }

  TemporaryDirectory directory_;
  std::string file_ = directory_.File("speaker.raw");
  std::string trace_ = directory_.File("trace");
};

// Seconds of silence, through which the device falls asleep.
void SleepThroughSilence() {
  constexpr uint16_t kSilenceMs = 2500;
  static_assert(kSilenceMs > 2 * Speaker::kSleepAfterSilenceMillis);
  WaitMilliseconds(kSilenceMs);
}

// The sounding part of a recording: from its first to its last non-zero sample.
struct Sound {
  size_t first = 0, length = 0, silentInside = 0;
};
Sound Sounding(const std::vector<int16_t>& samples) {
  Sound sound;
  size_t last = 0;
  bool any = false;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (!any) sound.first = i;
    any = true;
    last = i;
  }
  if (!any) return sound;
  sound.length = last - sound.first + 1;
  for (size_t i = sound.first; i <= last; ++i) sound.silentInside += samples[i] == 0;
  return sound;
}

TEST_F(SpeakerTest, AToneHasItsPitchAndLength) {
  const auto samples = Play([] {
    ToneOn(880);
    WaitMilliseconds(200);
    ToneOff();
  });
  const Sound sound = Sounding(samples);
  // Exactly as long as the wait, give or take the microseconds between the calls.
  EXPECT_GE(sound.length, 200u * kSamplesPerMs);
  EXPECT_LE(sound.length, 200u * kSamplesPerMs + 2);
  EXPECT_EQ(sound.silentInside, 0u);
  EXPECT_NEAR(Periods(samples, sound.first, sound.first + sound.length), 880 * 200 / 1000, 1);
}

// One beep of exactly 25 ms (give or take the microseconds between the calls).
void ExpectOneBeep(const std::vector<int16_t>& samples) {
  const Sound sound = Sounding(samples);
  EXPECT_GE(sound.length, 25u * kSamplesPerMs);
  EXPECT_LE(sound.length, 25u * kSamplesPerMs + 2);
  EXPECT_EQ(sound.silentInside, 0u);
}

// The melody's five notes, each of its length and pitch, without a gap.
void ExpectTheMelody(const std::vector<int16_t>& samples) {
  const Sound sound = Sounding(samples);
  EXPECT_GE(sound.length, 2200u * kSamplesPerMs);
  EXPECT_LE(sound.length, 2200u * kSamplesPerMs + 6);
  EXPECT_EQ(sound.silentInside, 0u);
  // Each note's stretch holds its frequency.
  struct Note {
    int hertz, milliseconds;
  };
  const Note notes[] = {{880, 200}, {1320, 300}, {1520, 300}, {1320, 400}, {880, 1000}};
  size_t start = sound.first;
  for (const Note& note : notes) {
    const size_t length = static_cast<size_t>(note.milliseconds) * kSamplesPerMs;
    EXPECT_NEAR(Periods(samples, start, start + length), note.hertz * note.milliseconds / 1000, 2) << note.hertz;
    start += length;
  }
}

TEST_F(SpeakerTest, TheBeepIs25Milliseconds) { ExpectOneBeep(Play(Beep)); }

TEST_F(SpeakerTest, TheMelodyChangesPitchWithoutAGap) { ExpectTheMelody(Play(PlayVictoryMelody)); }

// After seconds of silence the device has slept; it is opened again for the next cue, which
// sounds as exactly as ever: the disk driver's file then holds what the woken device rendered.
TEST_F(SpeakerTest, ABeepAfterSecondsOfSilenceIsStill25Milliseconds) {
  const auto samples = Play([] {
    SleepThroughSilence();
    Beep();
  });
  ExpectWokenForTheTone();
  ExpectOneBeep(samples);
}

TEST_F(SpeakerTest, TheMelodyAfterSecondsOfSilenceIsStillWithoutAGap) {
  const auto samples = Play([] {
    SleepThroughSilence();
    PlayVictoryMelody();
  });
  ExpectWokenForTheTone();
  ExpectTheMelody(samples);
}

// The SDL machine waking late from the end of every wait, by 1 to 5 ms, as a busy machine may.
class LateWakingMachine : public SdlBackend {
 public:
  int lateWakes = 0;

 protected:
  void SleepUntil(uint64_t deadlineMicros) override {
    constexpr uint64_t kLeastMicros = 1000, kMostMicros = 5000;
    ++lateWakes;
    SdlBackend::SleepUntil(deadlineMicros + kLeastMicros + random_() % (kMostMicros - kLeastMicros));
  }

 private:
  std::mt19937 random_{17};
};

class LateWakingSpeakerTest : public SpeakerTest {
 protected:
  SdlBackend* MakeMachine() override { return new LateWakingMachine(); }
};

TEST_F(LateWakingSpeakerTest, TonesKeepTheirLengthsToTheSampleWhenTheProgramWakesLate) {
  // The tones are stamped on the device's clock, counting each wait as the milliseconds asked:
  // when the program wakes from them does not lengthen a note.
  int lateWakes = 0;
  played_ = [&](Backend& machine) { lateWakes = static_cast<LateWakingMachine&>(machine).lateWakes; };
  ExpectTheMelody(Play(PlayVictoryMelody));
  EXPECT_EQ(lateWakes, 5);
}

TEST(SpeakerMuted, OpensNoDeviceAndStaysSilent) {
  TemporaryDirectory directory;
  const std::string file = directory.File("speaker.raw");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::string error;
  MachineOptions options;
  options.scale = 1;
  options.mute = true;
  auto machine = OpenMachine(options, error);
  ASSERT_TRUE(machine) << error;
  {
    InstalledMachine installed(*machine);
    Beep();
  }
  machine.reset();
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
