// The whole program in a real window under Xvfb: start-up to the first menu frame, the CPU
// the waiting menu and game use and a refused key's beep costs, how late waits wake,
// key-press-to-frame latency, CPU per tip and peak memory over a Maxi DoubleSided game, the
// start into a kept game, and the demo's pace.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <thread>

#include "bench/key_damage.h"
#include "bench/measure_common.h"
#include "platform/machine/compose.h"
#include "shell/keeping.h"
#include "shell/menu.h"
#include "platform/platform.h"

namespace {

constexpr int kStartRuns = 10;
constexpr auto kIdleSpan = std::chrono::seconds(10);
constexpr int kMaxiDoubleGame = 5;  // its F key
constexpr int64_t kMaxiDoubleScan = 63;
constexpr int kMeasuredKeys = 400;  // typed one at a time, the rest of the game at once
constexpr int kKeyDelayMs = 15;
constexpr int kTipScale = 2;  // the window's size where the desktop has room
constexpr uint64_t kFirstSeed = 1, kLastSeed = 20;
constexpr int kMiniGame = 2;  // its F key
constexpr int64_t kMiniScan = 60;
constexpr uint64_t kMiniSeed = 11;
constexpr int kBeeps = 150;
constexpr int kBeepSpacingMs = 100;

// The environment of a program with a speaker: SDL's disk driver, at the pace of a device,
// into nothing.
const Environment kSpeaker = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", "/dev/null"}, {"SDL_DISKAUDIODELAY", "11"}};

// The frame the program showed last before it first asked for a key: the menu.
std::optional<int64_t> FirstMenuFrame(const Trace& trace) {
  const auto block = FindEvent(trace, "block");
  if (!block) return std::nullopt;
  for (size_t i = *block; i-- > 0;) {
    if (trace[i].what == "frame") return trace[i].micros;
  }
  return std::nullopt;
}

void MeasureStartUp(const std::string& command) {
  std::vector<double> milliseconds;
  for (int start = 0; start < kStartRuns; ++start) {
    ProgramRun run;
    if (!run.Start({"--scale", "1"}, kSpeaker)) return;
    const auto frame = FirstMenuFrame(run.Read());
    if (frame) milliseconds.push_back(static_cast<double>(*frame - run.startedMicros()) / 1000);
    run.Close();
  }
  PrintRow({"start-up: process start to the first menu frame shown (median, max of " + std::to_string(kStartRuns) + ")",
            Fixed(Quantile(milliseconds, 0.5), 1) + " ms, " + Fixed(Quantile(milliseconds, 1), 1) + " ms", "",
            command});
}

// Lets the program settle before its idle is measured: the speaker sleeps after a second of
// silence.
constexpr auto kSettle = std::chrono::seconds(2);

// The processor time the process uses over `span`, in per cent of one core.
double IdlePercent(pid_t pid, std::chrono::seconds span) {
  const double before = ProcessCpuSeconds(pid);
  std::this_thread::sleep_for(span);
  return (ProcessCpuSeconds(pid) - before) / std::chrono::duration<double>(span).count() * 100;
}

// The rectangle of the cursor's first blink once the menu waits, as x,y,w,h of the frame;
// empty if none.
std::string BlinkRect(const Trace& trace) {
  const auto waiting = FindEvent(trace, "block");
  for (size_t i = waiting.value_or(trace.size()); i < trace.size(); ++i) {
    const TraceEvent& event = trace[i];
    if (event.what == "frame" && event.values.size() == 4 && event.values[0] == "rects" && event.values[1] == "text") {
      return event.values[3];
    }
  }
  return "";
}

// The menu waiting, speaker open and muted, beside the floor blinking the same rectangle.
void MeasureMenuCpu(const std::string& command) {
  std::vector<double> open, muted, floor;
  std::string blink;
  const auto game = [&](bool mute, std::vector<double>& into) {
    ProgramRun run;
    std::vector<std::string> arguments = {"--scale", "1"};
    if (mute) arguments.push_back("--mute");
    if (!run.Start(arguments, kSpeaker)) return false;
    std::this_thread::sleep_for(kSettle);
    into.push_back(IdlePercent(run.program().pid(), kIdleSpan));
    if (blink.empty()) blink = BlinkRect(run.Read());
    return run.Close() || Fail("the menu did not close");
  };
  const auto idleFloor = [&] {
    if (blink.empty()) return Fail("the menu's cursor did not blink");
    ProgramRun run;
    if (!run.Start({"--scale", "1", "--blink", blink}, {}, FloorProgram())) return false;
    std::this_thread::sleep_for(kSettle);
    floor.push_back(IdlePercent(run.program().pid(), kIdleSpan));
    return run.Close() || Fail("the floor did not close");
  };
  if (!Alternate([&] { return game(false, open) && game(true, muted); }, idleFloor)) return;
  const std::string runs = ", medians of " + std::to_string(kAlternatingRuns) + " alternating runs";
  for (const bool mute : {false, true}) {
    PrintRow({std::string("CPU while the menu waits 10 s, ") + (mute ? "--mute" : "speaker open (disk driver)") +
                  ", beside the floor (a window blinking the cursor's " + blink + ")" + runs,
              BesideFloor(Quantile(mute ? muted : open, 0.5), Quantile(floor, 0.5), 3, "% of one core"),
              "<= 1.1× the floor", command});
  }
}

// Starts the program with the speaker open and a Mini game (F2) waiting for its first key.
bool StartMiniGame(ProgramRun& run) {
  if (!run.Start({"--scale", "1", "--seed", std::to_string(kMiniSeed)}, kSpeaker)) return false;
  run.Press({keys::Function(kMiniGame)}, kKeyDelayMs);
  return run
      .Await([](const Trace& trace) {
        const auto started = FindEvent(trace, "byte", 0, kMiniScan);
        return started && FindEvent(trace, "block", *started);
      })
      .has_value();
}

void MeasureGameIdle(const std::string& command) {
  ProgramRun run;
  if (!StartMiniGame(run)) {
    Fail("no Mini game");
    return;
  }
  std::this_thread::sleep_for(kSettle);
  const double percent = IdlePercent(run.program().pid(), kIdleSpan);
  run.Close();
  PrintRow({"CPU while a Mini game waits 10 s for a key, speaker open (disk driver)", Fixed(percent, 3) + " % of one core",
            "< 0.1 %", command});
}

// Processor time beyond idle, in seconds, of the program's thread and of the whole process.
struct CpuBeyondIdle {
  double main = 0, process = 0;
};

// Presses `presses` `delayMs` apart and waits until `done` is true of the trace after them: the
// processor time they took beyond the idle rates (seconds a second) given.
std::optional<CpuBeyondIdle> CpuOf(ProgramRun& run, const std::vector<Key>& presses, int delayMs,
                                   const std::function<bool(const Trace&, size_t)>& done, CpuBeyondIdle idleRate) {
  const pid_t pid = run.program().pid();
  const size_t from = run.Read().size();
  const auto began = std::chrono::steady_clock::now();
  const double process = ProcessCpuSeconds(pid), main = MainThreadCpuSeconds(pid);
  run.Press(presses, delayMs);
  if (!run.Await([&](const Trace& trace) { return done(trace, from); })) return std::nullopt;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return CpuBeyondIdle{MainThreadCpuSeconds(pid) - main - idleRate.main * seconds,
                       ProcessCpuSeconds(pid) - process - idleRate.process * seconds};
}

// The idle rates of a program that waits, after it settled: processor seconds a second.
CpuBeyondIdle IdleRate(pid_t pid) {
  std::this_thread::sleep_for(kSettle);
  const auto began = std::chrono::steady_clock::now();
  const double process = ProcessCpuSeconds(pid), main = MainThreadCpuSeconds(pid);
  std::this_thread::sleep_for(kIdleSpan);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return {(MainThreadCpuSeconds(pid) - main) / seconds, (ProcessCpuSeconds(pid) - process) / seconds};
}

// Are there `count` events `what` (and, if given, of first value `value`) from trace line `from` on?
bool CountReached(const Trace& trace, size_t from, const char* what, int count, std::optional<int64_t> value = {}) {
  int seen = 0;
  for (size_t i = from; i < trace.size(); ++i) seen += trace[i].what == what && (!value || trace[i].Number(0) == *value);
  return seen >= count;
}

// What keys cost a program waiting for them beyond its idle: keys it ignores, then keys it
// refuses (the game with a beep), per key.
struct KeyCosts {
  CpuBeyondIdle ignored, refused;
};

// The keys typed into `run`, the ignored ones done when `ignoredDone`, the refused ones when
// `refusedDone` is true of the trace from their first line on.
std::optional<KeyCosts> MeasureKeyCosts(ProgramRun& run, const std::function<bool(const Trace&, size_t)>& ignoredDone,
                                        const std::function<bool(const Trace&, size_t)>& refusedDone) {
  const CpuBeyondIdle idleRate = IdleRate(run.program().pid());
  // A key the play loop ignores: what taking a key from the window costs.
  constexpr Key kIgnored{"x", {'x', 0}, 1};
  const auto ignored = CpuOf(run, std::vector<Key>(kBeeps, kIgnored), kBeepSpacingMs, ignoredDone, idleRate);
  // At the Mini start cell, Up is refused.
  const auto refused = CpuOf(run, std::vector<Key>(kBeeps, keys::kUp), kBeepSpacingMs, refusedDone, idleRate);
  if (!ignored || !refused) {
    Fail("the keys were not all read");
    return std::nullopt;
  }
  const auto perKey = [](CpuBeyondIdle cpu) { return CpuBeyondIdle{cpu.main / kBeeps, cpu.process / kBeeps}; };
  return KeyCosts{perKey(*ignored), perKey(*refused)};
}

// Refused keys, each a 25 ms beep, and beside them ignored keys: the processor time they cost
// beyond idle, beside the floor taking the same keys; and how late the program woke from the
// beeps' waits.
void MeasureBeeps(const std::string& command) {
  std::vector<double> ignoredMain, ignoredProcess, refusedMain, refusedProcess, floorIgnored, floorRefused, lateness;
  // The floor again, sleeping in a poll of the X server's connection as the game does: what
  // SDL's own event wait costs a key.
  std::vector<double> pollIgnored, pollRefused;
  const auto game = [&] {
    ProgramRun run;
    if (!StartMiniGame(run)) return Fail("no Mini game");
    const size_t from = run.Read().size();
    const auto costs = MeasureKeyCosts(
        run, [](const Trace& trace, size_t at) { return CountReached(trace, at, "byte", kBeeps); },
        [](const Trace& trace, size_t at) { return CountReached(trace, at, "tone", kBeeps, 0); });
    const Trace trace = run.Read();
    if (!run.Close() || !costs) return Fail("the Mini game did not run as planned");
    ignoredMain.push_back(costs->ignored.main * 1000), ignoredProcess.push_back(costs->ignored.process * 1000);
    refusedMain.push_back(costs->refused.main * 1000), refusedProcess.push_back(costs->refused.process * 1000);
    // The beeps' waits: how late each woke.
    const size_t beepsFrom = *FindEvent(trace, "byte", from, 0);
    for (size_t i = beepsFrom; i < trace.size(); ++i) {
      if (trace[i].what == "woke") lateness.push_back(static_cast<double>(trace[i].Number(0)) / 1000);
    }
    return true;
  };
  const auto floorWaiting = [&](const char* wait, std::vector<double>& ignored, std::vector<double>& refused) {
    ProgramRun run;
    if (!run.Start({"--scale", "1", "--wait", wait}, {}, FloorProgram())) return false;
    const auto keysTaken = [](const Trace& trace, size_t at) { return CountReached(trace, at, "keydown", kBeeps); };
    const auto costs = MeasureKeyCosts(run, keysTaken, keysTaken);
    if (!run.Close() || !costs) return Fail("the floor did not take its keys");
    ignored.push_back(costs->ignored.main * 1000), refused.push_back(costs->refused.main * 1000);
    return true;
  };
  const auto floor = [&] {
    return floorWaiting("sdl", floorIgnored, floorRefused) && floorWaiting("x11", pollIgnored, pollRefused);
  };
  if (!Alternate(game, floor)) return;
  const auto median = [](const std::vector<double>& values) { return Quantile(values, 0.5); };
  const std::string keys = std::to_string(kBeeps) + " keys " + std::to_string(kBeepSpacingMs) + " ms apart, medians of " +
                           std::to_string(kAlternatingRuns) + " alternating runs";
  PrintRow({"processor time per refused key (a 25 ms beep) beyond idle, " + keys +
                ": the program's thread beside the floor taking the same keys (in brackets the whole process, with "
                "SDL's audio thread, awake while the beeps sound)",
            BesideFloor(median(refusedMain), median(floorRefused), 3, "ms") + " (" + Fixed(median(refusedProcess), 3) +
                " ms)",
            "<= 1.1× the floor", command});
  PrintRow({"processor time per key the play loop ignores (x) beyond idle, " + keys +
                ": the program's thread beside the floor taking the same keys (in brackets the whole process)",
            BesideFloor(median(ignoredMain), median(floorIgnored), 3, "ms") + " (" + Fixed(median(ignoredProcess), 3) +
                " ms)",
            "<= 1.1× the floor", command});
  PrintRow({"SDL's own event wait, per key beyond idle (" + keys +
                "): the floor sleeping in SDL_WaitEvent beside the same floor sleeping in a poll of the X server's "
                "connection, as the game does, keys ignored / refused",
            BesideFloor(median(floorIgnored), median(pollIgnored), 3, "ms") + " / " +
                BesideFloor(median(floorRefused), median(pollRefused), 3, "ms"),
            "", command});
  PrintRow({"processor time per key the play loop ignores (x) / refuses, beyond idle, the program's thread beside the "
                "floor sleeping in a poll of the X server's connection as the game does (" + keys + ")",
            BesideFloor(median(ignoredMain), median(pollIgnored), 3, "ms") + " / " +
                BesideFloor(median(refusedMain), median(pollRefused), 3, "ms"),
            "", command});
  if (lateness.empty()) return;  // a program whose trace does not say
  PrintRow({"wait wake-up lateness, median / 99th percentile over the " + std::to_string(lateness.size()) +
                " beeps' waits of the runs",
            Fixed(Quantile(lateness, 0.5), 3) + " ms / " + Fixed(Quantile(lateness, 0.99), 3) + " ms",
            "< 0.2 ms median", command});
}

// Peak resident memory of a process so far, in MB.
double PeakResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
  }
  return NAN;
}

