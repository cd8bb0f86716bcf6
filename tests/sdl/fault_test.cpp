// The real program under faults: the window closed in every state, no sound device, a
// thousand keys typed ahead, and bad command lines.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "rules/board.h"
#include "tests/support/game_script.h"
#include "tests/sdl/trace_log.h"
#include "tests/sdl/x_display.h"
#include "tests/support/window_shows.h"

namespace {

constexpr auto kStartTimeout = 15s;
constexpr auto kTraceTimeout = 60s;
constexpr auto kExitTimeout = 10s;
constexpr uint64_t kSeed = 11;
// As in the speaker test: the disk driver then takes the samples at about the pace of a device.
constexpr char kDiskDelayMs[] = "11";
constexpr int kMiniGame = 2, kMaxiGame = 3, kHelp = 1, kQuit = 8;  // their F keys
constexpr int64_t kF1Scan = 59, kLeftScan = 75, kReturnByte = 13;

using Frames = std::vector<std::vector<uint32_t>>;

// The keys that win the first game of the run, a Mini game, worked out headless.
const std::vector<Key>& WinningMiniKeys() {
  static const std::vector<Key> keys = [] {
    const HeadlessEnd start = RunUntilKeysRunOut(kSeed, KeyBytes({keys::Function(kMiniGame)}));
    return WinningKeys(start.game).value_or(std::vector<Key>{});
  }();
  return keys;
}

// The last event at or after `from` that is `what` with the first value `value`.
std::optional<size_t> LastEvent(const Trace& trace, const std::string& what, int64_t value, size_t from = 0) {
  std::optional<size_t> last;
  for (auto at = FindEvent(trace, what, from, value); at; at = FindEvent(trace, what, *at + 1, value)) last = at;
  return last;
}

// Has the game asked for a key, in vain, after the last event `what` with value `value`?
bool BlockedAfter(const Trace& trace, const std::string& what, int64_t value) {
  const auto last = LastEvent(trace, what, value);
  return last && FindEvent(trace, "block", *last + 1);
}

// The disk driver writes silence of its own while the device is still paused, before the
// speaker's first sample: the file runs that many samples ahead of the speaker's count. Found
// from the first tone, whose first sample sounds; 0 without a tone. None if the first tone is
// not in the file at all, or further off than a few buffers.
std::optional<size_t> DeviceLead(const Trace& trace, const std::vector<int16_t>& sound) {
  constexpr size_t kMostLeadSamples = 4 * 512;
  std::optional<size_t> tone;
  for (auto at = FindEvent(trace, "tone"); at && !tone; at = FindEvent(trace, "tone", *at + 1)) {
    if (trace[*at].Number(0) != 0 && trace[*at].Number(1) >= 0) tone = at;
  }
  if (!tone) return 0;
  const size_t stamp = static_cast<size_t>(trace[*tone].Number(1));
  const auto first = std::find_if(sound.begin(), sound.end(), [](int16_t s) { return s != 0; });
  const size_t sounding = static_cast<size_t>(first - sound.begin());
  if (first == sound.end() || sounding < stamp || sounding - stamp > kMostLeadSamples) return std::nullopt;
  return sounding - stamp;
}

class RealProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display_.Start()) << "Xvfb did not start";
  }

  // Starts the program with its trace on and the speaker on SDL's disk driver (`audio` may
  // change that), and waits until the menu asks for its first key.
  void Start(const Environment& audio = {}) {
    for (const std::string& path : {tracePath_, soundPath_, errorPath_}) std::filesystem::remove(path);
    Environment environment = DisplayEnvironment(display_.Name(), "disk");
    environment.push_back({"SDL_DISKAUDIOFILE", soundPath_});
    environment.push_back({"SDL_DISKAUDIODELAY", kDiskDelayMs});
    environment.push_back({"PELLARUNE_TRACE", tracePath_});
    environment.push_back({"XDG_STATE_HOME", directory_.File("state")});  // a game kept stays here
    environment.push_back({"XDG_CONFIG_HOME", directory_.File("config")});  // and its settings
    environment.insert(environment.end(), audio.begin(), audio.end());
    game_ = Child::Start({PELLARUNE_PROGRAM, "--scale", "1", "--seed", std::to_string(kSeed)}, environment, "",
                         errorPath_);
    ASSERT_TRUE(game_) << "cannot start " << PELLARUNE_PROGRAM;
    ASSERT_TRUE(Await([](const Trace& trace) { return FindEvent(trace, "block").has_value(); }));
    const auto window = FindWindow(display_.Name(), "Pellarune", kStartTimeout);
    ASSERT_TRUE(window) << "no window titled Pellarune appeared";
    window_ = *window;
  }

  std::optional<Trace> Await(const std::function<bool(const Trace&)>& found) {
    return WaitForTrace(tracePath_, found, kTraceTimeout);
  }

  bool Press(const std::vector<Key>& presses, int delayMs = 0) {
    return PressKeys(display_.Name(), window_, KeyNames(presses), delayMs);
  }

  testing::AssertionResult Shows(const Frames& frames) { return WindowShows(display_.Name(), window_, frames); }

  std::vector<int16_t> Sound() const {
    const std::string bytes = ReadWholeFile(soundPath_);
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
  }

  TemporaryDirectory directory_;
  const std::string tracePath_ = directory_.File("trace");
  const std::string soundPath_ = directory_.File("sound.raw");
  const std::string errorPath_ = directory_.File("stderr");
  VirtualDisplay display_;
  std::optional<Child> game_;
  unsigned long window_ = 0;
};

