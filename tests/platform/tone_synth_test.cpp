// The square-wave synthesiser and the stamping of tones on its sample clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/speaker.h"
#include "platform/machine/tone_synth.h"

#include "tests/support/square_wave.h"

namespace {

constexpr uint32_t kRate = 48000;

// Renders `total` samples in buffers of `buffer` samples, as an audio device would.
std::vector<int16_t> RenderAll(ToneSynth& synth, size_t total, size_t buffer) {
  std::vector<int16_t> samples(total);
  for (size_t done = 0; done < total; done += buffer) synth.Render(samples.data() + done, std::min(buffer, total - done));
  return samples;
}

// Lengths of the runs of equal samples from `first` to `last` (not included).
std::vector<size_t> Runs(const std::vector<int16_t>& samples, size_t first, size_t last) {
  std::vector<size_t> runs;
  for (size_t i = first; i < last;) {
    size_t j = i;
    while (j < last && samples[j] == samples[i]) ++j;
    runs.push_back(j - i);
    i = j;
  }
  return runs;
}

TEST(ToneSynth, ABeepLastsItsSamplesWhateverTheBufferSize) {
  for (size_t buffer : std::initializer_list<size_t>{512, 137, 1, 4096}) {
    SCOPED_TRACE(buffer);
    ToneSynth synth(kRate);
    ASSERT_TRUE(synth.Push(1000, 440));
    ASSERT_TRUE(synth.Push(1000 + 1200, 0));  // 25 ms at 48 kHz
    const auto samples = RenderAll(synth, 8192, buffer);
    const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
    EXPECT_EQ(first - samples.begin(), 1000);
    EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; }), 1200);
    EXPECT_EQ(synth.Rendered(), 8192u);
  }
}

TEST(ToneSynth, SoundsTheAskedFrequency) {
  for (uint32_t rate : {48000u, 44100u}) {
    for (uint16_t hertz : std::initializer_list<uint16_t>{440, 880, 1320, 1520}) {
      SCOPED_TRACE(testing::Message() << hertz << " Hz at " << rate);
      ToneSynth synth(rate);
      synth.Push(0, hertz);
      const auto samples = RenderAll(synth, rate, 512);  // one second
      EXPECT_NEAR(Periods(samples, 0, samples.size()), hertz, 1);
      // A square wave: only the two levels, each (within 1 %) half of the time.
      const auto high = std::count(samples.begin(), samples.end(), ToneSynth::kAmplitude);
      const auto low = std::count(samples.begin(), samples.end(), -ToneSynth::kAmplitude);
      EXPECT_EQ(high + low, static_cast<long>(rate));
      EXPECT_NEAR(static_cast<double>(high), static_cast<double>(low), rate / 100);
    }
  }
}

TEST(ToneSynth, APitchChangeKeepsThePhaseAndLeavesNoGap) {
  // 880 Hz starts high for 28 samples; the change to 1320 Hz comes in the middle of that
  // half period. Carried on, it ends after 23 samples; started afresh, it would last 32.
  constexpr uint64_t kChange = 14;
  ToneSynth synth(kRate);
  synth.Push(0, 880);
  synth.Push(kChange, 1320);
  synth.Push(4800, 0);
  const auto samples = RenderAll(synth, 4800, 137);
  EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), 0);
  const auto runs = Runs(samples, 0, samples.size());
  EXPECT_EQ(runs.front(), 23u);
  // Every later half period is that of 1320 Hz: 18 or 19 samples, no longer.
  for (size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_TRUE(runs[i] == 18 || runs[i] == 19) << i << ": " << runs[i];
  EXPECT_NEAR(Periods(samples, kChange, samples.size()), 1320.0 * (4800 - kChange) / kRate, 1);
}

TEST(ToneSynth, ACommandAlreadyDueTakesEffectAtOnce) {
  ToneSynth synth(kRate);
  RenderAll(synth, 1000, 512);
  synth.Push(10, 440);  // stamped in the past
  const auto samples = RenderAll(synth, 100, 512);
  EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), 0);
}