// Resident memory, in MB, of the mappings of Mesa's software OpenGL (LLVM and the DRI driver).
double SoftwareOpenGlMegabytes(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/smaps");
  double kilobytes = 0;
  bool mesa = false;
  for (std::string line; std::getline(maps, line);) {
    if (line.starts_with("Rss:")) {
      if (mesa) kilobytes += std::stod(line.substr(4));
    } else if (line.find('-') < line.find(' ') && line.find(' ') != std::string::npos) {
      mesa = line.find("libLLVM") != std::string::npos || line.find("/dri/") != std::string::npos;
    }
  }
  return kilobytes / 1024;
}

// Each key press from trace line `from` to `end`: when the program took it, and when it
// presented the last frame before it asked for the next key (none for a key that came with
// another, or that showed nothing).
struct KeyFrame {
  int64_t taken = 0;
  std::optional<int64_t> presented;
};
std::vector<KeyFrame> KeyFrames(const Trace& trace, size_t from, size_t end) {
  std::vector<KeyFrame> keys;
  for (size_t i = from; i < end; ++i) {
    if (trace[i].what != "keydown") continue;
    KeyFrame& key = keys.emplace_back(KeyFrame{trace[i].micros, std::nullopt});
    std::optional<int64_t> frame;
    for (size_t j = i + 1; j < trace.size(); ++j) {
      if (trace[j].what == "keydown") break;
      if (trace[j].what == "frame") frame = trace[j].micros;
      if (trace[j].what == "block") {
        key.presented = frame;
        break;
      }
    }
  }
  return keys;
}

