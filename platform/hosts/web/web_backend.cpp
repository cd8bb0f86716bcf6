// The browser machine: the canvas shows the Screen, the page's key events fill the key queue,
// the program is suspended while it waits, and Web Audio sounds the speaker.
#include <emscripten.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/backend.h"
#include "platform/machine/clock.h"
#include "platform/machine/frame_pacer.h"
#include "platform/machine/game_seeds.h"
#include "platform/machine/key_queue.h"
#include "platform/machine/pointer.h"
#include "platform/host.h"
#include "platform/machine/speaker.h"
#include "platform/hosts/web/web_keys.h"
#include "platform/hosts/web/web_page.h"
#include "platform/platform.h"

namespace {

constexpr uint64_t kMicrosPerMilli = 1000;
// A browser's main thread is now and then held up for a few milliseconds (collecting garbage,
// or on a busy machine): a stretch between a wait and a tone command shorter than this is that,
// not the program's own work, and does not lengthen a tone.
constexpr uint64_t kJitterMicros = 10 * kMicrosPerMilli;

// The page's audio graph, once there is one: its synthesiser renders in the audio worklet (or
// in the page), and the stamped commands are posted to it.
class WebSoundDevice final : public SpeakerDevice {
 public:
  // Is the audio graph there? It is made at the player's first key (never when muted).
  static bool Ready() { return pellarune_audio_rate() > 0; }

  uint32_t SampleRate() const override { return static_cast<uint32_t>(pellarune_audio_rate()); }
  uint32_t BufferSamples() const override { return static_cast<uint32_t>(pellarune_audio_buffer()); }
  uint64_t Rendered() const override { return static_cast<uint64_t>(pellarune_audio_rendered()); }
  bool Push(uint64_t stamp, uint16_t hertz) override {
    pellarune_audio_tone(static_cast<double>(stamp), hertz);
    return true;
  }
  void Silence() override { pellarune_audio_silence(); }
};

// The speaker on the audio graph: tones before the graph exists are silent, and all of them
// when muted.
class WebSpeaker {
 public:
  explicit WebSpeaker(bool mute) : mute_(mute) {}

  void Tone(uint16_t hertz, uint64_t nowMicros) {
    if (!inUse_) {
      if (mute_ || hertz == 0 || !WebSoundDevice::Ready()) return;
      speaker_.Use(&device_);
      inUse_ = true;
    }
    lastMicros_ = Steady(nowMicros);
    speaker_.Tone(hertz, lastMicros_);
  }
  void Waited(uint16_t milliseconds, uint64_t beganMicros, uint64_t endedMicros) {
    speaker_.Waited(milliseconds, Steady(beganMicros), endedMicros);
    lastMicros_ = endedMicros;
  }
  void Silence() { speaker_.Silence(); }

 private:
  // `micros`, or the last command's or wait's end when it is only a moment later.
  uint64_t Steady(uint64_t micros) const {
    return micros >= lastMicros_ && micros - lastMicros_ < kJitterMicros ? lastMicros_ : micros;
  }

  const bool mute_;
  WebSoundDevice device_;
  Speaker speaker_;
  bool inUse_ = false;
  uint64_t lastMicros_ = 0;
};

// The records kept between runs, in the page's storage (web_page.js).
class PageStore final : public KeptStore {
 public:
  bool Claim(std::string_view name, std::string& why) override {
    Reason reason;
    if (pellarune_store_claim(std::string(name).c_str(), reason.text, sizeof reason.text) == 0) return true;
    why = reason.text;
    return false;
  }
  bool Read(std::optional<std::string>& bytes, size_t most, std::string& why) override {
    return Copied(pellarune_store_length(), pellarune_store_copy, bytes, most, why);
  }
  bool Write(std::string_view bytes, std::string& why) override {
    return Done(pellarune_store_write, bytes, why);
  }
  bool Append(std::string_view bytes, std::string& why) override {
    return Done(pellarune_store_append, bytes, why);
  }
  void Discard() override { pellarune_store_discard(); }
  std::string SetAside(std::string& why) override {
    Reason aside;
    if (pellarune_store_set_aside(static_cast<int>(kSetAsideRecordsKept), aside.text, sizeof aside.text) == 0) return aside.text;
    why = aside.text;
    return "";
  }
  bool ReadBeside(std::string_view name, std::optional<std::string>& bytes, size_t most, std::string& why) override {
    return Copied(pellarune_store_read_beside(std::string(name).c_str()), pellarune_store_copy_beside, bytes, most,
                  why);
  }
  bool WriteBeside(std::string_view name, std::string_view bytes, std::string& why) override {
    Reason reason;
    if (pellarune_store_write_beside(std::string(name).c_str(), bytes.data(), static_cast<int>(bytes.size()),
                                     reason.text, sizeof reason.text) == 0) {
      return true;
    }
    why = reason.text;
    return false;
  }