// ---- The window closed in every state ----------------------------------------------------------

struct CloseCase {
  const char* name;
  // Brings the started program into the state and pauses it there (SIGSTOP); false when the
  // moment went by, and the program is started again.
  std::function<bool(RealProgram&)> reach;
  // What the program was doing when it saw the close (the trace's word). A close seen only
  // after the state was left (the program looks at events only now and then while it draws)
  // missed the moment: the program is started again.
  const char* activity;
  bool sounding;  // a tone sounds up to the close
};

class ClosedWindow : public RealProgram, public ::testing::WithParamInterface<CloseCase> {
 public:
  Child& game() { return *game_; }
  std::optional<Trace> Wait(const std::function<bool(const Trace&)>& found) { return Await(found); }
  bool Type(const std::vector<Key>& presses) { return Press(presses); }
  Trace Now() const { return ReadTrace(tracePath_); }
};

bool PauseNow(RealProgram& test) { return static_cast<ClosedWindow&>(test).game().Pause(); }

// Types keys (worked out when the test runs), waits for the trace to show `found`, then
// pauses the program.
std::function<bool(RealProgram&)> TypeAndPause(std::function<std::vector<Key>()> presses,
                                               std::function<bool(const Trace&)> found) {
  return [=](RealProgram& base) {
    auto& test = static_cast<ClosedWindow&>(base);
    return test.Type(presses()) && test.Wait(found) && test.game().Pause();
  };
}

// The states after a win (Melody, TwoReturns) take the longest to reach: the search's keys
// that win the Mini board number some 3850, typed one by one, and the melody lasts 2.2 s.
// Only a won game reaches those states.
std::vector<Key> WinningMiniGame() { return Joined({keys::Function(kMiniGame)}, WinningMiniKeys()); }

bool InTheMelody(const Trace& trace) {
  const auto first = FindEvent(trace, "tone", 0, 880);
  return first && FindEvent(trace, "tone", *first, 1320) && !FindEvent(trace, "tone", *first, 0);
}

bool WaitingForTheSecondReturn(const Trace& trace) {
  const auto first = FindEvent(trace, "tone", 0, 880);
  const auto over = first ? FindEvent(trace, "tone", *first, 0) : std::nullopt;
  const auto line = over ? FindEvent(trace, "byte", *over, kReturnByte) : std::nullopt;
  return line && FindEvent(trace, "block", *line);
}