// For each key press from trace line `from` to `end`, the rectangles of the frames presented
// before the next press, one line each (a whole frame as the whole frame's rectangle): what
// the floor presents for the same keys.
std::string RectsOfKeys(const Trace& trace, size_t from, size_t end) {
  std::string lines;
  bool first = true;
  for (size_t i = from; i < end; ++i) {
    const TraceEvent& event = trace[i];
    if (event.what == "keydown") {
      if (!first) lines += '\n';
      first = false;
    } else if (event.what == "frame" && !first) {
      if (event.values.at(0) == "full") {
        lines += " 0,0," + std::to_string(kFrameWidth) + "," + std::to_string(kFrameHeight);
      } else {
        for (size_t r = 3; r < event.values.size(); ++r) lines += " " + event.values[r];
      }
    }
  }
  return lines + '\n';
}

// Key to frame and the processor time of the program's thread per tip, over keys typed one at
// a time into a program waiting for them.
struct TipFigures {
  std::vector<double> latencies;  // the trace's: the key taken from SDL to the frame presented
  std::vector<double> damageLatencies;  // the X server's: the key sent to the frame drawn
  // The X server's, in parts, for the keys both saw: the key sent to the program's taking it,
  // and its frame presented to the damage notify read.
  std::vector<double> sentToTaken, presentedToDamage;
  double perTipMs = 0;
  size_t begin = 0, end = 0;  // the trace's lines of the keys
};

