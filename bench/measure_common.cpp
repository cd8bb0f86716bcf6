// The program under Xvfb for the measurements, and the printing of the results' rows.
#include "bench/measure_common.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

void PrintRow(const Row& row) {
  std::printf("%s\t%s\t%s\t%s\n", row.figure.c_str(), row.value.c_str(), row.target.c_str(), row.command.c_str());
  std::fflush(stdout);
}

std::string Fixed(double value, int decimals) {
  std::ostringstream text;
  text.setf(std::ios::fixed);
  text.precision(decimals);
  text << value;
  return text.str();
}

double Quantile(std::vector<double> values, double quantile) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const size_t at = static_cast<size_t>(std::lround(quantile * static_cast<double>(values.size() - 1)));
  return values[at];
}

namespace {
bool g_failed = false;
}

bool Fail(const std::string& why) {
  std::fprintf(stderr, "measure: %s\n", why.c_str());
  g_failed = true;
  return false;
}

bool Alternate(const std::function<bool()>& game, const std::function<bool()>& floor, int runs) {
  for (int run = 0; run < runs; ++run) {
    if (!game() || !floor()) return false;
  }
  return true;
}

std::string BesideFloor(double game, double floor, int decimals, const std::string& unit) {
  return Fixed(game, decimals) + " / " + Fixed(floor, decimals) + " " + unit + " (" + Fixed(game / floor, 2) + "×)";
}

int RunFigures(int argc, char** argv, const std::vector<Figure>& figures) {
  std::vector<std::string> wanted(argv + 1, argv + argc);
  int ran = 0;
  for (const Figure& figure : figures) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), figure.name) == wanted.end()) continue;
    figure.measure(std::string(argv[0]) + " " + figure.name);
    ++ran;
  }
  if (ran == 0) {
    std::fprintf(stderr, "usage: %s [figure...], figures:", argv[0]);
    for (const Figure& figure : figures) std::fprintf(stderr, " %s", figure.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  return g_failed ? 1 : 0;
}

int64_t MonotonicMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string MeasuredProgram() {
  const char* other = std::getenv("PELLARUNE_MEASURE_PROGRAM");
  return other && *other ? other : PELLARUNE_PROGRAM;
}

double ProcessCpuSeconds(pid_t pid) {
  clockid_t clock{};
  timespec time{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0) return NAN;
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

double MainThreadCpuSeconds(pid_t pid) {
  // The main thread's task has the process's id; the first value of its schedstat is the
  // nanoseconds it has run.
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = NAN;
  schedstat >> nanoseconds;
  return nanoseconds * 1e-9;
}

bool ProgramRun::Start(const std::vector<std::string>& arguments, const Environment& environment,
                       const std::string& program) {
  if (!VirtualDisplay::Installed() || !display_.Start()) return Fail("Xvfb did not start");
  Environment changes = DisplayEnvironment(display_.Name(), "dummy");
  changes.push_back({"PELLARUNE_TRACE", tracePath_});
  // The trace written once a wake-up: its lines weigh the same on the game and the floor.
  changes.push_back({"PELLARUNE_TRACE_BUFFERED", "1"});
  changes.push_back({"XDG_STATE_HOME", File("state")});  // a game kept stays here
  changes.insert(changes.end(), environment.begin(), environment.end());
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  startedMicros_ = MonotonicMicros();
  program_ = Child::Start(argv, changes, "/dev/null", File("stderr"));
  if (!program_ || !Await([](const Trace& trace) { return FindEvent(trace, "block").has_value(); })) {
    return Fail(program + " did not start: " + ReadWholeFile(File("stderr")));
  }
  const auto window = FindWindow(display_.Name(), "Pellarune", std::chrono::seconds(15));
  if (!window) return Fail("no window");
  window_ = *window;
  return true;
}

std::optional<Trace> ProgramRun::Await(const std::function<bool(const Trace&)>& found, std::chrono::milliseconds timeout) {
  return WaitForTrace(tracePath_, found, timeout);
}

bool ProgramRun::Press(const std::vector<Key>& presses, int delayMs) {
  return PressKeys(display_.Name(), window_, KeyNames(presses), delayMs, std::chrono::minutes(5));
}

bool ProgramRun::Close() {
  return SendCloseRequest(display_.Name(), window_) && program_->WaitExit(std::chrono::seconds(10)) == 0;
}
