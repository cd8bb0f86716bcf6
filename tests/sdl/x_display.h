// Running the real program under a virtual X display: the server, child processes, the
// window's keys, close requests and captures. Shared by the window tests and the measurements.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

// Changes to the environment of a child: a variable set to a value, or removed (no value).
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A child process; killed and reaped if it still runs when this goes.
class Child {
 public:
  // Starts `argv` (the program is looked up on PATH) in this process's environment changed by
  // `environment`, with standard output and error to the given files (empty: inherited). With
  // `passFd`, that descriptor becomes descriptor 3 of the child.
  static std::optional<Child> Start(const std::vector<std::string>& argv, const Environment& environment,
                                    const std::string& outputPath = "", const std::string& errorPath = "",
                                    int passFd = -1);
  Child(Child&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
  Child& operator=(Child&& other) noexcept {
    if (this != &other) {
      Kill();
      pid_ = std::exchange(other.pid_, -1);
    }
    return *this;
  }
  ~Child() { Kill(); }

  // The exit code, once it ends within `timeout`; none if killed by a signal or still running
  // after the timeout (it is killed then).
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);
  // Ends it at once, if it still runs.
  void Kill();
  // Asks it to end (SIGTERM), then kills it if it has not ended within `timeout`.
  void Stop(std::chrono::milliseconds timeout);
  // Freezes it (SIGSTOP) and returns once it is stopped; false if it has ended.
  bool Pause();
  // Lets a paused child run on (SIGCONT).
  void Resume();
  // Its process id; -1 once it has ended.
  pid_t pid() const { return pid_; }

 private:
  explicit Child(pid_t pid) : pid_(pid) {}
  pid_t pid_;
};

// Runs a command to its end and returns its standard output; none if it failed or did not
// end within `timeout`.
std::optional<std::string> RunForOutput(const std::vector<std::string>& argv, const Environment& environment,
                                        std::chrono::milliseconds timeout = 10s);

// A temporary directory, removed with what it holds when this goes.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path);

// An Xvfb server, 1280 x 1024 in true colour, on a display number it picks itself.
class VirtualDisplay {
 public:
  static bool Installed();
  // Starts the server and waits until it accepts clients; false if it did not.
  bool Start();
  // The DISPLAY value, ":N".
  const std::string& Name() const { return name_; }
  ~VirtualDisplay();

 private:
  std::optional<Child> server_;
  std::string name_;
};

// A window's contents as 0xFFRRGGBB pixels, row by row.
struct Capture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
  uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y * width + x)]; }
};

// Reads an image in X Window Dump format (as `xwd` writes): true colour, 32 bits a pixel.
std::optional<Capture> ParseXwd(std::string_view data);

// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
bool SendCloseRequest(const std::string& display, unsigned long window);

// The window's WM_CLASS: its instance name and its class name; none if it has none.
std::optional<std::pair<std::string, std::string>> WindowClass(const std::string& display, unsigned long window);

// The first picture of the window's _NET_WM_ICON, in 0xAARRGGBB pixels; none if it has none.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};
std::optional<WindowIcon> WindowIconOf(const std::string& display, unsigned long window);

// The environment for the program on `display`: X11 video, and the given audio driver.
Environment DisplayEnvironment(const std::string& display, const std::string& audioDriver = "dummy");

// Sets this process's own environment as DisplayEnvironment sets a child's, for SDL in this
// process to open its windows on `display`.
void UseDisplayHere(const std::string& display);

// Waits until `display` has exactly one window titled `title` (the status line may follow it);
// its id, or none. SDL may replace the window it opened first (when it changes the renderer):
// call this once the program is past its start-up (its trace shows it waiting for a key).
std::optional<unsigned long> FindWindow(const std::string& display, const std::string& title,
                                        std::chrono::milliseconds timeout);

// The window's contents, through xwd.
std::optional<Capture> CaptureWindow(const std::string& display, unsigned long window);

// Types keys (xdotool key names) into the window, `delayMs` apart; false if xdotool failed.
bool PressKeys(const std::string& display, unsigned long window, const std::vector<std::string>& keys,
               int delayMs = 30, std::chrono::milliseconds timeout = 60s);

// Moves the pointer to (x, y) of the window and clicks `button` there (1 the left button, 3 the
// right); false if xdotool failed.
bool ClickAt(const std::string& display, unsigned long window, int x, int y, int button = 1);
// Resizes the window to `width` x `height`; false if xdotool failed.
bool ResizeWindow(const std::string& display, unsigned long window, int width, int height);
