// Reading the program's trace file: its complete lines, split into time, event and values.
#include "tests/sdl/trace_log.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

int64_t TraceEvent::Number(size_t index) const {
  if (index >= values.size()) return -1;
  int64_t number = -1;
  const std::string& text = values[index];
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() ? number : -1;
}

Trace ReadTrace(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Trace trace;
  size_t begin = 0;
  // A last line without its newline is still being written.
  for (size_t end = text.find('\n'); end != std::string::npos; begin = end + 1, end = text.find('\n', begin)) {
    std::istringstream line(text.substr(begin, end - begin));
    TraceEvent event;
    if (!(line >> event.micros >> event.what)) continue;
    for (std::string value; line >> value;) event.values.push_back(value);
    trace.push_back(std::move(event));
  }
  return trace;
}

std::optional<Trace> WaitForTrace(const std::string& path, const std::function<bool(const Trace&)>& found,
                                  std::chrono::milliseconds timeout) {
  constexpr auto kPollInterval = std::chrono::milliseconds(1);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    Trace trace = ReadTrace(path);
    if (found(trace)) return trace;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<size_t> FindEvent(const Trace& trace, const std::string& what, size_t from,
                                std::optional<int64_t> value) {
  for (size_t i = from; i < trace.size(); ++i) {
    if (trace[i].what == what && (!value || trace[i].Number(0) == *value)) return i;
  }
  return std::nullopt;
}

std::vector<uint8_t> BytesRead(const Trace& trace) {
  std::vector<uint8_t> bytes;
  for (const TraceEvent& event : trace) {
    if (event.what == "byte") bytes.push_back(static_cast<uint8_t>(event.Number(0)));
  }
  return bytes;
}
