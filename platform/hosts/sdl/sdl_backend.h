// The SDL2 machine: the window shows the Screen, the keyboard fills the key queue, the
// speaker sounds, and every wait keeps the window alive. OpenMachine opens it for the program.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/backend.h"
#include "platform/machine/clock.h"
#include "platform/machine/frame_pacer.h"
#include "platform/machine/game_seeds.h"
#include "platform/machine/key_queue.h"
#include "platform/host.h"
#include "platform/hosts/sdl/sdl_keys.h"
#include "platform/hosts/sdl/sdl_pointer.h"
#include "platform/hosts/sdl/sdl_speaker.h"
#include "platform/hosts/sdl/sdl_trace.h"
#include "platform/hosts/sdl/sdl_window.h"
#include "platform/hosts/sdl/state_folder.h"
#include "platform/hosts/sdl/x_wait.h"
#include "platform/machine/speaker.h"

// SDL's video and events, for the backend's lifetime.
class SdlVideo {
 public:
  SdlVideo() = default;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  ~SdlVideo();
  // Starts SDL's video; false, with the reason, when there is no display to show a window on.
  bool Start(std::string& error);

 private:
  bool started_ = false;
};

// The machine itself. OpenMachine opens one for the program; it is declared here so that a test
// can open one in its own process and follow it from inside (see the frame clock).
class SdlBackend : public Backend, private FrameSink {
 public:
  // What the program was doing when it looked at the window's events (for the trace).
  enum class Activity { Drawing, SwitchingMode, ReadingKey, Waiting };

  // `frameClock` paces the frames (NowMicros; a test may hand in a clock of its own).
  explicit SdlBackend(FramePacer::Clock frameClock = NowMicros)
      : pacer_(screen(), PixelOrder::Argb, *this, frameClock) {}
  // Opens the window, then the speaker unless muted; false, with the reason, without a window.
  bool Open(const MachineOptions& options, std::string& error);

  bool DisplayUsable() override { return window_.IsOpen(); }
  bool OpenGraphicsScreen() override { return window_.IsOpen(); }
  void ScreenChanged(const ScreenArea& area) override;
  void ModeChanged() override;
  Input NextInput() override;
  bool KeyWaiting() override;
  void DropPresses() override;
  void Ask(std::string_view question, uint16_t milliseconds) override;
  void Wait(uint16_t milliseconds) override;
  void ShowNow() override;
  void Tone(uint16_t hertz) override;
  GameSeeds& Seeds() override { return seeds_; }
  KeptStore* Store() override { return &store_; }
  SettingsKeeper* Settings() override { return settings_ ? &*settings_ : nullptr; }
  void ShowStatus(const StatusLine& line) override;

 protected:
  // Sleeps until `deadlineMicros` (NowMicros) on the monotonic clock: the last stretch of every
  // wait. A test may sleep longer, as a busy machine wakes the program late.
  virtual void SleepUntil(uint64_t deadlineMicros);

 private:
  // How long an event wait may sleep: `milliseconds` (-1: for ever), or less when the cursor
  // blinks or the speaker may sleep sooner.
  int EventTimeout(int milliseconds) const;
  // The status line's clock shows the next second: the title is written again.
  void TickStatus();
  // The speaker's device sleeps once it has been silent long enough.
  void LetSpeakerSleep();
  // The device opened, from `openingMicros` on, for the trace.
  void TraceSpeaker(uint64_t openingMicros) const;
  // The question in the title goes once its time is up.
  void EndQuestionWhenDue();
  // Sleeps until an event comes or `milliseconds` pass (-1: for ever), then handles every event
  // waiting.
  void AwaitEvents(int milliseconds, Activity activity);
  // Handles every event waiting.
  void PumpEvents(Activity activity);
  void Handle(const SDL_Event& event, Activity activity);
  void TraceKeyEvent(const SDL_Event& event) const;
  // The player put the window into full screen or out of it, or gave it another size (`width`
  // by `height`): kept for the runs to come.
  void KeepFullscreen();
  void KeepWindowSize(int width, int height);
  void TraceInput(const Input& input) const;
  // FrameSink: the paced frames go to the window.
  void ShowFrame(const uint32_t* argb) override;
  void ShowFrameRects(const uint32_t* argb, std::span<const FrameRect> rects) override;
  // The window was closed: silence, and the program ends.
  [[noreturn]] void Close(Activity activity);

  SdlVideo video_;  // first in, last out
  TraceFile trace_;  // open while the window and the speaker may write to it
  SdlPointer pointer_;  // watches the events before the window's renderer does
  SdlWindow window_;
  XConnectionWait connection_;  // where the program sleeps for the window's events
  SdlSpeaker device_;
  Speaker speaker_;
  KeyTranslator translator_;
  KeyQueue keys_;
  FramePacer pacer_;
  GameSeeds seeds_{std::nullopt};
  StateFolderStore store_;
  StateFolderStore settingsStore_{kConfigPlace};
  std::optional<SettingsKeeper> settings_;
  std::optional<uint64_t> questionUntilMicros_;  // NowMicros when the title's question goes
  StatusLine status_;
  uint64_t statusShownMicros_ = 0;
  uint64_t statusDueMicros_ = 0;  // NowMicros when the line's text may change next
  std::string statusShown_;  // what the title says after the program's name
};