// Types `measured` into `run`, whose trace has `begin` lines, and waits until `done` is true of
// the trace from there.
std::optional<TipFigures> MeasureTips(ProgramRun& run, const std::vector<Key>& measured,
                                      const std::function<bool(const Trace&, size_t)>& done) {
  TipFigures figures;
  figures.begin = run.Read().size();
  const pid_t pid = run.program().pid();
  std::string why;
  const auto clock = KeyDamageClock::Open(run.display(), run.window(), why);
  if (!clock) {
    Fail(why);
    return std::nullopt;
  }
  // The program's own thread over the measured keys, its idle apart.
  const auto idleBegan = std::chrono::steady_clock::now();
  const double idleMain = MainThreadCpuSeconds(pid);
  std::this_thread::sleep_for(kSettle);
  const double idleMainRate = (MainThreadCpuSeconds(pid) - idleMain) /
                              std::chrono::duration<double>(std::chrono::steady_clock::now() - idleBegan).count();
  const auto typingBegan = std::chrono::steady_clock::now();
  const double main = MainThreadCpuSeconds(pid);
  const auto damage = clock->Type(KeyNames(measured), kKeyDelayMs, why);
  if (!damage) {
    Fail(why);
    return std::nullopt;
  }
  const auto typed = run.Await([&](const Trace& trace) { return done(trace, figures.begin); });
  if (!typed) {
    Fail("the measured keys were not all taken");
    return std::nullopt;
  }
  const double typingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - typingBegan).count();
  figures.perTipMs = (MainThreadCpuSeconds(pid) - main - idleMainRate * typingSeconds) / (kMeasuredKeys / 2) * 1000;
  figures.end = typed->size();
  const std::vector<KeyFrame> frames = KeyFrames(*typed, figures.begin, figures.end);
  if (frames.size() != damage->size()) {
    Fail("the program took " + std::to_string(frames.size()) + " of " + std::to_string(damage->size()) + " keys");
    return std::nullopt;
  }
  // The trace's clock, in milliseconds.
  const auto milliseconds = [](std::chrono::steady_clock::time_point time) {
    return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
  };
  for (size_t key = 0; key < frames.size(); ++key) {
    const KeyDamageClock::Press& press = (*damage)[key];
    const double taken = static_cast<double>(frames[key].taken) / 1000;
    const std::optional<double> presented =
        frames[key].presented ? std::optional(static_cast<double>(*frames[key].presented) / 1000) : std::nullopt;
    if (presented) figures.latencies.push_back(*presented - taken);
    if (!press.damaged) continue;
    figures.damageLatencies.push_back(milliseconds(*press.damaged) - milliseconds(press.sent));
    if (!presented) continue;
    figures.sentToTaken.push_back(taken - milliseconds(press.sent));
    figures.presentedToDamage.push_back(milliseconds(*press.damaged) - *presented);
  }
  return figures;
}

