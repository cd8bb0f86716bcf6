// The speaker on SDL audio: opening the device, stamping tones, the audio callback.
#include "platform/sdl/sdl_speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/sdl/sdl_trace.h"

namespace {

// Keeps standard error quiet while it lives: audio libraries print their probing of absent
// devices there, and the game says in one line of its own why it is silent.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_ = -1;
};

}  // namespace

SdlSpeaker::~SdlSpeaker() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSpeaker::Open(std::string& error) {
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kWantedBufferSamples;
  wanted.callback = &SdlSpeaker::Render;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // Format and channels are fixed (SDL converts if it must); rate and buffer are the device's.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The device starts paused: the synthesiser exists before the first callback.
  rate_ = static_cast<uint32_t>(obtained.freq);
  bufferSamples_ = obtained.samples;
  synth_ = std::make_unique<ToneSynth>(rate_);
  scheduler_.emplace(rate_, kLeadBuffers * bufferSamples_);
  if (Tracing()) TraceLine("speaker %u %u", rate_, bufferSamples_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::Tone(uint16_t hertz, uint64_t nowMicros) {
  if (device_ == 0) return;
  const uint64_t rendered = synth_->Rendered();
  const auto stamp = scheduler_->Schedule(hertz, nowMicros, rendered);
  if (stamp) synth_->Push(*stamp, hertz);
  if (Tracing()) {
    if (stamp) {
      TraceLine("tone %u %llu %llu", hertz, static_cast<unsigned long long>(*stamp),
                static_cast<unsigned long long>(rendered));
    } else {
      TraceLine("tone %u - %llu", hertz, static_cast<unsigned long long>(rendered));
    }
  }
}

void SdlSpeaker::Waited(uint16_t milliseconds, uint64_t beganMicros, uint64_t endedMicros) {
  if (device_ == 0) return;
  scheduler_->Waited(milliseconds, beganMicros, endedMicros);
}

void SdlSpeaker::Silence() {
  if (device_ == 0) return;
  synth_->Silence();
  scheduler_.emplace(rate_, kLeadBuffers * bufferSamples_);
  // Wait for the callback in progress, if any, so that nothing sounds after this returns.
  SDL_LockAudioDevice(device_);
  SDL_UnlockAudioDevice(device_);
}

void SDLCALL SdlSpeaker::Render(void* speaker, Uint8* stream, int bytes) {
  auto& self = *static_cast<SdlSpeaker*>(speaker);
  if (Tracing()) {
    TraceLine("audio %llu %d", static_cast<unsigned long long>(self.synth_->Rendered()),
              bytes / static_cast<int>(sizeof(int16_t)));
  }
  self.synth_->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}
