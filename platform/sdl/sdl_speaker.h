// The speaker on SDL audio: a callback renders the square-wave synthesiser.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/tone_synth.h"

class SdlSpeaker {
 public:
  // Wished for: 48 kHz, 16-bit mono, 512 samples a buffer; the device may choose otherwise.
  static constexpr int kWantedRate = 48000;
  static constexpr int kWantedBufferSamples = 512;
  // A tone after silence starts this many buffers after the samples already rendered: far
  // enough ahead that the device does not overtake the following commands, for it renders a
  // buffer at a time and not always on the beat.
  static constexpr uint32_t kLeadBuffers = 2;

  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  // Silence and the device closed.
  ~SdlSpeaker();

  // Opens the default audio device and starts it. On failure `error` says why, and the
  // speaker stays silent: every other call then does nothing.
  bool Open(std::string& error);
  bool IsOpen() const { return device_ != 0; }

  // Sounds `hertz` (0: silence) from now on, stamped on the device's sample clock.
  void Tone(uint16_t hertz, uint64_t nowMicros);
  // The program waited `milliseconds`, from `beganMicros` to `endedMicros`: tones last that long.
  void Waited(uint16_t milliseconds, uint64_t beganMicros, uint64_t endedMicros);
  // Silence at once, whatever was stamped for later.
  void Silence();
  // Samples the device has had so far (0 without a device).
  uint64_t Rendered() const { return synth_ ? synth_->Rendered() : 0; }

 private:
  static void SDLCALL Render(void* speaker, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<ToneSynth> synth_;
  std::optional<ToneScheduler> scheduler_;
  uint32_t rate_ = 0;
  uint32_t bufferSamples_ = 0;
};
