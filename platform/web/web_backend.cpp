// The browser machine: the canvas shows the Screen, the page's key events fill the key queue,
// the program is suspended while it waits, and Web Audio sounds the speaker.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/compose.h"
#include "platform/key_queue.h"
#include "platform/machine.h"
#include "platform/random.h"
#include "platform/tone_synth.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_page.h"

namespace {

constexpr uint64_t kMicrosPerMilli = 1000;
// While the program draws for long, the canvas is shown and the browser gets control this often.
constexpr uint64_t kFrameIntervalMicros = 16 * kMicrosPerMilli;
// The clock is read at every so many screen changes only: drawing changes the screen often.
constexpr int kChangesPerClockCheck = 16;
// The text cursor is on, then off, for 16 frames of a 70 Hz VGA each.
constexpr uint64_t kBlinkHalfPeriodMicros = 229 * kMicrosPerMilli;
constexpr int kPixelBytes = 4;

uint64_t NowMicros() { return static_cast<uint64_t>(pellarune_now_ms() * kMicrosPerMilli); }

uint64_t TimeOfDayHundredths() {
  using namespace std::chrono;
  constexpr uint64_t kHundredthsPerSecond = 100;
  constexpr uint64_t kSecondsPerMinute = 60, kSecondsPerHour = 3600;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto hundredths = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
  return (local.tm_hour * kSecondsPerHour + local.tm_min * kSecondsPerMinute + local.tm_sec) *
             kHundredthsPerSecond +
         static_cast<uint64_t>(hundredths);
}

// The ARGB frame as the canvas takes it: R, G, B, A bytes in memory.
void ToRgbaBytes(uint32_t* pixels, int first, int end) {
  for (uint32_t* p = pixels + first; p != pixels + end; ++p) {
    const uint32_t argb = *p;
    uint8_t bytes[kPixelBytes] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                                  static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
    std::memcpy(p, bytes, kPixelBytes);
  }
}

// A browser's main thread is now and then held up for a few milliseconds (collecting garbage,
// or on a busy machine): a stretch between a wait and a tone command shorter than this is that,
// not the program's own work, and does not lengthen a tone.
constexpr uint64_t kJitterMicros = 10 * kMicrosPerMilli;

// The speaker on the page's audio graph, which renders the same square-wave synthesiser:
// tones are stamped on the graph's sample clock here and rendered there.
class WebSpeaker {
 public:
  void Tone(uint16_t hertz, uint64_t nowMicros) {
    if (!Ready()) return;
    const auto stamp = scheduler_->Schedule(hertz, Steady(nowMicros), Rendered());
    lastMicros_ = Steady(nowMicros);
    if (stamp) pellarune_audio_tone(static_cast<double>(*stamp), hertz);
  }
  void Waited(uint16_t milliseconds, uint64_t beganMicros, uint64_t endedMicros) {
    if (!scheduler_) return;
    scheduler_->Waited(milliseconds, Steady(beganMicros), endedMicros);
    lastMicros_ = endedMicros;
  }
  void Silence() {
    if (!scheduler_) return;
    pellarune_audio_silence();
    scheduler_.reset();
  }

 private:
  // The audio graph exists only after the player's first key (and never when muted).
  bool Ready() {
    if (!scheduler_) {
      const double rate = pellarune_audio_rate();
      if (rate <= 0) return false;
      scheduler_.emplace(static_cast<uint32_t>(rate), static_cast<uint32_t>(pellarune_audio_lead()));
    }
    return true;
  }
  static uint64_t Rendered() { return static_cast<uint64_t>(pellarune_audio_rendered()); }
  // `micros`, or the last command or wait's end when it is only a moment later.
  uint64_t Steady(uint64_t micros) const {
    return micros >= lastMicros_ && micros - lastMicros_ < kJitterMicros ? lastMicros_ : micros;
  }

  std::optional<ToneScheduler> scheduler_;
  uint64_t lastMicros_ = 0;
};

// The keys typed so far: the page queues them at its keydown events, before the program
// reads and while it is suspended.
KeyQueue g_keys;

class WebBackend final : public Backend {
 public:
  explicit WebBackend(const MachineOptions& options) : seed_(options.seed), frame_(kFramePixels, 0) { Refresh(); }
  // The program has ended: its last screen stays on the canvas, and the page says it ended.
  ~WebBackend() override;