 private:
  struct Reason {
    char text[256] = {};
  };
  // The record of `length` bytes the page holds (none when negative), copied out by `copy`;
  // false when it is larger than `most`.
  static bool Copied(double length, void (*copy)(char*), std::optional<std::string>& bytes, size_t most,
                     std::string& why) {
    if (length < 0) return true;
    if (length > static_cast<double>(most)) {
      why = "is too large";
      return false;
    }
    std::string text(static_cast<size_t>(length), '\0');
    copy(text.data());
    bytes = std::move(text);
    return true;
  }
  static bool Done(int (*change)(const char*, int, char*, int), std::string_view bytes, std::string& why) {
    Reason reason;
    if (change(bytes.data(), static_cast<int>(bytes.size()), reason.text, sizeof reason.text) == 0) return true;
    why = reason.text;
    return false;
  }
};

// The keys typed and presses made so far: the page queues them at its events, before the
// program reads and while it is suspended.
KeyQueue g_keys;
// The screen the page's presses fall on, once the program runs.
const Screen* g_screen = nullptr;

class WebBackend final : public Backend, private FrameSink {
 public:
  explicit WebBackend(const MachineOptions& options)
      : pacer_(screen(), PixelOrder::RgbaBytes, *this), seeds_(options.seed), speaker_(options.mute) {
    g_screen = &screen();
    pacer_.Present();
    if (options.keepSettings) Backend::SetSoundOn(pellarune_sound_kept() != 0);
    Backend::SetStoneMarks(options.stoneMarks);
  }
  // The program has ended: its last screen stays on the canvas, and the page says it ended.
  ~WebBackend() override {
    g_screen = nullptr;
    speaker_.Silence();
    pacer_.ModeChanged();
    pacer_.Present();
    pellarune_ended();
  }

  bool DisplayUsable() override { return true; }
  bool OpenGraphicsScreen() override { return true; }
  void ScreenChanged(const ScreenArea& area) override {
    if (!pacer_.ScreenChanged(area)) return;
    pacer_.Present();
    pellarune_yield();  // the browser shows the canvas and takes the keys
  }
  void ModeChanged() override {
    pacer_.ModeChanged();
    pacer_.Present();
    pellarune_mode(screen().mode == DisplayMode::Graphics ? 1 : 0);
  }
  // The page lays itself out for the game and says what happens in it.
  void Told(GameNews news, const ScreenBox& board, const ScreenBox& title) override {
    const int boxes[] = {board.left, board.top, board.right, board.bottom, title.left, title.top, title.right, title.bottom};
    pellarune_news(static_cast<int>(news), boxes);
  }
  void ToldSituation(const PlaySituation& told) override {
    const auto& corners = told.cornerColours;
    const auto& home = told.atHome;
    const int situation[] = {told.cursorFront, told.cursorBack, corners[0], corners[1], corners[2],
                             home[0],          home[1],         home[2],    told.regionCells};
    pellarune_situation(situation);
  }
  Input NextInput() override;
  // Keys come in while the program waits or yields to the browser.
  bool KeyWaiting() override { return !g_keys.Empty(); }
  void DropPresses() override { g_keys.DropPresses(); }
  void Ask(std::string_view question, uint16_t milliseconds) override {
    pellarune_ask(question.data(), static_cast<int>(question.size()), milliseconds);
  }
  void Wait(uint16_t milliseconds) override;
  void ShowNow() override {
    pacer_.Present();
    pellarune_yield_until_shown();
  }
  void Tone(uint16_t hertz) override { speaker_.Tone(hertz, NowMicros()); }
  GameSeeds& Seeds() override { return seeds_; }
  KeptStore* Store() override { return &store_; }
  // The page shows the sound's and the marks' settings and keeps them.
  void SetSoundOn(bool on) override {
    Backend::SetSoundOn(on);
    pellarune_sound_changed(on ? 1 : 0);
  }
  void SetStoneMarks(bool on) override {
    Backend::SetStoneMarks(on);
    pellarune_marks_changed(on ? 1 : 0);
  }
  void ShowStatus(const StatusLine& line) override {
    const double played = line.played ? static_cast<double>(*line.played) / kMicrosPerMilli : -1;
    pellarune_show_status(line.before.c_str(), played, line.after.c_str());
  }

