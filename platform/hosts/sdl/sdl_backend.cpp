// The SDL2 machine: the window shows the Screen, the keyboard fills the key queue, the
// speaker sounds, and every wait keeps the window alive.
#include "platform/hosts/sdl/sdl_backend.h"
#include "platform/hosts/sdl/x_errors.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <limits>
#include <string_view>

#include "platform/host.h"
#include "platform/platform.h"

namespace {

constexpr uint64_t kMicrosPerMilli = 1000;
constexpr uint64_t kMicrosPerSecond = 1000000;
constexpr uint64_t kNanosPerMicro = 1000;
// A wait sleeps on the window's events until this close to its end, and the rest on the clock,
// to the microsecond (the event wait counts in whole milliseconds). Every wakeup costs the
// processor a little: this is long enough that a refused key's beep (25 ms) wakes the program
// once, and short enough that the window's events wait no more than two frames.
constexpr uint64_t kClockSleepMicros = 32 * kMicrosPerMilli;
constexpr unsigned long kTimerSlackNanos = 1000;
constexpr int kExitClosed = 0;

const char* NameOf(SdlBackend::Activity activity) {
  using Activity = SdlBackend::Activity;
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

// A closed terminal (SIGHUP) ends the program as SIGTERM does: SDL turns that into the quit
// event, the game in progress stays kept and the code is 0.
void EndAsTerminated(int) { std::raise(SIGTERM); }

void HangUpEndsAsTerminate() {
  struct sigaction hangUp {}, terminate {};
  if (sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler != SIG_DFL) return;  // ignored: nohup
  if (sigaction(SIGTERM, nullptr, &terminate) != 0 || terminate.sa_handler == SIG_DFL ||
      terminate.sa_handler == SIG_IGN) {
    return;  // SDL has no handler of its own there
  }
  hangUp.sa_handler = EndAsTerminated;
  sigemptyset(&hangUp.sa_mask);
  hangUp.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &hangUp, nullptr);
}

}  // namespace

SdlVideo::~SdlVideo() {
  if (started_) SDL_Quit();
}

bool SdlVideo::Start(std::string& error) {
  // Nothing here uses joysticks or sensors: without them, waiting for events sleeps.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's class (X11) or application id (Wayland) names its desktop entry, so that a
  // task bar shows it as Pellarune; a class the user set is kept.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", PELLARUNE_APP_ID, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", PELLARUNE_APP_ID, 0);
  DropLateWakeUpErrors();
  // Why X11 refused, where it did, goes with what SDL says.
  const auto withX11 = [](std::string said) {
    const std::string x11 = WhyX11Refused();
    return x11.empty() ? said : said + "; " + x11;
  };
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = withX11(SDL_GetError());
    return false;
  }
  started_ = true;
  HangUpEndsAsTerminate();
  if (InvisibleDriverPickedAlone()) {
    error = withX11("no display (the only video driver left was '" + std::string(SDL_GetCurrentVideoDriver()) + "')");
    return false;
  }
  return true;
}

bool SdlBackend::Open(const MachineOptions& options, std::string& error) {
  if (!video_.Start(error)) return false;
  pointer_.Watch();  // before the window's renderer, which moves the presses' coordinates
  if (options.keepSettings) settings_.emplace(&settingsStore_);
  const PlayerSettings kept = settings_ ? settings_->kept() : PlayerSettings{};
  if (!window_.Open(options.scale ? options.scale : kept.scale, options.fullscreen || kept.fullscreen, error)) {
    return false;
  }
  connection_.Watch(window_.Handle());
  SetSoundOn(!options.mute && kept.sound);
  SetStoneMarks(options.stoneMarks || kept.stoneMarks);
  // The kernel may let a sleep run on by its timer slack (50 us unless set) to gather wakeups:
  // the program wakes seldom, so its waits end on time instead.
  prctl(PR_SET_TIMERSLACK, kTimerSlackNanos);
  seeds_ = GameSeeds(options.seed);
  SDL_StartTextInput();
  pacer_.Present();
  if (!options.mute) {
    std::string why;
    const uint64_t opening = NowMicros();
    if (device_.Open(why)) {
      speaker_.Use(&device_);
      TraceSpeaker(opening);
    } else {
      std::fprintf(stderr, "pellarune: no sound: %s\n", why.c_str());
    }
  }
  return true;
}

void SdlBackend::ScreenChanged(const ScreenArea& area) {
  if (!pacer_.ScreenChanged(area)) return;
  PumpEvents(Activity::Drawing);
  pacer_.Present();
}

void SdlBackend::ModeChanged() {
  pacer_.ModeChanged();
  PumpEvents(Activity::SwitchingMode);
  pacer_.Present();
}

