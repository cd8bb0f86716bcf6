// The real program under Xvfb, keeping a game in its state folder: left in the middle by a
// closed window, SIGTERM, SIGHUP, SIGINT or SIGKILL, then started again, it shows the game as it was, pixel for
// pixel, and the rest of the winning keys win it. Won games leave nothing, a game given up is
// taken back with u in the menu, --new
// discards, a second program at once keeps nothing and spoils nothing, and a record that is
// no file gets one line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/game_script.h"
#include "tests/sdl/trace_log.h"
#include "tests/sdl/x_display.h"
#include "tests/support/window_shows.h"

namespace {

constexpr auto kStartTimeout = 15s;
constexpr auto kTraceTimeout = 120s;
constexpr auto kExitTimeout = 10s;
constexpr uint64_t kSeed = 13;
constexpr int kMiniGame = 2, kQuit = 8;
constexpr int64_t kPauseBeforeMenuMs = 100;
const std::string kRecordName = "kept-game-seed-" + std::to_string(kSeed);

std::vector<Key> Slice(const std::vector<Key>& keys, size_t from, size_t to) {
  return std::vector<Key>(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.begin() + static_cast<std::ptrdiff_t>(to));
}

// The keys that win the first game of the run, a Mini game.
const std::vector<Key>& WinningMiniKeys() {
  static const std::vector<Key> keys = [] {
    const HeadlessEnd start = RunUntilKeysRunOut(kSeed, KeyBytes({keys::Function(kMiniGame)}));
    return WinningKeys(start.game).value_or(std::vector<Key>{});
  }();
  return keys;
}

// A run of the program with --seed kSeed on the test's state folder; each run has its own trace
// and standard error.
struct Started {
  std::optional<Child> child;
  std::string trace, errors;
  unsigned long window = 0;
};

class KeptGameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display_.Start()) << "Xvfb did not start";
    ASSERT_FALSE(WinningMiniKeys().empty());
  }

  Started Start(const std::vector<std::string>& arguments = {}) {
    Started run;
    const std::string number = std::to_string(runs_++);
    run.trace = directory_.File("trace-" + number);
    run.errors = directory_.File("stderr-" + number);
    Environment environment = DisplayEnvironment(display_.Name());
    environment.push_back({"PELLARUNE_TRACE", run.trace});
    environment.push_back({"XDG_STATE_HOME", directory_.path()});
    environment.push_back({"XDG_CONFIG_HOME", directory_.File("config")});  // and its settings
    std::vector<std::string> argv = {PELLARUNE_PROGRAM, "--scale", "1", "--seed", std::to_string(kSeed)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    run.child = Child::Start(argv, environment, "", run.errors);
    EXPECT_TRUE(run.child) << "cannot start " << PELLARUNE_PROGRAM;
    EXPECT_TRUE(WaitForTrace(run.trace, [](const Trace& t) { return FindEvent(t, "block").has_value(); }, kStartTimeout))
        << "the program never asked for a key";
    // With two programs on the display, each has its window.
    const auto window = RunForOutput(
        {"xdotool", "search", "--all", "--pid", std::to_string(run.child->pid()), "--name", "^Pellarune( |$)"},
        DisplayEnvironment(display_.Name()), kStartTimeout);
    if (window && !window->empty() && window->find('\n') == window->size() - 1) run.window = std::stoul(*window);
    EXPECT_NE(run.window, 0u) << "no window of the program";
    return run;
  }

  bool Press(const Started& run, const std::vector<Key>& presses) {
    return PressKeys(display_.Name(), run.window, KeyNames(presses), 0, kTraceTimeout);
  }

  // Waits until the program has read `count` bytes and then asked for the next key.
  bool ReadAll(const Started& run, size_t count) {
    return WaitForTrace(run.trace, [count](const Trace& t) {
             size_t read = 0;
             for (size_t at = 0; at < t.size(); ++at) {
               if (t[at].what == "byte" && ++read == count) return FindEvent(t, "block", at).has_value();
             }
             return false;
           }, kTraceTimeout).has_value();
  }

  testing::AssertionResult Shows(const Started& run, const std::vector<std::vector<uint32_t>>& frames) {
    return WindowShows(display_.Name(), run.window, frames);
  }

  std::vector<uint32_t> Captured(const Started& run) {
    const auto capture = CaptureWindow(display_.Name(), run.window);
    return capture ? capture->argb : std::vector<uint32_t>{};
  }

  std::string Record() const { return ReadWholeFile(directory_.File("pellarune/" + kRecordName)); }
  bool RecordKept() const { return std::filesystem::exists(directory_.File("pellarune/" + kRecordName)); }

  TemporaryDirectory directory_;
  VirtualDisplay display_;
  int runs_ = 0;
};

