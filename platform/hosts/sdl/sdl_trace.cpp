// The backend's opt-in timing record: one stamped line per event, flushed as it is written.
#include "platform/hosts/sdl/sdl_trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/quoted.h"

namespace trace_detail {
std::FILE* file = nullptr;
}

namespace {
constexpr mode_t kTraceFileMode = 0644;
}

void TraceLine(const char* format, ...) {
  constexpr size_t kLineBytes = 256;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  char line[kLineBytes];
  const int written = std::snprintf(line, sizeof line, "%lld ",
                                    static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
  const size_t stamp = written < 0 ? 0 : static_cast<size_t>(written);  // a stamp never fills the line
  va_list values;
  va_start(values, format);
  std::vsnprintf(line + stamp, sizeof line - stamp, format, values);
  va_end(values);
  // One call per line, so that a reader never sees half a line as a whole one.
  std::fprintf(trace_detail::file, "%s\n", line);
}

TraceFile::TraceFile() {
  const char* path = std::getenv("PELLARUNE_TRACE");
  if (!path || !*path) return;
  // Opened without waiting (a FIFO with no reader would hold up the start), and only a regular
  // file is written: a pipe's reader could hold up the game at every event.
  struct stat status {};
  const bool other = stat(path, &status) == 0 && !S_ISREG(status.st_mode);
  const int fd = other ? -1 : open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, kTraceFileMode);
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ftruncate(fd, 0) != 0) {
    const char* why = fd < 0 && !other ? std::strerror(errno) : "it is not a regular file";
    std::fprintf(stderr, "pellarune: no trace is written to PELLARUNE_TRACE's %s: %s\n", QuotedPath(path).c_str(), why);
    if (fd >= 0) close(fd);
    return;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  trace_detail::file = fdopen(fd, "w");
  // Line by line, so that a reader sees each event as soon as it happened.
  if (trace_detail::file) std::setvbuf(trace_detail::file, nullptr, _IOLBF, 0);
}

TraceFile::~TraceFile() {
  if (!trace_detail::file) return;
  std::fclose(trace_detail::file);
  trace_detail::file = nullptr;
}
