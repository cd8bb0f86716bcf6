// Child processes, the Xvfb server, XWD captures, close requests and the window's class and icon
// for the window tests.
#include "tests/sdl/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <thread>

extern char** environ;

namespace {

std::vector<std::string> ChangedEnvironment(const Environment& changes) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    const size_t equals = text.find('=');
    if (equals != text.npos) variables[std::string(text.substr(0, equals))] = std::string(text.substr(equals + 1));
  }
  for (const auto& [name, value] : changes) {
    if (value) {
      variables[name] = *value;
    } else {
      variables.erase(name);
    }
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

constexpr auto kPollInterval = 10ms;
constexpr int kPassedFd = 3;
constexpr int kChildFailed = 127;  // as a shell says when it cannot run a command

}  // namespace

std::optional<Child> Child::Start(const std::vector<std::string>& argv, const Environment& environment,
                                  const std::string& outputPath, const std::string& errorPath, int passFd) {
  // Everything the child needs is made before the fork: after it, only plain system calls.
  std::vector<std::string> arguments = argv;
  std::vector<std::string> variables = ChangedEnvironment(environment);
  std::vector<char*> argp = Pointers(arguments);
  std::vector<char*> envp = Pointers(variables);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    // Dies with the test, should the test itself be killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(kChildFailed);
    const auto redirect = [](const std::string& path, int target) {
      if (path.empty()) return true;
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      return fd >= 0 && dup2(fd, target) >= 0 && close(fd) == 0;
    };
    if (!redirect(outputPath, STDOUT_FILENO) || !redirect(errorPath, STDERR_FILENO)) _exit(kChildFailed);
    if (passFd == kPassedFd) {
      fcntl(kPassedFd, F_SETFD, 0);  // keep it open across the exec
    } else if (passFd >= 0 && dup2(passFd, kPassedFd) < 0) {
      _exit(kChildFailed);
    }
    execvpe(argp[0], argp.data(), envp.data());
    _exit(kChildFailed);
  }
  return Child(pid);
}

std::optional<int> Child::WaitExit(std::chrono::milliseconds timeout) {
  if (pid_ < 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return std::nullopt;
    }
    if (done < 0 || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  Kill();
  return std::nullopt;
}

void Child::Kill() {
  if (pid_ < 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void Child::Stop(std::chrono::milliseconds timeout) {
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  WaitExit(timeout);
}

bool Child::Pause() {
  if (pid_ < 0 || kill(pid_, SIGSTOP) != 0) return false;
  int status = 0;
  return waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
}

void Child::Resume() {
  if (pid_ >= 0) kill(pid_, SIGCONT);
}

std::optional<std::string> RunForOutput(const std::vector<std::string>& argv, const Environment& environment,
                                        std::chrono::milliseconds timeout) {
  TemporaryDirectory directory;
  const std::string output = directory.File("output");
  auto child = Child::Start(argv, environment, output);
  if (!child) return std::nullopt;
  if (child->WaitExit(timeout) != 0) return std::nullopt;
  return ReadWholeFile(output);
}

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellarune-test-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---- Xvfb ----------------------------------------------------------------------------------------

bool VirtualDisplay::Installed() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string directory(rest.substr(0, colon));
    if (!directory.empty() && access((directory + "/Xvfb").c_str(), X_OK) == 0) return true;
    if (colon == rest.npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

bool VirtualDisplay::Start() {
  // Xvfb picks a free display number itself and writes it to the descriptor once it accepts
  // clients: tests running side by side each get their own.
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  server_ = Child::Start({"Xvfb", "-displayfd", std::to_string(kPassedFd), "-screen", "0", "1280x1024x24",
                          "-nolisten", "tcp", "-noreset"},
                         {}, "/dev/null", "/dev/null", pipeFds[1]);
  close(pipeFds[1]);
  std::string number;
  constexpr int kStartTimeoutMs = 15000;
  pollfd readable{pipeFds[0], POLLIN, 0};
  while (server_ && number.find('\n') == std::string::npos && poll(&readable, 1, kStartTimeoutMs) > 0) {
    char buffer[32];
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<size_t>(got));
  }
  close(pipeFds[0]);
  if (number.find('\n') == std::string::npos) {
    server_.reset();
    return false;
  }
  name_ = number.substr(0, number.find('\n'));
  name_.insert(name_.begin(), ':');
  return true;
}

VirtualDisplay::~VirtualDisplay() {
  if (server_) server_->Stop(5s);
}

// ---- Captures ------------------------------------------------------------------------------------

std::optional<Capture> ParseXwd(std::string_view data) {
  // The header: 25 big-endian 32-bit fields, then the window's name.
  enum Field {
    kHeaderSize = 0, kPixmapFormat = 2, kWidth = 4, kHeight = 5, kByteOrder = 7, kBitsPerPixel = 11,
    kBytesPerLine = 12, kRedMask = 14, kGreenMask = 15, kBlueMask = 16, kColours = 19, kFields = 25
  };
  constexpr uint32_t kZPixmap = 2;
  constexpr size_t kColourEntryBytes = 12;
  if (data.size() < kFields * 4) return std::nullopt;
  const auto field = [&](size_t index) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(data[index * 4 + i]);
    return value;
  };
  if (field(kPixmapFormat) != kZPixmap || field(kBitsPerPixel) != 32) return std::nullopt;
  const size_t width = field(kWidth), height = field(kHeight);
  Capture capture;
  capture.width = static_cast<int>(width);
  capture.height = static_cast<int>(height);
  const size_t bytesPerLine = field(kBytesPerLine);
  const size_t start = field(kHeaderSize) + field(kColours) * kColourEntryBytes;
  if (start + bytesPerLine * height > data.size()) return std::nullopt;
  const bool mostSignificantFirst = field(kByteOrder) != 0;
  const auto channel = [](uint32_t pixel, uint32_t mask) { return (pixel & mask) >> __builtin_ctz(mask); };
  const uint32_t red = field(kRedMask), green = field(kGreenMask), blue = field(kBlueMask);
  if (!red || !green || !blue) return std::nullopt;
  for (size_t y = 0; y < height; ++y) {
    for (size_t x = 0; x < width; ++x) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(data.data() + start + y * bytesPerLine + x * 4);
      const uint32_t pixel = mostSignificantFirst
                                 ? uint32_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3]
                                 : uint32_t{bytes[3]} << 24 | bytes[2] << 16 | bytes[1] << 8 | bytes[0];
      capture.argb.push_back(0xFF000000 | channel(pixel, red) << 16 | channel(pixel, green) << 8 |
                             channel(pixel, blue));
    }
  }
  return capture;
}