struct Ending {
  const char* name;
  std::function<void(Started&, const std::string& display)> end;
  std::optional<int> code;  // none: killed
};

const Ending kEndings[] = {
    {"WindowClosed",
     [](Started& run, const std::string& display) { ASSERT_TRUE(SendCloseRequest(display, run.window)); }, 0},
    {"Sigterm", [](Started& run, const std::string&) { kill(run.child->pid(), SIGTERM); }, 0},
    {"Sighup", [](Started& run, const std::string&) { kill(run.child->pid(), SIGHUP); }, 0},
    {"Sigint", [](Started& run, const std::string&) { kill(run.child->pid(), SIGINT); }, 0},
    {"Sigkill", [](Started& run, const std::string&) { kill(run.child->pid(), SIGKILL); }, std::nullopt},
};

class LeftInTheMiddle : public KeptGameWindow, public ::testing::WithParamInterface<Ending> {};

TEST_P(LeftInTheMiddle, TheNextStartShowsTheGameAsItWasAndItIsWonFromThere) {
  const std::vector<Key>& winning = WinningMiniKeys();
  const size_t half = winning.size() / 2;
  const std::vector<Key> first = Joined({keys::Function(kMiniGame)}, Slice(winning, 0, half));

  Started left = Start();
  ASSERT_TRUE(Press(left, first));
  ASSERT_TRUE(ReadAll(left, KeyBytes(first).size()));
  const std::vector<uint32_t> leftFrame = Captured(left);
  ASSERT_EQ(leftFrame.size(), static_cast<size_t>(640 * 480));
  const auto& ending = GetParam();
  ending.end(left, display_.Name());
  EXPECT_EQ(left.child->WaitExit(kExitTimeout), ending.code);
  ASSERT_TRUE(RecordKept());

  Started resumed = Start();
  EXPECT_TRUE(Shows(resumed, {leftFrame})) << "not the game as it was left";
  const Trace start = ReadTrace(resumed.trace);
  EXPECT_EQ(BytesRead(start), std::vector<uint8_t>{}) << "the kept keys came through the keyboard";
  // The window's first frame (blank, as it opens), then the game: nothing else was shown.
  std::vector<std::string> frames;
  for (const TraceEvent& event : start) {
    if (event.what == "frame") frames.push_back(event.values.at(1));
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"text", "graphics"}));
  EXPECT_EQ(ReadWholeFile(resumed.errors), "");

  std::vector<Key> rest = Slice(winning, half, winning.size());
  rest.push_back(keys::kReturn);
  rest.push_back(keys::kReturn);
  ASSERT_TRUE(Press(resumed, rest));
  const auto won = WaitForTrace(resumed.trace, [](const Trace& t) {
    const auto melody = FindEvent(t, "tone", 0, 880);
    const auto pause = melody ? FindEvent(t, "wait", *melody, kPauseBeforeMenuMs) : std::nullopt;
    return pause && FindEvent(t, "block", *pause);
  }, kTraceTimeout);
  ASSERT_TRUE(won) << "the game was not won from where it was left";
  EXPECT_EQ(BytesRead(*won), KeyBytes(rest));
  EXPECT_FALSE(RecordKept()) << "a won game is kept";
  ASSERT_TRUE(Press(resumed, {keys::Function(kQuit)}));
  EXPECT_EQ(resumed.child->WaitExit(kExitTimeout), 0);
}

INSTANTIATE_TEST_SUITE_P(Ending, LeftInTheMiddle, ::testing::ValuesIn(kEndings),
                         [](const auto& test) { return std::string(test.param.name); });

// The menu as the program starts with nothing kept, the cursor off and on.
std::vector<std::vector<uint32_t>> MenuFrame() { return RunUntilKeysRunOut(kSeed, {}).frames; }