  bool DisplayUsable() override { return true; }
  bool OpenGraphicsScreen() override { return true; }
  void ScreenChanged() override;
  void ModeChanged() override {
    changed_ = true;
    Refresh();
  }
  uint8_t NextKeyByte() override;
  void Wait(uint16_t milliseconds) override;
  void Tone(uint16_t hertz) override { speaker_.Tone(hertz, NowMicros()); }
  uint64_t ClockSeed() override { return seed_ ? DerivedSeed(*seed_, games_++) : TimeOfDayHundredths(); }

 private:
  void Refresh();
  bool CursorOn(uint64_t now) const {
    return screen().mode == DisplayMode::Text && (now / kBlinkHalfPeriodMicros) % 2 == 0;
  }
  int MillisecondsToBlink(uint64_t now) const {
    if (screen().mode != DisplayMode::Text) return -1;
    return static_cast<int>((kBlinkHalfPeriodMicros - now % kBlinkHalfPeriodMicros) / kMicrosPerMilli) + 1;
  }

  std::optional<uint64_t> seed_;
  uint64_t games_ = 0;
  WebSpeaker speaker_;
  std::vector<uint32_t> frame_;
  bool changed_ = true;
  bool cursorShown_ = false;
  uint64_t shownAt_ = 0;
  int changesToClockCheck_ = kChangesPerClockCheck;
};

WebBackend* g_machine = nullptr;

WebBackend::~WebBackend() {
  g_machine = nullptr;
  speaker_.Silence();
  changed_ = true;
  Refresh();
  pellarune_ended();
}

void WebBackend::ScreenChanged() {
  changed_ = true;
  if (--changesToClockCheck_ > 0) return;
  changesToClockCheck_ = kChangesPerClockCheck;
  if (NowMicros() - shownAt_ < kFrameIntervalMicros) return;
  Refresh();
  pellarune_yield();
}

uint8_t WebBackend::NextKeyByte() {
  for (;;) {
    Refresh();
    if (!g_keys.Empty()) return g_keys.Pop();
    pellarune_wait_for_key(MillisecondsToBlink(NowMicros()));
  }
}

void WebBackend::Wait(uint16_t milliseconds) {
  const uint64_t began = NowMicros();
  const uint64_t deadline = began + milliseconds * kMicrosPerMilli;
  for (;;) {
    Refresh();
    const uint64_t now = NowMicros();
    if (now >= deadline) break;
    uint64_t until = deadline;
    if (const int blink = MillisecondsToBlink(now); blink >= 0) until = std::min(until, now + blink * kMicrosPerMilli);
    pellarune_sleep_until(static_cast<double>(until) / kMicrosPerMilli);
  }
  speaker_.Waited(milliseconds, began, NowMicros());
}

void WebBackend::Refresh() {
  const uint64_t now = NowMicros();
  const bool cursor = CursorOn(now);
  if (!changed_ && cursor == cursorShown_) return;
  FrameRows rows{0, kFrameHeight};
  if (changed_) {
    ComposeFrame(screen(), cursor, frame_.data());
  } else {
    // Only the cursor blinked: its text row is all that differs.
    rows = FrameRowsOfTextRow(screen().cursorRow);
    ComposeTextRows(screen(), cursor, rows, frame_.data());
  }
  ToRgbaBytes(frame_.data(), rows.first * kFrameWidth, rows.end * kFrameWidth);
  pellarune_show_frame(reinterpret_cast<const uint8_t*>(frame_.data()), rows.first, rows.end);
  changed_ = false;
  cursorShown_ = cursor;
  shownAt_ = now;
}

constexpr size_t kKeyTextBytes = 64;
char g_keyCode[kKeyTextBytes];  // KeyboardEvent.code
char g_keyText[kKeyTextBytes];  // KeyboardEvent.key

}  // namespace

std::unique_ptr<Backend> OpenMachine(const MachineOptions& options, std::string&) {
  auto machine = std::make_unique<WebBackend>(options);
  g_machine = machine.get();
  return machine;
}

// Called by the page for every keydown: the key's `code` and `key`, written into the buffers
// that pellarune_key_code and pellarune_key_text give, and the modifiers (web_keys.h).
// Returns the KeyVerdict.
extern "C" EMSCRIPTEN_KEEPALIVE char* pellarune_key_code() { return g_keyCode; }
extern "C" EMSCRIPTEN_KEEPALIVE char* pellarune_key_text() { return g_keyText; }

extern "C" EMSCRIPTEN_KEEPALIVE int pellarune_key_down(unsigned modifiers, int repeat) {
  g_keyCode[kKeyTextBytes - 1] = '\0';
  g_keyText[kKeyTextBytes - 1] = '\0';
  return static_cast<int>(TranslateKeyDown(g_keyCode, g_keyText, modifiers, repeat != 0, g_keys));
}
