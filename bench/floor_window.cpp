// The floor under the window's figures: a program that does only what any program with this
// window must. It opens a window of the game's size through SDL, waits for events, blinks a
// rectangle at the text cursor's rate, takes the keys and, for each key pressed, presents the
// rectangles the game presented for it, straight from the window's own surface. It writes the
// game's trace lines (PELLARUNE_TRACE), so that the same measurements read both.
//
//   pellarune_floor [--scale N] [--blink x,y,w,h] [--rects FILE] [--wait sdl|x11]
//
// --blink: the rectangle of the 640 x 480 frame to blink (none: no blink, as on the game
// screen); --rects: one line per key press, the rectangles presented for it, each x,y,w,h (a
// press past the last line presents nothing); --wait: sleep in SDL's event wait (the default:
// what a plain SDL program does) or in a poll of the X server's connection, as the game does,
// to tell what SDL's wait costs.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hosts/sdl/sdl_trace.h"
#include "platform/hosts/sdl/x_errors.h"
#include "platform/hosts/sdl/x_wait.h"
#include "platform/machine/compose.h"
#include "platform/machine/frame_pacer.h"

namespace {

constexpr Uint32 kBlinkMs = kBlinkHalfPeriodMicros / 1000;
constexpr Uint32 kDark = 0xFF000000, kLight = 0xFFAAAAAA;

struct Options {
  int scale = 1;
  bool waitOnConnection = false;
  std::vector<FrameRect> blink;
  std::vector<std::vector<FrameRect>> keyRects;
};

// "x,y,w,h x,y,w,h ...": the rectangles of a line.
std::vector<FrameRect> RectsOf(const std::string& line) {
  std::vector<FrameRect> rects;
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    FrameRect rect;
    if (std::sscanf(word.c_str(), "%d,%d,%d,%d", &rect.x, &rect.y, &rect.width, &rect.height) == 4) rects.push_back(rect);
  }
  return rects;
}

bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    if (name == "--scale") {
      options.scale = std::atoi(argv[i + 1]);
    } else if (name == "--blink") {
      options.blink = RectsOf(argv[i + 1]);
    } else if (name == "--wait") {
      const std::string_view wait = argv[i + 1];
      if (wait != "sdl" && wait != "x11") return false;
      options.waitOnConnection = wait == "x11";
    } else if (name == "--rects") {
      std::ifstream file(argv[i + 1]);
      if (!file) return false;
      for (std::string line; std::getline(file, line);) options.keyRects.push_back(RectsOf(line));
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && options.scale >= 1;
}

class FloorWindow {
 public:
  explicit FloorWindow(int scale) : scale_(scale) {}
  bool Open() {
    window_ = SDL_CreateWindow("Pellarune", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale_ * kFrameWidth,
                               scale_ * kFrameHeight, 0);
    return window_ && ShowAll();
  }
  bool ShowAll() {
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return false;
    SDL_FillRect(surface_, nullptr, kDark);
    SDL_UpdateWindowSurface(window_);
    if (Tracing()) TraceLine("frame full graphics");
    return true;
  }
  // Each rectangle filled anew, in the colour that differs from the last, and presented.
  void Show(const std::vector<FrameRect>& rects) {
    if (rects.empty()) return;
    std::vector<SDL_Rect> shown;
    light_ = !light_;
    for (const FrameRect& rect : rects) {
      shown.push_back({rect.x * scale_, rect.y * scale_, rect.width * scale_, rect.height * scale_});
      SDL_FillRect(surface_, &shown.back(), light_ ? kLight : kDark);
    }
    SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
    if (Tracing()) TraceLine("frame rects graphics %zu", rects.size());
  }
  ~FloorWindow() {
    if (window_) SDL_DestroyWindow(window_);
  }
  SDL_Window* Handle() const { return window_; }

 private:
  int scale_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  bool light_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [--scale N] [--blink x,y,w,h] [--rects FILE] [--wait sdl|x11]\n", argv[0]);
    return 2;
  }
  // The window's own buffer, handed to the display by rectangles (else SDL may put an OpenGL
  // texture behind the window's surface, drawn by the processor on a machine without graphics).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // As the game: SDL's wake-up sent to a window already gone must not end the program.
  DropLateWakeUpErrors();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "pellarune_floor: %s\n", SDL_GetError());
    return 1;
  }
  const TraceFile trace;
  int code = 0;
  {
    FloorWindow window(options.scale);
    if (!window.Open()) {
      std::fprintf(stderr, "pellarune_floor: %s\n", SDL_GetError());
      code = 1;
    }
    SDL_StartTextInput();
    XConnectionWait connection;
    if (options.waitOnConnection) connection.Watch(window.Handle());
    size_t presses = 0;
    Uint32 nextBlink = SDL_GetTicks() + kBlinkMs;
    // As the game, "block" when it waits for a key after one was taken (or at the start).
    bool keyTaken = true;
    for (bool running = code == 0; running;) {
      if (Tracing() && keyTaken) TraceLine("block");
      keyTaken = false;
      SDL_Event event;
      const Uint32 now = SDL_GetTicks();
      const int timeout = options.blink.empty() ? -1 : static_cast<int>(nextBlink > now ? nextBlink - now : 0);
      TraceBeforeSleep();
      bool got = false;
      if (options.waitOnConnection) {
        connection.Sleep(timeout);
        got = SDL_PollEvent(&event);
      } else {
        got = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
      }
      for (; got && running; got = SDL_PollEvent(&event)) {
        switch (event.type) {
          case SDL_QUIT:
            running = false;
            break;
          case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) window.ShowAll();
            break;
          case SDL_KEYDOWN:
            if (Tracing()) TraceLine("keydown %d", static_cast<int>(event.key.keysym.scancode));
            if (presses < options.keyRects.size()) window.Show(options.keyRects[presses]);
            ++presses;
            keyTaken = true;
            break;
          case SDL_KEYUP:
            if (Tracing()) TraceLine("keyup %d", static_cast<int>(event.key.keysym.scancode));
            break;
          case SDL_TEXTINPUT:
            if (Tracing()) TraceLine("text");
            break;
          default:
            break;
        }
      }
      if (!options.blink.empty() && SDL_TICKS_PASSED(SDL_GetTicks(), nextBlink)) {
        window.Show(options.blink);
        nextBlink += kBlinkMs;
      }
    }
  }
  SDL_Quit();
  return code;
}
