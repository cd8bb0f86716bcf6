// What the whole-program measurements share: the real program in a window on its own Xvfb
// with its trace on, and the rows of the results table.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/game_script.h"
#include "tests/sdl/trace_log.h"
#include "tests/sdl/x_display.h"

// One figure: what it is, its value, the target, and the command that measures it again. Printed
// as one tab-separated line for the table.
struct Row {
  std::string figure, value, target, command;
};
void PrintRow(const Row& row);

// "12.3" with `decimals` decimals.
std::string Fixed(double value, int decimals);
// The median and the given quantile (0 to 1) of some values.
double Quantile(std::vector<double> values, double quantile);

// The figures a measuring program offers, and the main that runs those named on its command
// line (all without names), each printing its rows.
struct Figure {
  const char* name;
  std::function<void(const std::string& command)> measure;
};
// Exits with 1 once a figure could not be measured.
int RunFigures(int argc, char** argv, const std::vector<Figure>& figures);
// A figure that cannot be measured: says why on standard error, and fails the run. False.
bool Fail(const std::string& why);

// Runs a measurement of the game and the same of the floor, alternating, `runs` times each.
// False once either fails.
constexpr int kAlternatingRuns = 3;
bool Alternate(const std::function<bool()>& game, const std::function<bool()>& floor, int runs = kAlternatingRuns);

// "game / floor (ratio×)" of two medians.
std::string BesideFloor(double game, double floor, int decimals, const std::string& unit);

// The program the measurements run: the one built beside them, or the one that
// PELLARUNE_MEASURE_PROGRAM names (another build, to set its figures beside these).
std::string MeasuredProgram();
// The floor program built beside them (floor_window.cpp).
inline std::string FloorProgram() { return PELLARUNE_FLOOR; }

// The program (built with the measurements) in a window of its own Xvfb, with the trace on.
class ProgramRun {
 public:
  // Starts Xvfb and the program with `arguments` and the environment changed by `environment`,
  // and waits until the menu asks for its first key. False, with a line on standard error, if
  // anything failed.
  bool Start(const std::vector<std::string>& arguments, const Environment& environment = {},
             const std::string& program = MeasuredProgram());
  // Waits until the trace shows `found`.
  std::optional<Trace> Await(const std::function<bool(const Trace&)>& found,
                             std::chrono::milliseconds timeout = std::chrono::seconds(120));
  bool Press(const std::vector<Key>& presses, int delayMs);
  bool Close();  // asks the window to close and waits for the program's end with code 0
  Trace Read() const { return ReadTrace(tracePath_); }

  Child& program() { return *program_; }
  const std::string& display() const { return display_.Name(); }
  unsigned long window() const { return window_; }
  // When the program was started, on the trace's clock.
  int64_t startedMicros() const { return startedMicros_; }
  std::string File(const std::string& name) const { return directory_.File(name); }

 private:
  TemporaryDirectory directory_;
  std::string tracePath_ = directory_.File("trace");
  VirtualDisplay display_;
  std::optional<Child> program_;
  unsigned long window_ = 0;
  int64_t startedMicros_ = 0;
};

// The monotonic clock in microseconds, as the trace stamps it.
int64_t MonotonicMicros();


// Processor time, in seconds, of a running process: all its threads, and its main thread alone
// (the program's own thread, without SDL's audio thread).
double ProcessCpuSeconds(pid_t pid);
double MainThreadCpuSeconds(pid_t pid);