Input SdlBackend::NextInput() {
  for (bool blocked = false;; blocked = true) {
    // The events come in through the wait below, which looks at SDL's queue and the window's
    // before it sleeps and takes them all once it wakes: a look of its own here would cost each
    // key one more round of reading the display's connection.
    pacer_.Present();
    if (!keys_.Empty()) {
      const Input input = keys_.Take();
      if (Tracing()) TraceInput(input);
      return input;
    }
    if (Tracing() && !blocked) TraceLine("block");
    TickStatus();
    LetSpeakerSleep();
    AwaitEvents(EventTimeout(-1), Activity::ReadingKey);
  }
}

void SdlBackend::Wait(uint16_t milliseconds) {
  if (Tracing()) TraceLine("wait %u", milliseconds);
  const uint64_t began = NowMicros();
  const uint64_t deadline = began + milliseconds * kMicrosPerMilli;
  uint64_t now = began;
  PumpEvents(Activity::Waiting);
  for (;;) {
    pacer_.Present();
    TickStatus();
    LetSpeakerSleep();
    now = NowMicros();
    if (now >= deadline) break;
    if (deadline - now <= kClockSleepMicros) {
      TraceBeforeSleep();
      SleepUntil(deadline);
      now = NowMicros();
      break;
    }
    // Sleep until the last stretch, or the cursor blinks, or the speaker may sleep, or an
    // event comes.
    AwaitEvents(EventTimeout(static_cast<int>((deadline - now - kClockSleepMicros) / kMicrosPerMilli) + 1),
                Activity::Waiting);
  }
  if (Tracing()) TraceLine("woke %llu", static_cast<unsigned long long>(now - deadline));
  speaker_.Waited(milliseconds, began, now);
}

void SdlBackend::ShowNow() {
  PumpEvents(Activity::Drawing);
  pacer_.Present();
  if (Tracing()) TraceLine("shown");
}