TEST(ToneSynth, SilenceDropsWhatWasStamped) {
  ToneSynth synth(kRate);
  synth.Push(0, 440);
  synth.Push(200, 880);
  synth.Push(400, 0);
  synth.Push(600, 1320);
  RenderAll(synth, 100, 100);
  synth.Silence();
  const auto after = RenderAll(synth, 1000, 100);
  EXPECT_EQ(std::count(after.begin(), after.end(), 0), 1000);
  // Later commands sound again.
  synth.Push(1100, 440);
  const auto again = RenderAll(synth, 100, 100);
  EXPECT_EQ(std::count(again.begin(), again.end(), 0), 0);
}

TEST(ToneSynth, AFullRingRefusesTheCommand) {
  ToneSynth synth(kRate);
  for (size_t i = 0; i < ToneSynth::kCapacity; ++i) ASSERT_TRUE(synth.Push(1000 + i, i % 2 ? 440 : 0));
  EXPECT_FALSE(synth.Push(5000, 880));
  RenderAll(synth, 1000 + ToneSynth::kCapacity, 512);  // all due: the ring empties
  EXPECT_TRUE(synth.Push(5000, 880));
}

// --- Stamping -------------------------------------------------------------------------------

constexpr uint32_t kLead = 1024;
constexpr uint64_t kStart = 1'000'000;  // real time of the first command, in microseconds

TEST(ToneScheduler, TheFirstToneAfterSilenceStartsALeadAhead) {
  ToneScheduler scheduler(kRate, kLead);
  EXPECT_EQ(scheduler.Schedule(440, kStart, 5000), 5000u + kLead);
}

TEST(ToneScheduler, ToneLengthsAreTheWaitsAskedNotTheWaitsTaken) {
  // The victory melody: each wait really takes up to a millisecond longer than asked.
  struct Note {
    uint16_t hertz, milliseconds;
  };
  const Note melody[] = {{880, 200}, {1320, 300}, {1520, 300}, {1320, 400}, {880, 1000}};
  ToneScheduler scheduler(kRate, kLead);
  uint64_t now = kStart;
  uint64_t rendered = 0;
  std::vector<uint64_t> stamps;
  for (const Note& note : melody) {
    stamps.push_back(*scheduler.Schedule(note.hertz, now, rendered));
    const uint64_t overshoot = 700;
    scheduler.Waited(note.milliseconds, now, now + note.milliseconds * 1000 + overshoot);
    now += note.milliseconds * 1000 + overshoot;
    rendered += note.milliseconds * 48;  // the device keeps up
  }
  stamps.push_back(*scheduler.Schedule(0, now, rendered));
  const uint64_t first = stamps.front();
  const std::vector<uint64_t> expected = {first, first + 9600, first + 24000, first + 38400, first + 57600,
                                          first + 105600};
  EXPECT_EQ(stamps, expected);
}