bool SendCloseRequest(const std::string& display, unsigned long window) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(connection, window, False, NoEventMask, &event);
  XSync(connection, False);
  XCloseDisplay(connection);
  return sent != 0;
}

std::optional<std::pair<std::string, std::string>> WindowClass(const std::string& display, unsigned long window) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return std::nullopt;
  std::optional<std::pair<std::string, std::string>> names;
  XClassHint hint{};
  if (XGetClassHint(connection, window, &hint) != 0) {
    names.emplace(hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : "");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  XCloseDisplay(connection);
  return names;
}

std::optional<WindowIcon> WindowIconOf(const std::string& display, unsigned long window) {
  Display* connection = XOpenDisplay(display.c_str());
  if (!connection) return std::nullopt;
  // CARDINALs of format 32 come as longs: the width, the height, then the pixels.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool read = XGetWindowProperty(connection, window, XInternAtom(connection, "_NET_WM_ICON", False), 0,
                                       std::numeric_limits<long>::max() / 4, False, XA_CARDINAL, &type, &format,
                                       &count, &after, &data) == Success;
  std::optional<WindowIcon> icon;
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  if (read && data && format == 32 && count >= 2 && values[0] * values[1] <= count - 2) {
    icon.emplace();
    icon->width = static_cast<int>(values[0]);
    icon->height = static_cast<int>(values[1]);
    for (unsigned long i = 0; i < values[0] * values[1]; ++i) icon->argb.push_back(static_cast<uint32_t>(values[2 + i]));
  }
  if (data) XFree(data);
  XCloseDisplay(connection);
  return icon;
}

Environment DisplayEnvironment(const std::string& display, const std::string& audioDriver) {
  return {{"DISPLAY", display}, {"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", std::nullopt},
          {"SDL_AUDIODRIVER", audioDriver}};
}

void UseDisplayHere(const std::string& display) {
  for (const auto& [name, value] : DisplayEnvironment(display)) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
}

std::optional<unsigned long> FindWindow(const std::string& display, const std::string& title,
                                        std::chrono::milliseconds timeout) {
  constexpr auto kSearchInterval = 20ms;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // The title may go on with the player's status line after a space.
    const auto found =
        RunForOutput({"xdotool", "search", "--name", "^" + title + "( |$)"}, DisplayEnvironment(display));
    if (found && !found->empty() && found->find('\n') == found->size() - 1) return std::stoul(*found);
    std::this_thread::sleep_for(kSearchInterval);
  }
  return std::nullopt;
}

std::optional<Capture> CaptureWindow(const std::string& display, unsigned long window) {
  const auto dump = RunForOutput({"xwd", "-id", std::to_string(window), "-silent"}, DisplayEnvironment(display));
  if (!dump) return std::nullopt;
  return ParseXwd(*dump);
}

bool PressKeys(const std::string& display, unsigned long window, const std::vector<std::string>& keys,
               int delayMs, std::chrono::milliseconds timeout) {
  std::vector<std::string> argv = {"xdotool", "windowfocus", std::to_string(window), "key", "--delay",
                                   std::to_string(delayMs)};
  argv.insert(argv.end(), keys.begin(), keys.end());
  return RunForOutput(argv, DisplayEnvironment(display), timeout).has_value();
}

bool ClickAt(const std::string& display, unsigned long window, int x, int y, int button) {
  const std::string id = std::to_string(window);
  return RunForOutput({"xdotool", "mousemove", "--sync", "--window", id, std::to_string(x), std::to_string(y), "click",
                       std::to_string(button)},
                      DisplayEnvironment(display))
      .has_value();
}

bool ResizeWindow(const std::string& display, unsigned long window, int width, int height) {
  return RunForOutput({"xdotool", "windowsize", "--sync", std::to_string(window), std::to_string(width),
                       std::to_string(height)},
                      DisplayEnvironment(display))
      .has_value();
}
