// The square-wave synthesiser and the stamping of tone commands on its sample clock.
#include "platform/machine/tone_synth.h"

#include <algorithm>

namespace {
constexpr uint64_t kMicrosPerMilli = 1000;
constexpr uint64_t kMicrosPerSecond = 1000000;
}  // namespace

bool ToneSynth::Push(uint64_t stamp, uint16_t hertz) {
  const uint64_t pushed = pushed_.load(std::memory_order_relaxed);
  if (pushed - taken_.load(std::memory_order_acquire) >= kCapacity) return false;
  ring_[pushed % kCapacity] = Command{stamp, hertz};
  pushed_.store(pushed + 1, std::memory_order_release);
  return true;
}

void ToneSynth::Silence() {
  dropBelow_.store(pushed_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

void ToneSynth::Apply(uint16_t hertz) {
  if (hertz_ == 0) phase_ = 0;  // a tone after silence starts at the beginning of its period
  hertz_ = hertz;
}

void ToneSynth::Fill(int16_t* out, size_t count) {
  if (hertz_ == 0) {
    std::fill(out, out + count, int16_t{0});
    return;
  }
  const uint32_t step = hertz_ % sampleRate_;
  for (size_t i = 0; i < count; ++i) {
    out[i] = 2 * uint64_t{phase_} < sampleRate_ ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    phase_ += step;
    if (phase_ >= sampleRate_) phase_ -= sampleRate_;
  }
}

void ToneSynth::Render(int16_t* out, size_t count) {
  const uint64_t position = rendered_.load(std::memory_order_relaxed);
  uint64_t taken = taken_.load(std::memory_order_relaxed);
  if (const uint64_t drop = dropBelow_.exchange(0, std::memory_order_acq_rel); drop != 0) {
    taken = std::max(taken, drop - 1);
    hertz_ = 0;
  }
  const uint64_t pushed = pushed_.load(std::memory_order_acquire);
  size_t done = 0;
  while (done < count) {
    while (taken < pushed && ring_[taken % kCapacity].stamp <= position + done) {
      Apply(ring_[taken % kCapacity].hertz);
      ++taken;
    }
    size_t end = count;
    // Never beyond `count`, so it fits a size_t.
    if (taken < pushed) end = static_cast<size_t>(std::min<uint64_t>(count, ring_[taken % kCapacity].stamp - position));
    Fill(out + done, end - done);
    done = end;
  }
  taken_.store(taken, std::memory_order_release);
  rendered_.store(position + count, std::memory_order_release);
}

void ToneScheduler::Waited(uint16_t milliseconds, uint64_t beganMicros, uint64_t endedMicros) {
  if (!started_) return;  // nothing sounds: the next command starts afresh
  outsideMicros_ += beganMicros - lastRealMicros_;
  waitedMicros_ += milliseconds * kMicrosPerMilli;
  lastRealMicros_ = endedMicros;
}

std::optional<uint64_t> ToneScheduler::Schedule(uint16_t hertz, uint64_t nowMicros, uint64_t rendered) {
  const bool silent = !started_ || (lastHertz_ == 0 && lastStamp_ <= rendered);
  if (silent) {
    if (hertz == 0) return std::nullopt;
    anchorStamp_ = rendered + leadSamples_;
    waitedMicros_ = outsideMicros_ = 0;
  } else {
    if (hertz == lastHertz_) return std::nullopt;
    outsideMicros_ += nowMicros - lastRealMicros_;
  }
  const uint64_t sinceAnchorMicros = waitedMicros_ + outsideMicros_ / kMicrosPerMilli * kMicrosPerMilli;
  uint64_t stamp = anchorStamp_ + sinceAnchorMicros * sampleRate_ / kMicrosPerSecond;
  if (stamp < rendered) {
    // The device has run ahead of the program's time: start again from now, so that the
    // lengths of the following tones stay exact.
    stamp = anchorStamp_ = rendered;
    waitedMicros_ = outsideMicros_ = 0;
  }
  started_ = true;
  lastHertz_ = hertz;
  lastStamp_ = stamp;
  lastRealMicros_ = nowMicros;
  return stamp;
}