// The median and 99th percentile of each run's key to frame latencies.
struct LatencySpread {
  std::vector<double> median, high;
  size_t keys = 0;  // the keys with a frame, fewest of the runs
  void Add(const std::vector<double>& latencies) {
    median.push_back(Quantile(latencies, 0.5)), high.push_back(Quantile(latencies, 0.99));
    keys = median.size() == 1 ? latencies.size() : std::min(keys, latencies.size());
  }
};

// "median game / floor (ratio) / 99th percentile game / floor (ratio)", medians of the runs.
std::string SpreadBesideFloor(const LatencySpread& game, const LatencySpread& floor) {
  const auto middle = [](const std::vector<double>& values) { return Quantile(values, 0.5); };
  return BesideFloor(middle(game.median), middle(floor.median), 3, "ms") + " / " +
         BesideFloor(middle(game.high), middle(floor.high), 3, "ms");
}

// Key to frame, processor time per tip and peak memory over a Maxi DoubleSided game at scale 2,
// beside the floor taking the same keys and presenting the same rectangles.
void MeasureMaxiGame(const std::string& command) {
  // A seed whose Maxi DoubleSided board the solver wins.
  std::vector<Key> winning;
  uint64_t seed = kFirstSeed;
  for (; seed <= kLastSeed && winning.empty(); ++seed) {
    const HeadlessEnd start = RunUntilKeysRunOut(seed, KeyBytes({keys::Function(kMaxiDoubleGame)}));
    winning = WinningKeys(start.game).value_or(std::vector<Key>{});
  }
  --seed;
  if (winning.empty() || winning.size() < static_cast<size_t>(kMeasuredKeys)) {
    Fail("no Maxi DoubleSided board won");
    return;
  }
  const std::vector<Key> measured(winning.begin(), winning.begin() + kMeasuredKeys);
  const std::vector<Key> rest(winning.begin() + kMeasuredKeys, winning.end());
  const size_t measuredBytes = KeyBytes(measured).size();
  TemporaryDirectory directory;
  const std::string rectsFile = directory.File("rects");
  LatencySpread traced, damaged, floorTraced, floorDamaged;
  LatencySpread toTaken, toDamage, floorToTaken, floorToDamage;
  std::vector<double> perTip, floorPerTip;
  std::optional<double> peak, openGl;
  const auto game = [&] {
    ProgramRun run;
    if (!run.Start({"--scale", std::to_string(kTipScale), "--seed", std::to_string(seed)}, kSpeaker)) return false;
    run.Press({keys::Function(kMaxiDoubleGame)}, kKeyDelayMs);
    const auto board = run.Await([](const Trace& trace) {
      const auto started = FindEvent(trace, "byte", 0, kMaxiDoubleScan);
      return started && FindEvent(trace, "block", *started);
    });
    if (!board) return Fail("the Maxi DoubleSided board was not built");
    const auto tips = MeasureTips(run, measured, [&](const Trace& trace, size_t begin) {
      size_t bytes = 0;
      for (size_t i = begin; i < trace.size(); ++i) {
        bytes += trace[i].what == "byte";
        if (bytes == measuredBytes) return FindEvent(trace, "block", i).has_value();
      }
      return false;
    });
    if (!tips) return false;
    traced.Add(tips->latencies), damaged.Add(tips->damageLatencies);
    toTaken.Add(tips->sentToTaken), toDamage.Add(tips->presentedToDamage);
    perTip.push_back(tips->perTipMs);
    if (!peak) {
      std::ofstream(rectsFile) << RectsOfKeys(run.Read(), tips->begin, tips->end);
      // Once: the rest of the game at once, the melody and back to the menu, for the memory.
      run.Press(rest, 0);
      const auto won = run.Await([](const Trace& trace) {
        const auto melody = FindEvent(trace, "tone", 0, 880);
        return melody && FindEvent(trace, "tone", *melody, 0) &&
               FindEvent(trace, "block", *FindEvent(trace, "tone", *melody, 0));
      });
      run.Press({keys::kReturn, keys::kReturn}, kKeyDelayMs);
      const auto menu = run.Await([](const Trace& trace) {
        const auto pause = FindEvent(trace, "wait", 0, 100);
        return pause && FindEvent(trace, "block", *pause);
      });
      if (!won || !menu) return Fail("the Maxi DoubleSided game did not end as planned");
      peak = PeakResidentMegabytes(run.program().pid());
      openGl = SoftwareOpenGlMegabytes(run.program().pid());
    }
    return run.Close() || Fail("the game did not close");
  };
  const auto floor = [&] {
    ProgramRun run;
    if (!run.Start({"--scale", std::to_string(kTipScale), "--rects", rectsFile}, {}, FloorProgram())) return false;
    const auto tips = MeasureTips(run, measured, [](const Trace& trace, size_t begin) {
      return CountReached(trace, begin, "keyup", kMeasuredKeys);
    });
    if (!tips) return false;
    floorTraced.Add(tips->latencies), floorDamaged.Add(tips->damageLatencies);
    floorToTaken.Add(tips->sentToTaken), floorToDamage.Add(tips->presentedToDamage);
    floorPerTip.push_back(tips->perTipMs);
    return run.Close() || Fail("the floor did not close");
  };
  if (!Alternate(game, floor)) return;
  const auto middle = [](const std::vector<double>& values) { return Quantile(values, 0.5); };
  const std::string played = "Maxi DoubleSided game won in " + std::to_string(winning.size()) + " keys (--seed " +
                           std::to_string(seed) + ")";
  const std::string runs = ", medians of " + std::to_string(kAlternatingRuns) + " alternating runs";
  const std::string keys = " over the first " + std::to_string(kMeasuredKeys) + " keys of a " + played + ", " +
                           std::to_string(kKeyDelayMs) + " ms apart, beside the floor presenting the same rectangles for the same keys" + runs;
  PrintRow({"key press to the frame at scale " + std::to_string(kTipScale) +
                " as the X server sees it (XTEST's press to the frame's last damage notify), median / 99th "
                "percentile" + keys + " (" + std::to_string(std::min(damaged.keys, floorDamaged.keys)) +
                " or more keys with a frame a run)",
            SpreadBesideFloor(damaged, floorDamaged), "<= 1.2× the floor", command});
  PrintRow({"key press to the frame that shows it at scale " + std::to_string(kTipScale) +
                ", inside the program: the key taken from SDL to the frame's present, from the trace, median / 99th "
                "percentile" + keys,
            SpreadBesideFloor(traced, floorTraced), "", command});
  // The frame's trace line follows the present's XSync: the damage notify is read about when
  // the present returns, so that part has no ratio worth the name.
  PrintRow({"key press to the frame at scale " + std::to_string(kTipScale) + " as the X server sees it, the parts "
                "beside the program's: the press sent to the program's taking it from SDL / the frame's present "
                "returned (after its XSync) to the damage notify read, medians over the same keys" + runs,
            BesideFloor(middle(toTaken.median), middle(floorToTaken.median), 3, "ms") + " / " +
                Fixed(middle(toDamage.median), 3) + " / " + Fixed(middle(floorToDamage.median), 3) + " ms",
            "", command});
  PrintRow({"the program's own processor time per tip at scale " + std::to_string(kTipScale) + " (an arrow and Return: the cursor moved, two "
                "cells drawn and presented), over the same keys, beside the floor" + runs,
            BesideFloor(middle(perTip), middle(floorPerTip), 3, "ms"), "<= 1.2× the floor", command});
  PrintRow({"peak resident memory over a whole " + played + ", back to the menu (of it Mesa's software OpenGL, "
                "libLLVM and swrast_dri, loaded by the renderer probe)",
            Fixed(*peak, 1) + " MB (" + Fixed(*openGl, 1) + " MB)", "< 40 MB", command});
}