void SdlBackend::SleepUntil(uint64_t deadlineMicros) {
  const timespec deadline{static_cast<time_t>(deadlineMicros / kMicrosPerSecond),
                          static_cast<long>(deadlineMicros % kMicrosPerSecond * kNanosPerMicro)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

int SdlBackend::EventTimeout(int milliseconds) const {
  const auto sooner = [&](int other) {
    if (other >= 0 && (milliseconds < 0 || other < milliseconds)) milliseconds = other;
  };
  sooner(pacer_.MillisecondsToBlink());
  if (questionUntilMicros_) {
    const uint64_t now = NowMicros();
    sooner(*questionUntilMicros_ > now ? static_cast<int>((*questionUntilMicros_ - now) / kMicrosPerMilli) + 1 : 0);
  }
  if (status_.played) {
    const uint64_t now = NowMicros();
    sooner(statusDueMicros_ > now ? static_cast<int>((statusDueMicros_ - now) / kMicrosPerMilli) + 1 : 0);
  }
  if (const std::optional<uint64_t> sleep = speaker_.MicrosUntilSleep()) {
    sooner(static_cast<int>(*sleep / kMicrosPerMilli) + 1);
  }
  return milliseconds;
}

void SdlBackend::ShowStatus(const StatusLine& line) {
  // Into the title once the frame of the key that changed it is shown, as the program waits.
  status_ = line;
  statusShownMicros_ = NowMicros();
  statusDueMicros_ = 0;
}

void SdlBackend::TickStatus() {
  // The line reads the same until its clock shows the next second.
  const uint64_t now = NowMicros();
  if (now < statusDueMicros_) return;
  const uint64_t since = now - statusShownMicros_;
  statusDueMicros_ = status_.played ? now + kMicrosPerSecond - (*status_.played + since) % kMicrosPerSecond
                                    : std::numeric_limits<uint64_t>::max();
  std::string text = StatusText(status_, since);
  if (text == statusShown_) return;
  statusShown_ = std::move(text);
  window_.SetStatus(statusShown_);
  if (Tracing()) TraceLine("title %s", statusShown_.c_str());
}

void SdlBackend::LetSpeakerSleep() {
  if (speaker_.SleepWhenSilent() && Tracing()) TraceLine("asleep");
}

void SdlBackend::TraceSpeaker(uint64_t openingMicros) const {
  if (!Tracing()) return;
  TraceLine("speaker %u %u %llu", device_.SampleRate(), device_.BufferSamples(),
            static_cast<unsigned long long>(NowMicros() - openingMicros));
}

void SdlBackend::Tone(uint16_t hertz) {
  if (hertz != 0 && speaker_.Asleep()) {
    // The device slept through the silence: it is opened again for the tone.
    const uint64_t opening = NowMicros();
    std::string why;
    if (speaker_.Wake(why)) {
      TraceSpeaker(opening);
    } else {
      std::fprintf(stderr, "pellarune: no sound: %s\n", why.c_str());
    }
  }
  const ToneStamp stamped = speaker_.Tone(hertz, NowMicros());
  if (!Tracing() || !speaker_.HasDevice()) return;
  const auto rendered = static_cast<unsigned long long>(stamped.rendered);
  if (stamped.stamp) {
    TraceLine("tone %u %llu %llu", hertz, static_cast<unsigned long long>(*stamped.stamp), rendered);
  } else {
    TraceLine("tone %u - %llu%s", hertz, rendered, stamped.refused ? " refused" : "");
  }
}

bool SdlBackend::KeyWaiting() {
  PumpEvents(Activity::Waiting);
  return !keys_.Empty();
}

void SdlBackend::DropPresses() {
  PumpEvents(Activity::Waiting);
  keys_.DropPresses();
}

void SdlBackend::Ask(std::string_view question, uint16_t milliseconds) {
  window_.SetQuestion(question);
  questionUntilMicros_ = question.empty() ? std::nullopt : std::optional<uint64_t>(NowMicros() + milliseconds * kMicrosPerMilli);
}

void SdlBackend::EndQuestionWhenDue() {
  if (!questionUntilMicros_ || NowMicros() < *questionUntilMicros_) return;
  questionUntilMicros_.reset();
  window_.SetQuestion({});
}

void SdlBackend::AwaitEvents(int milliseconds, Activity activity) {
  TraceBeforeSleep();
  connection_.Sleep(milliseconds);
  PumpEvents(activity);
}

void SdlBackend::PumpEvents(Activity activity) {
  EndQuestionWhenDue();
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
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) KeepWindowSize(event.window.data1, event.window.data2);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      if (Tracing()) TraceKeyEvent(event);
      if (translator_.Translate(event, keys_) == WindowRequest::ToggleFullscreen) {
        window_.ToggleFullscreen();
        KeepFullscreen();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      if (const std::optional<WindowPress> press = pointer_.PressOf(event)) {
        const std::optional<FramePixel> pixel = window_.FramePixelAt(press->x, press->y);
        if (Tracing()) TraceLine("pointer %s", pixel ? "frame" : "bars");
        if (pixel) QueueFramePress(screen(), pixel->x, pixel->y, press->button, keys_);
      }
      break;
    default:
      break;
  }
}

void SdlBackend::KeepFullscreen() {
  if (settings_) settings_->Change([this](PlayerSettings& kept) { kept.fullscreen = window_.Fullscreen(); });
}

void SdlBackend::KeepWindowSize(int width, int height) {
  if (!settings_ || window_.Fullscreen() || window_.FillsDisplay(width, height)) return;
  // The nearest whole scale of the size the player gave it; the size it opened at is the run's.
  const int scale = std::clamp((width + kFrameWidth / 2) / kFrameWidth, 1, SdlWindow::kLargestScale);
  if (scale == window_.OpenedScale() && width == scale * kFrameWidth && height == scale * kFrameHeight) return;
  settings_->Change([scale](PlayerSettings& kept) { kept.scale = scale; });
}

void SdlBackend::ShowFrame(const uint32_t* argb) {
  window_.Show(argb);
  if (Tracing()) TraceLine("frame full %s", screen().mode == DisplayMode::Text ? "text" : "graphics");
}

void SdlBackend::ShowFrameRects(const uint32_t* argb, std::span<const FrameRect> rects) {
  window_.ShowRects(argb, rects);
  if (!Tracing()) return;
  // Each rectangle as x,y,width,height of the frame, for a measurement to present the same.
  constexpr size_t kRectText = 24;
  char places[FrameRegion::kMostRects * kRectText] = "";
  size_t used = 0;
  for (const FrameRect& rect : rects.first(std::min(rects.size(), FrameRegion::kMostRects))) {
    used += static_cast<size_t>(std::snprintf(places + used, sizeof places - used, " %d,%d,%d,%d", rect.x, rect.y,
                                              rect.width, rect.height));
  }
  TraceLine("frame rects %s %zu%s", screen().mode == DisplayMode::Text ? "text" : "graphics", rects.size(), places);
}

void SdlBackend::TraceInput(const Input& input) const {
  if (!input.press) {
    TraceLine("byte %u", input.byte);
  } else {
    TraceLine("press %s %d %d", input.press->onText ? "text" : "graphics", input.press->x, input.press->y);
  }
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

OpenedMachine OpenMachine(const MachineOptions& options, std::string& error) {
  OpenedMachine backend(new SdlBackend());
  if (!static_cast<SdlBackend&>(*backend).Open(options, error)) return nullptr;
  return backend;
}