// In the pause before the menu returns: the wait has begun, the menu is not drawn yet.
bool PauseBeforeTheMenu(RealProgram& base) {
  auto& test = static_cast<ClosedWindow&>(base);
  const auto waiting = [](const Trace& trace) { return FindEvent(trace, "wait", 0, 100).has_value(); };
  if (!test.Type({keys::Function(kMiniGame), keys::kEscape}) || !test.Wait(waiting) || !test.game().Pause()) {
    return false;
  }
  const Trace trace = test.Now();
  const size_t wait = *FindEvent(trace, "wait", 0, 100);
  for (size_t i = wait + 1; i < trace.size(); ++i) {
    if (trace[i].what == "block" || (trace[i].what == "frame" && trace[i].values.at(0) == "full")) return false;
  }
  return true;
}

// The close while the board is being drawn is driven from inside the program's event path, in
// close_while_drawing_test.cpp: from outside, that moment cannot be met every time.
const CloseCase kCloseCases[] = {
    {"Menu", PauseNow, "key", false},
    {"Help", TypeAndPause([] { return std::vector<Key>{keys::Function(kHelp)}; },
                          [](const Trace& t) { return BlockedAfter(t, "byte", kF1Scan); }),
     "key", false},
    {"Play", TypeAndPause([] { return std::vector<Key>{keys::Function(kMiniGame), keys::kLeft}; },
                          [](const Trace& t) { return BlockedAfter(t, "byte", kLeftScan); }),
     "key", false},
    {"Melody", TypeAndPause(WinningMiniGame, InTheMelody), "wait", true},
    {"TwoReturns", TypeAndPause([] { return Joined(WinningMiniGame(), {keys::kReturn}); }, WaitingForTheSecondReturn),
     "key", false},
    {"PauseBeforeTheMenu", PauseBeforeTheMenu, "wait", false},
};

void PrintTo(const CloseCase& state, std::ostream* out) { *out << state.name; }

TEST_P(ClosedWindow, EndsTheProgramAtOnceWithCode0AndTheSpeakerSilent) {
  const CloseCase& state = GetParam();
  ASSERT_FALSE(WinningMiniKeys().empty()) << "no winning keys for the Mini board of seed " << kSeed;
  constexpr int kAttempts = 20;
  Trace trace;
  std::optional<size_t> close;
  int attempt = 0;
  for (; attempt < kAttempts; ++attempt) {
    ASSERT_NO_FATAL_FAILURE(Start());
    if (!state.reach(*this)) continue;
    // The close request comes while the program is paused in the state; it sees it on going on.
    ASSERT_TRUE(SendCloseRequest(display_.Name(), window_));
    const auto resumed = std::chrono::steady_clock::now();
    game_->Resume();
    // At once on an idle machine (the time is the test's close_to_exit_ms); the wait is as long
    // as any exit's, so that a busy machine does not fail it.
    ASSERT_EQ(game_->WaitExit(kExitTimeout), 0) << "not ended with code 0";
    RecordProperty("close_to_exit_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            std::chrono::steady_clock::now() - resumed)
                                                            .count()));
    trace = ReadTrace(tracePath_);
    close = FindEvent(trace, "close");
    ASSERT_TRUE(close) << "the trace shows no close";
    if (trace[*close].values.at(0) == state.activity) break;
  }
  ASSERT_LT(attempt, kAttempts) << "the close was never seen in the state";
  RecordProperty("attempts", attempt + 1);
  // Whatever the device rendered after the close is silence, and the process, device and all,
  // is gone. Where a tone sounded, it sounded up to the close.
  const std::vector<int16_t> sound = Sound();
  const auto lead = DeviceLead(trace, sound);
  ASSERT_TRUE(lead) << "the first tone is not where the trace stamped it";
  RecordProperty("device_lead_samples", static_cast<int>(*lead));
  const size_t silentFrom = static_cast<size_t>(trace[*close].Number(1)) + *lead;
  ASSERT_LE(silentFrom, sound.size() + 1024) << "the device rendered more than it wrote";
  for (size_t i = silentFrom; i < sound.size(); ++i) ASSERT_EQ(sound[i], 0) << "sounding at sample " << i;
  if (state.sounding) {
    const auto speaker = FindEvent(trace, "speaker");
    ASSERT_TRUE(speaker);
    // The device may render a buffer or two between the silencing and the close's record.
    constexpr size_t kBuffersAfter = 3;
    const size_t recent = kBuffersAfter * static_cast<size_t>(trace[*speaker].Number(1));
    ASSERT_GE(silentFrom, recent);
    const auto end = sound.begin() + static_cast<std::ptrdiff_t>(std::min(silentFrom, sound.size()));
    EXPECT_TRUE(std::any_of(end - static_cast<std::ptrdiff_t>(recent), end, [](int16_t s) { return s != 0; }))
        << "the melody was not sounding when the window closed: silent from " << silentFrom << " of "
        << sound.size() << " samples, the last sounding one "
        << std::distance(std::find_if(sound.rbegin(), sound.rend(), [](int16_t s) { return s != 0; }), sound.rend()) - 1;
    constexpr size_t kMelodySamples = 2200 * 48;
    EXPECT_LT(std::count_if(sound.begin(), sound.end(), [](int16_t s) { return s != 0; }), kMelodySamples);
  }
}