// A game kept in the middle: its menu key and its first keys, from a run with --seed `seed`,
// as the program keeps it, to be written where the program looks for it.
std::string KeptRecord(uint64_t seed, const std::vector<Key>& played) {
  HeadlessBackend machine;
  machine.seed = seed;
  InstalledMachine installed(machine);
  for (uint8_t byte : KeyBytes(played)) machine.TypeKey(byte);
  GameState game;
  Session session(game);
  session.KeepGames(seed, false);
  RunPellarune(session);
  const auto kept = machine.keptStore.records.find("kept-game-seed-" + std::to_string(seed));
  return kept == machine.keptStore.records.end() ? "" : kept->second;
}

// The whole program started into a kept Maxi game of all its winning keys but the last: from the
// process's start to the game's first frame.
void MeasureResume(const std::string& command) {
  constexpr uint64_t kSeed = 1;
  constexpr int kMaxiGame = 3;
  const HeadlessEnd start = RunUntilKeysRunOut(kSeed, KeyBytes({keys::Function(kMaxiGame)}));
  std::vector<Key> winning = WinningKeys(start.game).value_or(std::vector<Key>{});
  if (winning.empty()) {
    Fail("no winning keys of the Maxi board");
    return;
  }
  winning.pop_back();
  const std::string record = KeptRecord(kSeed, Joined({keys::Function(kMaxiGame)}, winning));
  std::vector<double> milliseconds;
  for (int run = 0; run < kStartRuns; ++run) {
    ProgramRun program;
    std::filesystem::create_directories(program.File("state/pellarune"));
    std::ofstream(program.File("state/pellarune/kept-game-seed-" + std::to_string(kSeed))) << record;
    if (!program.Start({"--scale", "1", "--seed", std::to_string(kSeed)}, kSpeaker)) return;
    const Trace trace = program.Read();
    for (const TraceEvent& event : trace) {
      if (event.what == "frame" && event.values.at(1) == "graphics") {
        milliseconds.push_back(static_cast<double>(event.micros - program.startedMicros()) / 1000);
        break;
      }
    }
    program.Close();
  }
  PrintRow({"resume: process start to the first frame of a kept Maxi game of " + std::to_string(KeyBytes(winning).size() + 2) +
                " keys (--seed " + std::to_string(kSeed) + ", median, max of " + std::to_string(kStartRuns) + ")",
            Fixed(Quantile(milliseconds, 0.5), 1) + " ms, " + Fixed(Quantile(milliseconds, 1), 1) + " ms", "< 200 ms",
            command});
}

