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

#include "bench/measure_common.h"
#include "platform/hosts/sdl/sdl_backend.h"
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

void MeasureMenuCpu(const std::string& command) {
  for (const bool mute : {false, true}) {
    ProgramRun run;
    if (!run.Start(mute ? std::vector<std::string>{"--scale", "1", "--mute"} : std::vector<std::string>{"--scale", "1"},
                       kSpeaker)) {
      return;
    }
    std::this_thread::sleep_for(kSettle);
    const double percent = IdlePercent(run.program().pid(), kIdleSpan);
    run.Close();
    PrintRow({std::string("CPU while the menu waits 10 s, ") + (mute ? "--mute" : "speaker open (disk driver)"),
              Fixed(percent, 3) + " % of one core", "< 0.1 %", command});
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
  if (!StartMiniGame(run)) return;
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

// Refused keys, each a 25 ms beep, and beside them ignored keys: the processor time they cost
// beyond idle, and how late the program woke from the beeps' waits.
void MeasureBeeps(const std::string& command) {
  ProgramRun run;
  if (!StartMiniGame(run)) return;
  const pid_t pid = run.program().pid();
  std::this_thread::sleep_for(kSettle);
  const auto idleBegan = std::chrono::steady_clock::now();
  const double idleProcess = ProcessCpuSeconds(pid), idleMain = MainThreadCpuSeconds(pid);
  std::this_thread::sleep_for(kIdleSpan);
  const double idleSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - idleBegan).count();
  const CpuBeyondIdle idleRate{(MainThreadCpuSeconds(pid) - idleMain) / idleSeconds,
                               (ProcessCpuSeconds(pid) - idleProcess) / idleSeconds};

  // A key the play loop ignores: what taking a key from the window costs.
  constexpr Key kIgnored{"x", {'x', 0}, 1};
  const auto ignored = CpuOf(run, std::vector<Key>(kBeeps, kIgnored), kBeepSpacingMs,
                             [](const Trace& trace, size_t from) {
                               int read = 0;
                               for (size_t i = from; i < trace.size(); ++i) read += trace[i].what == "byte";
                               return read >= kBeeps;
                             },
                             idleRate);
  // At the Mini start cell, Up is refused.
  const size_t beepsFrom = run.Read().size();
  const auto refused = CpuOf(run, std::vector<Key>(kBeeps, keys::kUp), kBeepSpacingMs,
                             [](const Trace& trace, size_t from) {
                               int ends = 0;
                               for (size_t i = from; i < trace.size(); ++i) {
                                 ends += trace[i].what == "tone" && trace[i].Number(0) == 0;
                               }
                               return ends >= kBeeps;
                             },
                             idleRate);
  const Trace trace = run.Read();
  run.Close();
  if (!ignored || !refused) {
    std::fprintf(stderr, "measure: the keys were not all read\n");
    return;
  }
  const auto perKey = [](const CpuBeyondIdle& cpu) {
    return Fixed(cpu.main / kBeeps * 1000, 3) + " ms / " + Fixed(cpu.process / kBeeps * 1000, 3) + " ms";
  };
  const std::string keys = std::to_string(kBeeps) + " keys " + std::to_string(kBeepSpacingMs) + " ms apart";
  PrintRow({"processor time per refused key (a 25 ms beep) beyond idle, " + keys +
                ": the program's thread / the whole process (with SDL's audio thread, awake while the beeps sound)",
            perKey(*refused), "< 0.1 ms (the program's thread)", command});
  PrintRow({"beside it, per key the play loop ignores (x), " + keys + ": the program's thread / the whole process",
            perKey(*ignored), "", command});
  std::vector<double> lateness;
  for (size_t i = beepsFrom; i < trace.size(); ++i) {
    if (trace[i].what == "woke") lateness.push_back(static_cast<double>(trace[i].Number(0)) / 1000);
  }
  if (lateness.empty()) return;  // a program whose trace does not say
  PrintRow({"wait wake-up lateness, median / 99th percentile over the " + std::to_string(lateness.size()) +
                " beeps' waits",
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

// From each key press to the last frame before the game asked for the next key, for keys that
// came alone (no other key between), from trace line `from` to `end`.
std::vector<double> KeyToFrameMilliseconds(const Trace& trace, size_t from, size_t end) {
  std::vector<double> latencies;
  for (size_t i = from; i < end; ++i) {
    if (trace[i].what != "keydown") continue;
    std::optional<int64_t> frame;
    for (size_t j = i + 1; j < trace.size(); ++j) {
      if (trace[j].what == "keydown") break;
      if (trace[j].what == "frame") frame = trace[j].micros;
      if (trace[j].what == "block") {
        if (frame) latencies.push_back(static_cast<double>(*frame - trace[i].micros) / 1000);
        break;
      }
    }
  }
  return latencies;
}

// Presenting in a window of this process on a display of its own, through the window the
// program uses: a 1 x 1 rectangle (the floor under key to frame: little more than a round trip
// to the X server) and, beside it, a whole frame. Milliseconds of each present, `kPresents`
// of each, as far apart as the measured keys.
struct PresentTimes {
  std::vector<double> rectangle, whole;
};
std::optional<PresentTimes> MeasurePresents() {
  constexpr int kPresents = 400;
  VirtualDisplay display;
  if (!VirtualDisplay::Installed() || !display.Start()) return std::nullopt;
  UseDisplayHere(display.Name());
  SdlVideo video;
  SdlWindow window;
  std::string error;
  if (!video.Start(error) || !window.Open(1, false, error)) {
    std::fprintf(stderr, "measure: no window: %s\n", error.c_str());
    return std::nullopt;
  }
  std::vector<uint32_t> frame(kFramePixels, kVgaPalette[0]);
  window.Show(frame.data());
  PresentTimes times;
  const FrameRect pixel{kFrameWidth / 2, kFrameHeight / 2, 1, 1};
  for (int i = 0; i < kPresents; ++i) {
    for (const bool whole : {false, true}) {
      frame[FrameIndex(pixel.x, pixel.y)] = kVgaPalette[i % 2 ? 15 : 0];
      const int64_t began = MonotonicMicros();
      if (whole) {
        window.Show(frame.data());
      } else {
        window.ShowRects(frame.data(), std::span(&pixel, 1));
      }
      (whole ? times.whole : times.rectangle).push_back(static_cast<double>(MonotonicMicros() - began) / 1000);
      std::this_thread::sleep_for(std::chrono::milliseconds(kKeyDelayMs));
    }
  }
  return times;
}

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
    std::fprintf(stderr, "measure: no Maxi DoubleSided board won\n");
    return;
  }
  ProgramRun run;
  if (!run.Start({"--scale", "1", "--seed", std::to_string(seed)}, kSpeaker)) return;
  const std::vector<Key> measured(winning.begin(), winning.begin() + kMeasuredKeys);
  const std::vector<Key> rest(winning.begin() + kMeasuredKeys, winning.end());
  run.Press({keys::Function(kMaxiDoubleGame)}, kKeyDelayMs);
  const auto board = run.Await([](const Trace& trace) {
    const auto started = FindEvent(trace, "byte", 0, kMaxiDoubleScan);
    return started && FindEvent(trace, "block", *started);
  });
  if (!board) return;
  const size_t begin = board->size();
  // The program's own thread over the measured keys (its idle on the graphics screen apart):
  // the processor time of a tip, an arrow and Return.
  const pid_t pid = run.program().pid();
  const auto idleBegan = std::chrono::steady_clock::now();
  const double idleMain = MainThreadCpuSeconds(pid);
  std::this_thread::sleep_for(kSettle);
  const double idleMainRate = (MainThreadCpuSeconds(pid) - idleMain) /
                              std::chrono::duration<double>(std::chrono::steady_clock::now() - idleBegan).count();
  const auto typingBegan = std::chrono::steady_clock::now();
  const double main = MainThreadCpuSeconds(pid);
  run.Press(measured, kKeyDelayMs);
  const size_t measuredBytes = KeyBytes(measured).size();
  const auto typed = run.Await([&](const Trace& trace) {
    size_t bytes = 0;
    for (size_t i = begin; i < trace.size(); ++i) {
      bytes += trace[i].what == "byte";
      if (bytes == measuredBytes) return FindEvent(trace, "block", i).has_value();
    }
    return false;
  });
  const double typingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - typingBegan).count();
  const double perTipMs = (MainThreadCpuSeconds(pid) - main - idleMainRate * typingSeconds) / (kMeasuredKeys / 2) * 1000;
  run.Press(rest, 0);
  const auto won = run.Await([](const Trace& trace) {
    const auto melody = FindEvent(trace, "tone", 0, 880);
    return melody && FindEvent(trace, "tone", *melody, 0) && FindEvent(trace, "block", *FindEvent(trace, "tone", *melody, 0));
  });
  run.Press({keys::kReturn, keys::kReturn}, kKeyDelayMs);
  // Back in the menu, waiting for a key.
  const auto menu = run.Await([](const Trace& trace) {
    const auto pause = FindEvent(trace, "wait", 0, 100);
    return pause && FindEvent(trace, "block", *pause);
  });
  const double peak = PeakResidentMegabytes(run.program().pid());
  const double openGl = SoftwareOpenGlMegabytes(run.program().pid());
  run.Close();
  if (!won || !menu) {
    std::fprintf(stderr, "measure: the Maxi DoubleSided game did not end as planned\n");
    return;
  }
  // The keys typed one at a time; the rest of the game came at once.
  const std::vector<double> latencies = KeyToFrameMilliseconds(run.Read(), begin, typed ? typed->size() : begin);
  const std::string game = "Maxi DoubleSided game won in " + std::to_string(winning.size()) + " keys (--seed " +
                           std::to_string(seed) + ")";
  PrintRow({"key press to the frame that shows it, median / 99th percentile over " + std::to_string(latencies.size()) +
                " keys of a " + game,
            Fixed(Quantile(latencies, 0.5), 2) + " ms / " + Fixed(Quantile(latencies, 0.99), 2) + " ms",
            "within 0.3 ms of the floor below", command});
  if (const auto presents = MeasurePresents()) {
    PrintRow({"the floor beside it: a 1 x 1 rectangle presented in the window, median / 99th percentile over " +
                  std::to_string(presents->rectangle.size()) + " (and a whole frame)",
              Fixed(Quantile(presents->rectangle, 0.5), 2) + " ms / " + Fixed(Quantile(presents->rectangle, 0.99), 2) +
                  " ms (" + Fixed(Quantile(presents->whole, 0.5), 2) + " ms / " +
                  Fixed(Quantile(presents->whole, 0.99), 2) + " ms)",
              "", command});
  }
  if (typed) {
    PrintRow({"the program's own processor time per tip (an arrow and Return, " + std::to_string(kKeyDelayMs) + " ms apart: the cursor moved, two "
                  "cells drawn and presented), over the same keys",
              Fixed(perTipMs, 3) + " ms", "< 0.2 ms", command});
  }
  PrintRow({"peak resident memory over a whole " + game + ", back to the menu (of it Mesa's software OpenGL, "
                "libLLVM and swrast_dri, loaded by the renderer probe)",
            Fixed(peak, 1) + " MB (" + Fixed(openGl, 1) + " MB)", "< 40 MB", command});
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
  if (winning.empty()) return;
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
    if (!melody) return;
    const int64_t began = (*melody)[*FindEvent(*melody, "byte", 0, kMiniScan)].micros;
    const int64_t ended = (*melody)[*FindEvent(*melody, "tone", 0, 880)].micros;
    const double seconds = static_cast<double>(ended - began) / 1e6;
    paces += (paces.empty() ? "" : ", ") + std::to_string(speed) + ": " + Fixed(static_cast<double>(presses) / seconds, 0);
  }
  PrintRow({"demo: key presses a second typed, as asked with --demo-speed (a Mini game of " + std::to_string(presses) +
                " presses, --seed " + std::to_string(kSeed) + ")",
            paces, "as asked", command});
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
                     {"demo-pace", MeasureDemoPace}});
}