INSTANTIATE_TEST_SUITE_P(InEveryState, ClosedWindow, ::testing::ValuesIn(kCloseCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- No sound device ---------------------------------------------------------------------------

struct SilentCase {
  const char* name;
  Environment audio;
};

class SilentProgram : public RealProgram {
 protected:
  // Plays `play`, then Esc and F8, on the started program that cannot sound: the window shows
  // what the headless machine draws, every key is read, the program ends with code 0, and
  // standard error holds the one line that says why the game is silent.
  void ExpectASilentGame(const std::vector<Key>& play) {
    constexpr int kKeyDelayMs = 30;
    ASSERT_TRUE(Press(play, kKeyDelayMs));
    EXPECT_TRUE(Shows(RunUntilKeysRunOut(kSeed, KeyBytes(play)).frames)) << "the game after the keys";
    ASSERT_TRUE(Press({keys::kEscape, keys::Function(kQuit)}, kKeyDelayMs));
    EXPECT_EQ(game_->WaitExit(kExitTimeout), 0);
    EXPECT_EQ(BytesRead(ReadTrace(tracePath_)), KeyBytes(Joined(play, {keys::kEscape, keys::Function(kQuit)})));
    const std::string error = ReadWholeFile(errorPath_);
    EXPECT_TRUE(error.starts_with("pellarune: no sound: ")) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_TRUE(error.ends_with("\n")) << error;
  }
};

class NoSoundDevice : public SilentProgram, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(NoSoundDevice, OneLineOnStandardErrorAndAWholeGamePlaysSilently) {
  // A refused Up (a beep that cannot sound), a stone tipped, Esc, then F8.
  const std::vector<Key> play = {keys::Function(kMiniGame), keys::kUp, keys::kLeft, keys::kReturn};
  ASSERT_EQ(RunUntilKeysRunOut(kSeed, KeyBytes(play)).tones.size(), 1u);  // the beep
  ASSERT_NO_FATAL_FAILURE(Start(GetParam().audio));
  ASSERT_NO_FATAL_FAILURE(ExpectASilentGame(play));
  const Trace trace = ReadTrace(tracePath_);
  EXPECT_TRUE(FindEvent(trace, "wait", 0, 25)) << "the beep's time passed";
  EXPECT_FALSE(FindEvent(trace, "speaker")) << "a device was opened";
}

const SilentCase kSilentCases[] = {
    {"UnknownDriver", {{"SDL_AUDIODRIVER", "pellarune-no-such-driver"}}},
    {"DiskFileNotWritable", {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", "/nonexistent/pellarune.raw"}}},
};
void PrintTo(const SilentCase& state, std::ostream* out) { *out << state.name; }

INSTANTIATE_TEST_SUITE_P(Missing, NoSoundDevice, ::testing::ValuesIn(kSilentCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SilentProgram, ASpeakerThatCannotWakeGivesOneLineAndTheGamePlaysOnSilently) {
  // The disk driver's file lies in a folder that is gone by the time the device, asleep after a
  // second of silence, is opened again for a refused key's beep. Two refused Ups, a stone
  // tipped, Esc, then F8.
  const std::string folder = directory_.File("gone");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::vector<Key> play = {keys::Function(kMiniGame), keys::kUp, keys::kUp, keys::kLeft, keys::kReturn};
  ASSERT_EQ(RunUntilKeysRunOut(kSeed, KeyBytes(play)).tones.size(), 2u);  // the beeps
  ASSERT_NO_FATAL_FAILURE(Start({{"SDL_DISKAUDIOFILE", folder + "/sound.raw"}}));
  ASSERT_TRUE(Await([](const Trace& trace) { return FindEvent(trace, "asleep").has_value(); }));
  std::filesystem::remove_all(folder);
  ASSERT_NO_FATAL_FAILURE(ExpectASilentGame(play));
  const Trace trace = ReadTrace(tracePath_);
  const size_t asleep = *FindEvent(trace, "asleep");
  EXPECT_FALSE(FindEvent(trace, "speaker", asleep)) << "a device was opened again";
  const auto firstBeep = FindEvent(trace, "wait", asleep, 25);
  ASSERT_TRUE(firstBeep);
  EXPECT_TRUE(FindEvent(trace, "wait", *firstBeep + 1, 25)) << "both beeps' time passed";
}

// ---- Keys typed far ahead ----------------------------------------------------------------------

TEST_F(RealProgram, KeysTypedAheadDuringTheMelodyAreAllReadInOrder) {
  // The Mini game is won; from its melody on come 1000 keys without a pause: the two Returns,
  // F3 for a Maxi game, 498 tips in it and a last cursor move. The trace holds every byte the
  // game read, and the window ends on the board the headless machine draws for the same keys.
  //
  // What it protects: keys typed while the game waits (the melody's notes) are all kept and
  // come out in order after it, through the two Returns, the switch to the graphics screen, the
  // drawing of a new board and the tips on it. No queue's limit is near, nor need be: the
  // backend takes SDL's events into its own key queue at every wait, key read and overdue
  // frame, so SDL's event queue (65535 events) holds a few at a time; the key queue's 65536
  // bytes take some 30000 keys, ten times what xdotool types during the 2.2 s melody (about
  // 1500 keys a second). A thousand keys pile up ahead of the game as ten thousand did.
  // Most of the time goes into winning the Mini game first: some 3850 keys typed one by one.
  constexpr size_t kBurst = 1000;
  constexpr int kTips = 499;
  constexpr uint32_t kWalkSeed = 5;
  ASSERT_FALSE(WinningMiniKeys().empty());
  const std::vector<Key> won = Joined({keys::Function(kMiniGame)}, WinningMiniKeys());
  std::vector<Key> burst = {keys::kReturn, keys::kReturn, keys::Function(kMaxiGame)};
  const HeadlessEnd maxi = RunUntilKeysRunOut(kSeed, KeyBytes(Joined(won, burst)));
  std::vector<Key> tips = RandomTips(maxi.game, kTips, kWalkSeed);
  tips.pop_back();  // the last tip's Return
  burst = Joined(burst, tips);
  ASSERT_EQ(burst.size(), kBurst);
  const std::vector<uint8_t> typed = KeyBytes(Joined(won, burst));
  const HeadlessEnd expected = RunUntilKeysRunOut(kSeed, typed);
  ASSERT_EQ(expected.keysRead, typed.size());
  ASSERT_EQ(expected.tones.size(), 5u);  // the melody, and not one refused key

  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_TRUE(Press(won));
  ASSERT_TRUE(Await([](const Trace& trace) { return FindEvent(trace, "tone", 0, 880).has_value(); }));
  ASSERT_TRUE(Press(burst));
  const auto trace = Await([&](const Trace& t) { return BytesRead(t).size() >= typed.size() && FindEvent(t, "block", 1); });
  ASSERT_TRUE(trace) << "the game did not read all the keys";
  EXPECT_EQ(BytesRead(*trace), typed);

  // The burst began while the melody sounded, and it came faster than the game read it.
  const size_t melody = *FindEvent(*trace, "tone", 0, 880);
  const size_t melodyOver = FindEvent(*trace, "tone", melody, 0).value_or(trace->size());
  int during = 0, waiting = 0, mostWaiting = 0;
  for (size_t i = melody; i < trace->size(); ++i) {
    const std::string& what = (*trace)[i].what;
    if (what == "keydown") {
      during += i < melodyOver;
      ++waiting;
    } else if (what == "byte" && i > melodyOver) {
      waiting -= (*trace)[i].Number(0) != 0;  // one byte a key, the 0 before a scan code apart
    }
    mostWaiting = std::max(mostWaiting, waiting);
  }
  EXPECT_GT(during, 0) << "no key came during the melody";
  EXPECT_GT(mostWaiting, 1) << "the keys never piled up ahead of the game";
  RecordProperty("keys_during_melody", during);
  RecordProperty("most_keys_waiting", mostWaiting);
  EXPECT_TRUE(Shows(expected.frames)) << "the Maxi board after the keys";
  ASSERT_TRUE(SendCloseRequest(display_.Name(), window_));
  EXPECT_EQ(game_->WaitExit(kExitTimeout), 0);
}

// ---- Output that would stop the program ------------------------------------------------------

// Standard error a pipe whose reader has gone (the "no sound" line would raise SIGPIPE), and a
// trace file that is a FIFO nobody reads (opening it would wait): the program starts, says what
// it can, plays a game to the menu and ends with code 0 on F8.
TEST(HostileOutput, AClosedPipeAndAFifoTraceDoNotStopTheProgram) {
  if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  for (const bool brokenPipe : {true, false}) {
    SCOPED_TRACE(brokenPipe ? "standard error a broken pipe" : "the trace a FIFO");
    TemporaryDirectory directory;
    const std::string fifo = directory.File("fifo"), status = directory.File("status");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Environment environment = DisplayEnvironment(display.Name(), "pellarune-no-such-driver");
    environment.push_back({"XDG_STATE_HOME", directory.File("state")});
    environment.push_back({"XDG_CONFIG_HOME", directory.File("config")});  // and its settings
    if (!brokenPipe) environment.push_back({"PELLARUNE_TRACE", fifo});
    // The shell writes the program's exit code once it ends; `true` has gone long before.
    const std::string run = brokenPipe ? "{ \"$0\" --scale 1; echo $? > \"$1\"; } 2>&1 | true"
                                       : "\"$0\" --scale 1 2> \"$1.err\"; echo $? > \"$1\"";
    auto shell = Child::Start({"sh", "-c", run, PELLARUNE_PROGRAM, status}, environment);
    ASSERT_TRUE(shell);
    const auto window = FindWindow(display.Name(), "Pellarune", kStartTimeout);
    ASSERT_TRUE(window) << "the program did not start";
    ASSERT_TRUE(PressKeys(display.Name(), *window, {"F2", "Left", "Return", "Escape", "F8"}, 50));
    EXPECT_EQ(shell->WaitExit(kExitTimeout), 0);
    EXPECT_EQ(ReadWholeFile(status), "0\n");
    if (!brokenPipe) {
      const std::string error = ReadWholeFile(status + ".err");
      const std::string refused =
          "pellarune: no trace is written to PELLARUNE_TRACE's '" + fifo + "': it is not a regular file\n";
      EXPECT_TRUE(error.starts_with(refused)) << error;
      EXPECT_TRUE(error.substr(refused.size()).starts_with("pellarune: no sound: ")) << error;
      EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << error;
    }
  }
}

// Started with standard output and error closed, the program has /dev/null on them, and no file
// of its own: the game it keeps is a record, not messages.
TEST(HostileOutput, ClosedStandardStreamsAreNullAndTheKeptGameIsWhole) {
  if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  VirtualDisplay display;
  ASSERT_TRUE(display.Start());
  TemporaryDirectory directory;
  Environment environment = DisplayEnvironment(display.Name(), "pellarune-no-such-driver");
  environment.push_back({"XDG_STATE_HOME", directory.path()});
  environment.push_back({"XDG_CONFIG_HOME", directory.File("config")});  // and its settings
  environment.push_back({"PELLARUNE_TRACE", directory.File("trace")});
  auto game = Child::Start({"sh", "-c", "exec \"$0\" --scale 1 --seed 11 >&- 2>&-", PELLARUNE_PROGRAM}, environment);
  ASSERT_TRUE(game);
  const auto window = FindWindow(display.Name(), "Pellarune", kStartTimeout);
  ASSERT_TRUE(window) << "the program did not start";
  for (const int fd : {1, 2}) {
    char target[256] = {};
    const std::string link = "/proc/" + std::to_string(game->pid()) + "/fd/" + std::to_string(fd);
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0) << "descriptor " << fd << " is closed";
    EXPECT_STREQ(target, "/dev/null") << "descriptor " << fd;
  }
  ASSERT_TRUE(PressKeys(display.Name(), *window, {"F2", "Left", "Return"}, 50));
  ASSERT_TRUE(WaitForTrace(directory.File("trace"), [](const Trace& trace) {
    size_t bytes = 0;
    for (size_t at = 0; at < trace.size(); ++at) {
      if (trace[at].what == "byte" && ++bytes == 5) return FindEvent(trace, "block", at).has_value();
    }
    return false;
  }, kTraceTimeout));
  ASSERT_TRUE(SendCloseRequest(display.Name(), *window));
  EXPECT_EQ(game->WaitExit(kExitTimeout), 0);
  const std::string record = ReadWholeFile(directory.File("pellarune/kept-game-seed-11"));
  EXPECT_TRUE(record.starts_with("pellarune kept game, record 2\n")) << record;
  EXPECT_EQ(record.find("pellarune:"), std::string::npos) << "a message went into the record: " << record;
  EXPECT_EQ(ReadWholeFile(directory.File("pellarune/kept-game-seed-11.lock")), "") << "a message went into the lock";
}

// --help and --version into a full device: the exit code says they were not written, and
// nothing else is.
TEST(HostileOutput, HelpAndVersionIntoAFullDeviceExitNonZeroAndSayNothingElse) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    TemporaryDirectory directory;
    auto program = Child::Start({PELLARUNE_PROGRAM, option}, {}, "/dev/full", directory.File("stderr"));
    ASSERT_TRUE(program);
    EXPECT_EQ(program->WaitExit(kExitTimeout), 1);
    EXPECT_EQ(ReadWholeFile(directory.File("stderr")), "");
  }
}

// ---- Bad command lines -------------------------------------------------------------------------

TEST(BadCommandLine, GivesTheUsageLineAndExitCode2) {
  const std::vector<std::vector<std::string>> kBad = {
      {"--scale", "0"}, {"--scale", "99"}, {"--seed", "-1"}, {"--seed", "99999999999999999999"},
      {"--seed", "x"},  {"--scale"},       {"--colour"},     {"-x"},
  };
  for (const auto& arguments : kBad) {
    std::string shown;
    for (const std::string& argument : arguments) shown += " " + argument;
    SCOPED_TRACE(shown);
    TemporaryDirectory directory;
    std::vector<std::string> argv = {PELLARUNE_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto program = Child::Start(argv, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
                                directory.File("stdout"), directory.File("stderr"));
    ASSERT_TRUE(program);
    EXPECT_EQ(program->WaitExit(kExitTimeout), 2);
    const std::string error = ReadWholeFile(directory.File("stderr"));
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_TRUE(error.starts_with("pellarune: ")) << error;
    EXPECT_NE(error.find("usage: pellarune [--scale N]"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(directory.File("stdout")), "");
  }
}

}  // namespace