// The demo's pace as asked and as typed: a Mini game's winning key presses over the time from
// its menu key read to the melody.
void MeasureDemoPace(const std::string& command) {
  constexpr uint64_t kSeed = 1;
  const HeadlessEnd start = RunUntilKeysRunOut(kSeed, KeyBytes({keys::Function(kMiniGame)}));
  const size_t presses = WinningKeys(start.game).value_or(std::vector<Key>{}).size();
  std::string paces;
  for (const int speed : {1000, 300}) {
    ProgramRun run;
    if (!run.Start({"--scale", "1", "--seed", std::to_string(kSeed), "--demo", "--demo-speed", std::to_string(speed)},
                   kSpeaker)) {
      return;
    }
    run.Press({keys::Function(kMiniGame)}, kKeyDelayMs);
    const auto melody = run.Await([](const Trace& trace) { return FindEvent(trace, "tone", 0, 880).has_value(); });
    run.Close();
    if (!melody) {
      Fail("the demo did not win");
      return;
    }
    const int64_t began = (*melody)[*FindEvent(*melody, "byte", 0, kMiniScan)].micros;
    const int64_t ended = (*melody)[*FindEvent(*melody, "tone", 0, 880)].micros;
    const double seconds = static_cast<double>(ended - began) / 1e6;
    paces += (paces.empty() ? "" : ", ") + std::to_string(speed) + ": " + Fixed(static_cast<double>(presses) / seconds, 0);
  }
  PrintRow({"demo: key presses a second typed, as asked with --demo-speed (a Mini game of " + std::to_string(presses) +
                " presses, --seed " + std::to_string(kSeed) + ")",
            paces, "as asked", command});
}

