// The SDL2 machine: the window shows the Screen, the keyboard fills the key queue, the
// speaker sounds, and every wait keeps the window alive.
#include "platform/machine.h"

#include <SDL.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/compose.h"
#include "platform/game_seeds.h"
#include "platform/key_queue.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_speaker.h"
#include "platform/sdl/sdl_trace.h"
#include "platform/sdl/sdl_window.h"

namespace {

constexpr uint64_t kMicrosPerMilli = 1000;
// While the program draws for long, the window catches up at least this often.
constexpr uint64_t kFrameIntervalMicros = 16 * kMicrosPerMilli;
// The clock is read at every so many screen changes only: drawing changes the screen often.
constexpr int kChangesPerClockCheck = 16;
// The text cursor is on, then off, for 16 frames of a 70 Hz VGA each.
constexpr uint64_t kBlinkHalfPeriodMicros = 229 * kMicrosPerMilli;
// The last stretch of a wait is spun on the clock, sleeping is not that precise.
constexpr uint64_t kSpinMicros = 2 * kMicrosPerMilli;
constexpr int kExitClosed = 0;

// What the program was doing when it looked at the window's events (for the trace).
enum class Activity { Drawing, SwitchingMode, ReadingKey, Waiting };
const char* NameOf(Activity activity) {
  switch (activity) {
    case Activity::Drawing:
      return "draw";
    case Activity::SwitchingMode:
      return "mode";
    case Activity::ReadingKey:
      return "key";
    case Activity::Waiting:
      return "wait";
  }
  return "?";
}

// Video drivers that show nothing to anyone: used only when asked for by name.
bool InvisibleDriverPickedAlone() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string_view name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return !asked || std::string_view(asked).find(name) == std::string_view::npos;
}

// SDL's video and events, for the backend's lifetime.
class SdlVideo {
 public:
  SdlVideo() = default;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  ~SdlVideo() {
    if (started_) SDL_Quit();
  }
  bool Start(std::string& error) {
    // Nothing here uses joysticks or sensors: without them, waiting for events sleeps.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    started_ = true;
    if (InvisibleDriverPickedAlone()) {
      error = "no display (the only video driver left was '" + std::string(SDL_GetCurrentVideoDriver()) + "')";
      return false;
    }
    return true;
  }

 private:
  bool started_ = false;
};

class SdlBackend final : public Backend {
 public:
  // Opens the window, then the speaker unless muted; false, with the reason, without a window.
  bool Open(const MachineOptions& options, std::string& error);

  bool DisplayUsable() override { return window_.IsOpen(); }
  bool OpenGraphicsScreen() override { return window_.IsOpen(); }
  void ScreenChanged() override;
  void ModeChanged() override;
  uint8_t NextKeyByte() override;
  void Wait(uint16_t milliseconds) override;
  void Tone(uint16_t hertz) override { speaker_.Tone(hertz, NowMicros()); }
  uint64_t ClockSeed() override { return seeds_.Next(); }

 private:
  // Handles every event waiting.
  void PumpEvents(Activity activity);
  void Handle(const SDL_Event& event, Activity activity);
  void TraceKeyEvent(const SDL_Event& event) const;
  // Shows the screen if it changed or the cursor blinked since it was last shown.
  void Refresh();
  // Is the text cursor on at `now`? Never on the graphics screen.
  bool CursorOn(uint64_t now) const;
  // Milliseconds until the cursor next blinks; -1 when there is no cursor.
  int MillisecondsToBlink(uint64_t now) const;
  // The window was closed: silence, and the program ends.
  [[noreturn]] void Close(Activity activity);

  SdlVideo video_;  // first in, last out
  TraceFile trace_;  // open while the window and the speaker may write to it
  SdlWindow window_;
  SdlSpeaker speaker_;
  KeyTranslator translator_;
  KeyQueue keys_;
  std::vector<uint32_t> frame_;
  GameSeeds seeds_{std::nullopt};
  bool changed_ = true;
  bool cursorShown_ = false;
  uint64_t shownAt_ = 0;
  int changesToClockCheck_ = kChangesPerClockCheck;
};

bool SdlBackend::Open(const MachineOptions& options, std::string& error) {
  if (!video_.Start(error) || !window_.Open(options.scale, options.fullscreen, error)) return false;
  seeds_ = GameSeeds(options.seed);
  frame_.assign(kFramePixels, 0);
  SDL_StartTextInput();
  Refresh();
  if (!options.mute) {
    std::string why;
    if (!speaker_.Open(why)) std::fprintf(stderr, "pellarune: no sound: %s\n", why.c_str());
  }
  return true;
}

