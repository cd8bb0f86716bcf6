// The backend's opt-in timing record: one stamped line per event, flushed as it is written.
#include "platform/hosts/sdl/sdl_trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/quoted.h"

namespace {
constexpr mode_t kTraceFileMode = 0644;
constexpr size_t kLineBytes = 256;
// The lines a buffered trace gathered since it last wrote: whole lines only, so that a reader
// never sees half a line.
constexpr size_t kGatheredBytes = 64 * 1024;
char g_gathered[kGatheredBytes];
size_t g_gatheredUsed = 0;
}  // namespace

namespace trace_detail {
std::FILE* file = nullptr;
bool buffered = false;

void WriteGathered() {
  // In one call where the file takes it (a reader sees the lines whole), else on from where it
  // stopped; a failed write drops the lines, as the line-by-line trace does.
  const int fd = fileno(file);
  for (size_t done = 0; done < g_gatheredUsed;) {
    const ssize_t written = write(fd, g_gathered + done, g_gatheredUsed - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<size_t>(written);
  }
  g_gatheredUsed = 0;
}
}  // namespace trace_detail

void TraceLine(const char* format, ...) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  char line[kLineBytes];
  // The stamp, then a space: a stamp never fills the line.
  char* const stamped =
      std::to_chars(line, line + sizeof line, std::chrono::duration_cast<std::chrono::microseconds>(now).count()).ptr;
  *stamped = ' ';
  const size_t stamp = static_cast<size_t>(stamped + 1 - line);
  va_list values;
  va_start(values, format);
  std::vsnprintf(line + stamp, sizeof line - stamp, format, values);
  va_end(values);
  if (trace_detail::buffered) {
    const size_t length = std::strlen(line);
    if (g_gatheredUsed + length + 1 > kGatheredBytes) trace_detail::WriteGathered();
    std::memcpy(g_gathered + g_gatheredUsed, line, length);
    g_gathered[g_gatheredUsed + length] = '\n';
    g_gatheredUsed += length + 1;
    return;
  }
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
  if (!trace_detail::file) return;
  // Line by line, so that a reader sees each event as soon as it happened; or gathered until
  // the program sleeps, when asked for.
  std::setvbuf(trace_detail::file, nullptr, _IOLBF, 0);
  const char* buffered = std::getenv("PELLARUNE_TRACE_BUFFERED");
  trace_detail::buffered = buffered && std::strcmp(buffered, "1") == 0;
}

TraceFile::~TraceFile() {
  if (!trace_detail::file) return;
  trace_detail::WriteGathered();
  std::fclose(trace_detail::file);
  trace_detail::file = nullptr;
  trace_detail::buffered = false;
}