TEST(ToneScheduler, TimeOutsideWaitsCountsAsItPassed) {
  // A tone on while the program draws for 30 ms, then waits 25 ms.
  ToneScheduler scheduler(kRate, kLead);
  const uint64_t on = *scheduler.Schedule(440, kStart, 0);
  scheduler.Waited(25, kStart + 30'000, kStart + 55'400);
  const uint64_t off = *scheduler.Schedule(0, kStart + 55'400, 2000);
  EXPECT_EQ(off - on, 55u * 48);
}

TEST(ToneScheduler, MicrosecondsAroundTheWaitDoNotLengthenABeep) {
  // A busy machine: 0.4 ms pass before the wait begins and 0.5 ms after it ends.
  ToneScheduler scheduler(kRate, kLead);
  const uint64_t on = *scheduler.Schedule(440, kStart, 0);
  scheduler.Waited(25, kStart + 400, kStart + 25'400);
  const uint64_t off = *scheduler.Schedule(0, kStart + 25'900, 512);
  EXPECT_EQ(off - on, 1200u);
}

TEST(ToneScheduler, BeepsInQuickSuccessionFollowEachOther) {
  // The second beep comes before the first one's end has been rendered: it follows it.
  ToneScheduler scheduler(kRate, kLead);
  const uint64_t on = *scheduler.Schedule(440, kStart, 0);
  scheduler.Waited(25, kStart, kStart + 25'000);
  const uint64_t off = *scheduler.Schedule(0, kStart + 25'000, 512);
  const uint64_t again = *scheduler.Schedule(440, kStart + 26'000, 1024);
  EXPECT_EQ(off - on, 1200u);
  EXPECT_EQ(again - off, 48u);
}

TEST(ToneScheduler, AfterSilenceTheClockStartsAfresh) {
  ToneScheduler scheduler(kRate, kLead);
  scheduler.Schedule(440, kStart, 0);
  scheduler.Waited(25, kStart, kStart + 25'000);
  const uint64_t off = *scheduler.Schedule(0, kStart + 25'000, 1024);
  // Seconds later the silence has long been rendered: the next tone goes a lead ahead.
  const uint64_t rendered = off + 90'000;
  EXPECT_EQ(scheduler.Schedule(880, kStart + 2'000'000, rendered), rendered + kLead);
}

TEST(ToneScheduler, ATimeTheDeviceHasPassedMovesToItsPresent) {
  ToneScheduler scheduler(kRate, kLead);
  scheduler.Schedule(440, kStart, 0);
  scheduler.Waited(25, kStart, kStart + 25'000);
  // The device ran ahead of the program's clock (it rendered 4800 samples in 25 ms).
  EXPECT_EQ(scheduler.Schedule(880, kStart + 25'000, 4800), 4800u);
  scheduler.Waited(25, kStart + 25'000, kStart + 50'000);
  EXPECT_EQ(scheduler.Schedule(0, kStart + 50'000, 5000), 4800u + 1200);  // lengths stay exact
}

TEST(ToneScheduler, ChangesThatChangeNothingAreNotStamped) {
  ToneScheduler scheduler(kRate, kLead);
  EXPECT_EQ(scheduler.Schedule(0, kStart, 0), std::nullopt);  // silence while silent
  ASSERT_TRUE(scheduler.Schedule(440, kStart, 0));
  EXPECT_EQ(scheduler.Schedule(440, kStart + 1000, 0), std::nullopt);
  EXPECT_TRUE(scheduler.Schedule(0, kStart + 2000, 0));
}

// --- The speaker over a device --------------------------------------------------------------

// The synthesiser as a device whose buffers a test renders by hand.
class SynthDevice : public SpeakerDevice {
 public:
  static constexpr uint32_t kBuffer = 512;
  uint32_t SampleRate() const override { return kRate; }
  uint32_t BufferSamples() const override { return kBuffer; }
  uint64_t Rendered() const override { return synth_->Rendered(); }
  bool Push(uint64_t stamp, uint16_t hertz) override { return synth_->Push(stamp, hertz); }
  void Silence() override { synth_->Silence(); }
  void Sleep() override { asleep = true; }
  bool Wake(std::string& error) override {
    if (wakeFails) {
      error = "gone";
      return false;
    }
    asleep = false;
    synth_.emplace(kRate);  // its count of samples starts afresh
    return true;
  }
  ToneSynth& synth() { return *synth_; }

  bool asleep = false;
  bool wakeFails = false;

 private:
  std::optional<ToneSynth> synth_{std::in_place, kRate};
};

TEST(Speaker, ACommandTheQueueRefusesLeavesNoToneSounding) {
  // The device stalls while the program changes the pitch a whole queue's worth of times; the
  // ToneOff that follows finds the queue full. Had it been dropped alone, the last pitch would
  // sound on for ever.
  SynthDevice device;
  Speaker speaker;
  speaker.Use(&device);
  uint64_t now = kStart;
  for (size_t i = 0; i < ToneSynth::kCapacity; ++i) {
    ASSERT_FALSE(speaker.Tone(i % 2 ? 1320 : 880, now += 10).refused) << i;
  }
  const ToneStamp off = speaker.Tone(0, now += 10);
  EXPECT_TRUE(off.refused);
  EXPECT_FALSE(speaker.Sounding());
  const auto samples = RenderAll(device.synth(), 20 * SynthDevice::kBuffer, SynthDevice::kBuffer);
  EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), static_cast<long>(samples.size()));

  // The next tone is stamped afresh, a lead after what the device has rendered, and sounds.
  const ToneStamp on = speaker.Tone(440, now += 1000);
  ASSERT_TRUE(on.stamp);
  EXPECT_EQ(*on.stamp, device.synth().Rendered() + Speaker::kLeadBuffers * SynthDevice::kBuffer);
  EXPECT_TRUE(speaker.Sounding());
  const auto later = RenderAll(device.synth(), 4 * SynthDevice::kBuffer, SynthDevice::kBuffer);
  EXPECT_GT(std::count_if(later.begin(), later.end(), [](int16_t s) { return s != 0; }), 0);
}

TEST(Speaker, TheDeviceSleepsAfterASecondOfSilenceAndWakesForTheNextToneWithItsLead) {
  constexpr uint64_t kSecond = kRate;
  static_assert(Speaker::kLeadBuffers * SynthDevice::kBuffer == kLead);
  SynthDevice device;
  Speaker speaker;
  speaker.Use(&device);
  EXPECT_EQ(speaker.MicrosUntilSleep(), 1000000u);
  // A beep: while it sounds, however long the device renders, it does not sleep.
  uint64_t now = kStart;
  ASSERT_EQ(speaker.Tone(440, now).stamp, kLead);
  RenderAll(device.synth(), 2 * kSecond, SynthDevice::kBuffer);
  EXPECT_EQ(speaker.MicrosUntilSleep(), std::nullopt);
  EXPECT_FALSE(speaker.SleepWhenSilent());
  speaker.Waited(25, now, now + 25000);
  const ToneStamp off = speaker.Tone(0, now += 25000);
  ASSERT_TRUE(off.stamp);
  // A second of silence after the tone's end, as the device renders it.
  const uint64_t sleepAt = *off.stamp + kSecond;
  RenderAll(device.synth(), sleepAt - SynthDevice::kBuffer - device.synth().Rendered(), SynthDevice::kBuffer);
  EXPECT_EQ(speaker.MicrosUntilSleep(), (sleepAt - device.synth().Rendered()) * 1000000 / kRate);
  EXPECT_FALSE(speaker.SleepWhenSilent());
  RenderAll(device.synth(), SynthDevice::kBuffer, SynthDevice::kBuffer);
  EXPECT_EQ(speaker.MicrosUntilSleep(), 0u);
  EXPECT_TRUE(speaker.SleepWhenSilent());
  EXPECT_TRUE(device.asleep && speaker.Asleep());
  EXPECT_EQ(speaker.MicrosUntilSleep(), std::nullopt);
  EXPECT_FALSE(speaker.Tone(440, now += 1000).stamp) << "nothing sounds on a sleeping device";

  // Woken, the device counts afresh, and the next beep is stamped its lead ahead and lasts 25 ms.
  std::string error;
  ASSERT_TRUE(speaker.Wake(error));
  EXPECT_FALSE(device.asleep);
  EXPECT_EQ(speaker.Tone(440, now += 1000).stamp, kLead);
  speaker.Waited(25, now, now + 27000);  // woken 2 ms late
  EXPECT_EQ(speaker.Tone(0, now += 27000).stamp, kLead + 25 * kRate / 1000);
}

TEST(Speaker, ADeviceThatCannotWakeLeavesTheSpeakerSilentForGood) {
  SynthDevice device;
  Speaker speaker;
  speaker.Use(&device);
  RenderAll(device.synth(), 2 * kRate, SynthDevice::kBuffer);
  ASSERT_TRUE(speaker.SleepWhenSilent());
  device.wakeFails = true;
  std::string error;
  EXPECT_FALSE(speaker.Wake(error));
  EXPECT_EQ(error, "gone");
  EXPECT_FALSE(speaker.HasDevice() || speaker.Asleep());
  EXPECT_FALSE(speaker.Tone(440, kStart).stamp);
  EXPECT_EQ(speaker.MicrosUntilSleep(), std::nullopt);
  EXPECT_FALSE(speaker.SleepWhenSilent());
}

}  // namespace