 private:
  // FrameSink: the paced frames go to the canvas.
  void ShowFrame(const uint32_t* rgba) override { pellarune_show_frame(rgba, &kWholeFrame.x, 1); }
  void ShowFrameRects(const uint32_t* rgba, std::span<const FrameRect> rects) override {
    static_assert(sizeof(FrameRect) == kFrameRectInts * sizeof(int));
    pellarune_show_frame(rgba, &rects.front().x, static_cast<int>(rects.size()));
  }

  FramePacer pacer_;
  GameSeeds seeds_;
  WebSpeaker speaker_;
  PageStore store_;
};

Input WebBackend::NextInput() {
  for (;;) {
    pacer_.Present();
    if (!g_keys.Empty()) return g_keys.Take();
    pellarune_wait_for_key(pacer_.MillisecondsToBlink());
  }
}

void WebBackend::Wait(uint16_t milliseconds) {
  const uint64_t began = NowMicros();
  const uint64_t deadline = began + milliseconds * kMicrosPerMilli;
  for (;;) {
    pacer_.Present();
    const uint64_t now = NowMicros();
    if (now >= deadline) break;
    uint64_t until = deadline;
    if (const int blink = pacer_.MillisecondsToBlink(); blink >= 0) {
      until = std::min(until, now + static_cast<uint64_t>(blink) * kMicrosPerMilli);
    }
    pellarune_sleep(static_cast<double>(until - now) / kMicrosPerMilli);
  }
  speaker_.Waited(milliseconds, began, NowMicros());
}

constexpr size_t kKeyTextBytes = 64;
char g_keyCode[kKeyTextBytes];  // KeyboardEvent.code
char g_keyText[kKeyTextBytes];  // KeyboardEvent.key

}  // namespace

OpenedMachine OpenMachine(const MachineOptions& options, std::string&) {
  return OpenedMachine(new WebBackend(options));
}

// Called by the page's Sound control: the sound on (1) or off (0) from now on, while the program runs.
extern "C" EMSCRIPTEN_KEEPALIVE void pellarune_set_sound(int on) {
  if (g_screen) SetSoundOn(on != 0);
}

// Called by the page when it is hidden or left, which may end the program without a word: what
// the program keeps is kept now.
extern "C" EMSCRIPTEN_KEEPALIVE void pellarune_keep_now() {
  if (g_screen) KeepAtOnce();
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

// Called by the page for a press on the canvas, at pixel (x, y) of the frame, with the primary
// (0) or the secondary (1) button.
extern "C" EMSCRIPTEN_KEEPALIVE void pellarune_press(int x, int y, int button) {
  if (!g_screen) return;
  QueueFramePress(*g_screen, x, y, button == 0 ? PressButton::Primary : PressButton::Secondary, g_keys);
}