// The demo's start: from a game's menu key read to the demo's first key due (its first wait),
// the board built and solved meanwhile; each game of the four chosen five times in one run, as
// the page's measurement chooses them, and given up with Esc.
void MeasureDemoStart(const std::string& command) {
  constexpr uint64_t kSeed = 5;
  constexpr int kGamesEach = 5;
  constexpr int64_t kPauseBeforeMenuMs = 100;
  constexpr int64_t kScanOfF1 = 59;
  const char* const kNames[] = {"Mini", "Maxi", "Mini DoubleSided", "Maxi DoubleSided"};
  ProgramRun run;
  if (!run.Start({"--scale", "1", "--seed", std::to_string(kSeed), "--demo"}, kSpeaker)) return;
  for (int game = kMiniGame; game <= kMaxiDoubleGame; ++game) {
    std::vector<double> starts;
    for (int played = 0; played < kGamesEach; ++played) {
      const size_t from = run.Read().size();
      run.Press({keys::Function(game)}, 0);
      const int64_t scan = kScanOfF1 + game - 1;
      const auto typing = run.Await([&](const Trace& trace) {
        const auto key = FindEvent(trace, "byte", from, scan);
        return key && FindEvent(trace, "wait", *key);
      });
      if (!typing) {
        Fail("the demo did not start typing");
        return;
      }
      const size_t key = *FindEvent(*typing, "byte", from, scan);
      starts.push_back(static_cast<double>((*typing)[*FindEvent(*typing, "wait", key)].micros - (*typing)[key].micros) / 1000);
      const size_t givenUp = typing->size();
      run.Press({keys::kEscape}, 0);
      if (!run.Await([&](const Trace& trace) {
            const auto pause = FindEvent(trace, "wait", givenUp, kPauseBeforeMenuMs);
            return pause && FindEvent(trace, "block", *pause);
          })) {
        Fail("the demo's game was not given up");
        return;
      }
    }
    PrintRow({std::string("demo: ") + kNames[game - kMiniGame] + " game chosen with --demo (F" + std::to_string(game) +
                  ") to the demo's first key, median / max of " + std::to_string(kGamesEach) + " games (--seed " +
                  std::to_string(kSeed) + "), native",
              Fixed(Quantile(starts, 0.5), 0) + " ms / " + Fixed(Quantile(starts, 1), 0) + " ms", "", command});
  }
  if (!run.Close()) Fail("the demo did not close");
}

}  // namespace

int main(int argc, char** argv) {
  return RunFigures(argc, argv,
                    {{"startup", MeasureStartUp},
                     {"menu-cpu", MeasureMenuCpu},
                     {"game-idle", MeasureGameIdle},
                     {"beeps", MeasureBeeps},
                     {"maxi-game", MeasureMaxiGame},
                     {"resume", MeasureResume},
                     {"demo-pace", MeasureDemoPace},
                     {"demo-start", MeasureDemoStart}});
}