void SdlBackend::ScreenChanged() {
  changed_ = true;
  if (--changesToClockCheck_ > 0) return;
  changesToClockCheck_ = kChangesPerClockCheck;
  if (NowMicros() - shownAt_ < kFrameIntervalMicros) return;
  PumpEvents(Activity::Drawing);
  Refresh();
}

void SdlBackend::ModeChanged() {
  changed_ = true;
  PumpEvents(Activity::SwitchingMode);
  Refresh();
}

uint8_t SdlBackend::NextKeyByte() {
  for (bool blocked = false;; blocked = true) {
    PumpEvents(Activity::ReadingKey);
    Refresh();
    if (!keys_.Empty()) {
      const uint8_t byte = keys_.Pop();
      if (Tracing()) TraceLine("byte %u", byte);
      return byte;
    }
    if (Tracing() && !blocked) TraceLine("block");
    SDL_Event event;
    const int timeout = MillisecondsToBlink(NowMicros());
    if (timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) {
      Handle(event, Activity::ReadingKey);
    }
  }
}

void SdlBackend::Wait(uint16_t milliseconds) {
  if (Tracing()) TraceLine("wait %u", milliseconds);
  const uint64_t began = NowMicros();
  const uint64_t deadline = began + milliseconds * kMicrosPerMilli;
  for (;;) {
    PumpEvents(Activity::Waiting);
    Refresh();
    const uint64_t now = NowMicros();
    if (now >= deadline) break;
    if (deadline - now <= kSpinMicros) {
      while (NowMicros() < deadline) {
      }
      break;
    }
    // Sleep until the spin begins, or the cursor blinks, or an event comes.
    int timeout = static_cast<int>((deadline - now - kSpinMicros) / kMicrosPerMilli) + 1;
    if (const int blink = MillisecondsToBlink(now); blink >= 0 && blink < timeout) timeout = blink;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout)) Handle(event, Activity::Waiting);
  }
  speaker_.Waited(milliseconds, began, NowMicros());
}

void SdlBackend::PumpEvents(Activity activity) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, activity);
}

void SdlBackend::Handle(const SDL_Event& event, Activity activity) {
  switch (event.type) {
    case SDL_QUIT:
      Close(activity);
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        window_.ShowAgain();
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      if (Tracing()) TraceKeyEvent(event);
      if (translator_.Translate(event, keys_) == WindowRequest::ToggleFullscreen) window_.ToggleFullscreen();
      break;
    default:
      break;
  }
}

void SdlBackend::Refresh() {
  const uint64_t now = NowMicros();
  const bool cursor = CursorOn(now);
  if (!changed_ && cursor == cursorShown_) return;
  if (changed_) {
    ComposeFrame(screen(), cursor, PixelOrder::Argb, frame_.data());
    window_.Show(frame_.data());
  } else {
    // Only the cursor blinked: its text row is all that differs.
    const FrameRows rows = FrameRowsOfTextRow(screen().cursorRow);
    ComposeTextRows(screen(), cursor, rows, PixelOrder::Argb, frame_.data());
    window_.ShowRows(frame_.data(), rows.first, rows.end);
  }
  if (Tracing()) {
    TraceLine("frame %s %s", changed_ ? "full" : "rows", screen().mode == DisplayMode::Text ? "text" : "graphics");
  }
  changed_ = false;
  cursorShown_ = cursor;
  shownAt_ = now;
}

bool SdlBackend::CursorOn(uint64_t now) const {
  return screen().mode == DisplayMode::Text && (now / kBlinkHalfPeriodMicros) % 2 == 0;
}

int SdlBackend::MillisecondsToBlink(uint64_t now) const {
  if (screen().mode != DisplayMode::Text) return -1;
  return static_cast<int>((kBlinkHalfPeriodMicros - now % kBlinkHalfPeriodMicros) / kMicrosPerMilli) + 1;
}

void SdlBackend::TraceKeyEvent(const SDL_Event& event) const {
  if (event.type == SDL_TEXTINPUT) {
    TraceLine("text");
  } else {
    TraceLine("%s %d", event.type == SDL_KEYDOWN ? "keydown" : "keyup", static_cast<int>(event.key.keysym.scancode));
  }
}

void SdlBackend::Close(Activity activity) {
  speaker_.Silence();
  if (Tracing()) TraceLine("close %s %llu", NameOf(activity), static_cast<unsigned long long>(speaker_.Rendered()));
  throw ProgramExit{kExitClosed};
}

}  // namespace

std::unique_ptr<Backend> OpenMachine(const MachineOptions& options, std::string& error) {
  auto backend = std::make_unique<SdlBackend>();
  if (!backend->Open(options, error)) return nullptr;
  return backend;
}