TEST_F(KeptGameWindow, AGivenUpGameIsTakenBackWithUAndNewDiscardsAKeptOne) {
  Started givenUp = Start();
  const std::vector<Key> played = {keys::Function(kMiniGame), keys::kLeft, keys::kReturn};
  ASSERT_TRUE(Press(givenUp, Joined(played, {keys::kEscape})));
  ASSERT_TRUE(ReadAll(givenUp, 6));
  EXPECT_TRUE(Shows(givenUp, MenuFrame()));
  EXPECT_TRUE(RecordKept()) << "the game given up cannot be taken back";
  ASSERT_TRUE(Press(givenUp, {Key{"u", {'u', 0}, 1}}));
  EXPECT_TRUE(Shows(givenUp, RunUntilKeysRunOut(kSeed, KeyBytes(played)).frames)) << "not back as it was";
  ASSERT_TRUE(Press(givenUp, {keys::kEscape, keys::Function(kMiniGame), keys::kLeft}));
  ASSERT_TRUE(ReadAll(givenUp, 12));
  ASSERT_TRUE(SendCloseRequest(display_.Name(), givenUp.window));
  EXPECT_EQ(givenUp.child->WaitExit(kExitTimeout), 0);
  ASSERT_TRUE(RecordKept());
  // Only the owner may read the record and its folder.
  struct stat record {}, folder {};
  ASSERT_EQ(stat(directory_.File("pellarune/" + kRecordName).c_str(), &record), 0);
  ASSERT_EQ(stat(directory_.File("pellarune").c_str(), &folder), 0);
  EXPECT_EQ(record.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  Started anew = Start({"--new"});
  EXPECT_TRUE(Shows(anew, MenuFrame()));
  EXPECT_FALSE(RecordKept()) << "--new did not discard the kept game";
  ASSERT_TRUE(Press(anew, {keys::Function(kQuit)}));
  EXPECT_EQ(anew.child->WaitExit(kExitTimeout), 0);
}

TEST_F(KeptGameWindow, ASecondProgramAtOnceNeitherResumesNorSpoilsTheGame) {
  Started first = Start();
  const std::vector<Key> tips = Joined({keys::Function(kMiniGame)}, Slice(WinningMiniKeys(), 0, 40));
  ASSERT_TRUE(Press(first, tips));
  ASSERT_TRUE(ReadAll(first, KeyBytes(tips).size()));
  const std::vector<uint32_t> firstFrame = Captured(first);
  const std::string record = Record();

  Started second = Start();
  EXPECT_TRUE(Shows(second, MenuFrame())) << "the second program resumed the game";
  ASSERT_TRUE(Press(second, {keys::Function(kMiniGame), keys::kLeft, keys::kReturn}));
  ASSERT_TRUE(ReadAll(second, 5));
  ASSERT_TRUE(SendCloseRequest(display_.Name(), second.window));
  EXPECT_EQ(second.child->WaitExit(kExitTimeout), 0);
  const std::string error = ReadWholeFile(second.errors);
  EXPECT_EQ(error, "pellarune: games are not kept: another Pellarune running keeps its game in '" +
                       directory_.File("pellarune") + "'\n");
  EXPECT_EQ(Record(), record) << "the second program changed the record";

  ASSERT_TRUE(SendCloseRequest(display_.Name(), first.window));
  EXPECT_EQ(first.child->WaitExit(kExitTimeout), 0);
  Started again = Start();
  EXPECT_TRUE(Shows(again, {firstFrame})) << "the first program's game is not resumed";
  ASSERT_TRUE(SendCloseRequest(display_.Name(), again.window));
  EXPECT_EQ(again.child->WaitExit(kExitTimeout), 0);
}

// Where the state folder cannot be made, and where the record is not a file: one line each,
// and the program starts as it does with nothing kept.
TEST_F(KeptGameWindow, NoStateFolderAndARecordThatIsNoFileGetOneLine) {
  const std::string blocker = directory_.File("pellarune");
  ASSERT_TRUE(std::filesystem::create_directories(blocker + "/" + kRecordName));
  Started noFile = Start();
  EXPECT_TRUE(Shows(noFile, MenuFrame()));
  EXPECT_EQ(ReadWholeFile(noFile.errors), "pellarune: not resuming the kept game, which is not a regular file; it is set "
                                          "aside as '" + blocker + "/" + kRecordName + ".set-aside-1'\n");
  EXPECT_TRUE(std::filesystem::is_directory(blocker + "/" + kRecordName + ".set-aside-1"));
  ASSERT_TRUE(Press(noFile, {keys::Function(kQuit)}));
  EXPECT_EQ(noFile.child->WaitExit(kExitTimeout), 0);

  std::filesystem::remove_all(blocker);
  { std::ofstream(blocker) << "a file where the folder belongs"; }
  Started noFolder = Start();
  EXPECT_TRUE(Shows(noFolder, MenuFrame()));
  EXPECT_EQ(ReadWholeFile(noFolder.errors),
            "pellarune: games are not kept: cannot keep games in '" + blocker + "' (Not a directory)\n");
  ASSERT_TRUE(Press(noFolder, {keys::Function(kMiniGame), keys::kLeft, keys::kEscape, keys::Function(kQuit)}));
  EXPECT_EQ(noFolder.child->WaitExit(kExitTimeout), 0);
}

}  // namespace
