// The real program in its window under Xvfb, won through the keyboard: the solver's keys for a
// whole game of each of F2 to F5, each game in a program of its own so that they run side by
// side, and a game the program plays itself with --demo. Each ends with the melody and the menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/game_script.h"
#include "tests/sdl/trace_log.h"
#include "tests/sdl/x_display.h"
#include "tests/support/window_shows.h"

namespace {

constexpr auto kStartTimeout = 15s;
constexpr auto kGameTimeout = 180s;
constexpr auto kExitTimeout = 10s;
constexpr uint64_t kSeed = 3;
constexpr int kQuit = 8;  // F8
constexpr int64_t kPauseBeforeMenuMs = 100;
constexpr int64_t kMaxiScan = 61;  // F3's scan code, the byte after its 0
const std::vector<int64_t> kMelody = {880, 1320, 1520, 1320, 880};

// The pitches the speaker was given, silences left out.
std::vector<int64_t> Pitches(const Trace& trace) {
  std::vector<int64_t> pitches;
  for (const TraceEvent& event : trace) {
    if (event.what == "tone" && event.Number(0) != 0) pitches.push_back(event.Number(0));
  }
  return pitches;
}

// Has the game ended `games` times with the melody and come back to the menu, asking for a key?
bool BackInTheMenuAfter(const Trace& trace, size_t games) {
  size_t notes = 0;
  std::optional<size_t> lastNote;
  for (size_t at = 0; at < trace.size() && notes < games * kMelody.size(); ++at) {
    if (trace[at].what == "tone" && trace[at].Number(0) != 0) ++notes, lastNote = at;
  }
  if (notes < games * kMelody.size()) return false;
  const auto pause = FindEvent(trace, "wait", *lastNote, kPauseBeforeMenuMs);
  return pause && FindEvent(trace, "block", *pause);
}

class SolvedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display_.Start()) << "Xvfb did not start";
  }

  // Starts the program with the trace on and its speaker on SDL's disk driver.
  void Start(std::vector<std::string> arguments) {
    Environment environment = DisplayEnvironment(display_.Name(), "disk");
    environment.push_back({"SDL_DISKAUDIOFILE", directory_.File("sound.raw")});
    environment.push_back({"PELLARUNE_TRACE", tracePath_});
    environment.push_back({"XDG_STATE_HOME", directory_.File("state")});  // a game kept stays here
    environment.push_back({"XDG_CONFIG_HOME", directory_.File("config")});  // and its settings
    std::vector<std::string> argv = {PELLARUNE_PROGRAM, "--scale", "1", "--seed", std::to_string(kSeed)};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    game_ = Child::Start(argv, environment, "", directory_.File("stderr"));
    ASSERT_TRUE(game_) << "cannot start " << PELLARUNE_PROGRAM;
    ASSERT_TRUE(WaitForTrace(tracePath_, [](const Trace& t) { return FindEvent(t, "block").has_value(); }, kStartTimeout));
    const auto window = FindWindow(display_.Name(), "Pellarune", kStartTimeout);
    ASSERT_TRUE(window) << "no window titled Pellarune appeared";
    window_ = *window;
  }

  bool Press(const std::vector<Key>& presses) {
    return PressKeys(display_.Name(), window_, KeyNames(presses), 0, kGameTimeout);
  }

  std::optional<Trace> AwaitMenuAfter(size_t games) {
    return WaitForTrace(tracePath_, [games](const Trace& t) { return BackInTheMenuAfter(t, games); }, kGameTimeout);
  }

  testing::AssertionResult Shows(const std::vector<std::vector<uint32_t>>& frames) {
    return WindowShows(display_.Name(), window_, frames);
  }

  // F8 ends the program with code 0.
  void Quit() {
    ASSERT_TRUE(Press({keys::Function(kQuit)}));
    EXPECT_EQ(game_->WaitExit(kExitTimeout), 0);
  }

  TemporaryDirectory directory_;
  const std::string tracePath_ = directory_.File("trace");
  VirtualDisplay display_;
  std::optional<Child> game_;
  unsigned long window_ = 0;
};

// A game of the menu and the function key that starts it.
struct MenuGame {
  const char* name;
  int functionKey;
};
constexpr MenuGame kMenuGames[] = {{"Mini", 2}, {"Maxi", 3}, {"Mini DoubleSided", 4}, {"Maxi DoubleSided", 5}};

void PrintTo(const MenuGame& game, std::ostream* out) { *out << game.name; }

class SolvedMenuGame : public SolvedGame, public ::testing::WithParamInterface<MenuGame> {};

TEST_P(SolvedMenuGame, IsWonThroughTheKeyboard) {
  const MenuGame& game = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start({}));
  const Key start = keys::Function(game.functionKey);
  const auto winning = WinningKeys(RunUntilKeysRunOut(kSeed, KeyBytes({start})).game);
  ASSERT_TRUE(winning) << "the solver did not win the board";
  std::vector<Key> typed = Joined({start}, *winning);
  typed.push_back(keys::kReturn);
  typed.push_back(keys::kReturn);
  ASSERT_TRUE(Press(typed));
  const auto trace = AwaitMenuAfter(1);
  ASSERT_TRUE(trace) << "not back in the menu after a won game";
  EXPECT_EQ(Pitches(*trace), kMelody) << "a refused key, or not the melody";
  const std::vector<uint8_t> read = BytesRead(ReadTrace(tracePath_)), expected = KeyBytes(typed);
  const auto differ = std::mismatch(read.begin(), read.end(), expected.begin(), expected.end());
  EXPECT_TRUE(read == expected) << "the game read " << read.size() << " bytes for " << expected.size()
                                << " typed; the first differs at " << (differ.first - read.begin());
  EXPECT_TRUE(Shows(RunUntilKeysRunOut(kSeed, expected).frames));
  Quit();
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfGame, SolvedMenuGame, ::testing::ValuesIn(kMenuGames));

// The window's titles as the trace says them, after the program's name, in order.
std::vector<std::string> Titles(const Trace& trace) {
  std::vector<std::string> titles;
  for (const TraceEvent& event : trace) {
    if (event.what != "title") continue;
    std::string title;
    for (const std::string& word : event.values) title += (title.empty() ? "" : " ") + word;
    titles.push_back(title);
  }
  return titles;
}

bool AnyTitleBegins(const Trace& trace, const std::string& beginning) {
  const std::vector<std::string> titles = Titles(trace);
  return std::any_of(titles.begin(), titles.end(), [&](const std::string& t) { return t.rfind(beginning, 0) == 0; });
}

TEST_F(SolvedGame, TheTitleCountsTheGameAndSaysItsWin) {
  const std::string dash = " \xe2\x80\x94 ";
  ASSERT_NO_FATAL_FAILURE(Start({}));
  // The window's name as a window manager reads it (UTF-8), from `_NET_WM_NAME = "..."`.
  const auto windowName = [&] {
    Environment environment = DisplayEnvironment(display_.Name());
    environment.push_back({"LC_ALL", "C.UTF-8"});
    const auto property = RunForOutput({"xprop", "-id", std::to_string(window_), "-notype", "_NET_WM_NAME"}, environment);
    const size_t open = property ? property->find('"') : std::string::npos;
    const size_t close = property ? property->rfind('"') : std::string::npos;
    return open != std::string::npos && close > open ? property->substr(open + 1, close - open - 1) : std::string();
  };
  const HeadlessEnd start = RunUntilKeysRunOut(kSeed, KeyBytes({keys::Function(2)}));
  const auto winning = WinningKeys(start.game);
  ASSERT_TRUE(winning);
  // Three tips of the winning way: the title counts them.
  const std::vector<Key> firstTips(winning->begin(), winning->begin() + 6);
  ASSERT_TRUE(Press(Joined({keys::Function(2)}, firstTips)));
  const std::string counted = "minipellarune" + dash + "3 tips" + dash;
  ASSERT_TRUE(WaitForTrace(tracePath_, [&](const Trace& t) { return AnyTitleBegins(t, counted); }, kGameTimeout))
      << "no title counts the tips";
  const std::string during = windowName();
  EXPECT_EQ(during.rfind("Pellarune" + dash + counted, 0), 0u) << during;
  EXPECT_NE(during.find(" of 72 home"), std::string::npos) << during;
  // The rest of the way: the win in words, beside the computer's way, once the melody played.
  ASSERT_TRUE(Press(std::vector<Key>(winning->begin() + 6, winning->end())));
  const auto won = WaitForTrace(
      tracePath_, [&](const Trace& t) { return AnyTitleBegins(t, "minipellarune" + dash + "Solved in ") &&
                                                 Titles(t).back().find("The computer's way: ") != std::string::npos; },
      kGameTimeout);
  ASSERT_TRUE(won) << "no title says the win";
  const std::string words = Titles(*won).back();
  EXPECT_EQ(windowName(), "Pellarune" + dash + words);
  EXPECT_NE(words.find(" A best! "), std::string::npos) << words;
  ASSERT_TRUE(Press({keys::kReturn, keys::kReturn}));
  ASSERT_TRUE(AwaitMenuAfter(1));
  Quit();
}

TEST_F(SolvedGame, AGameOfTipsShownByRectanglesEndsOnTheBoardTheHeadlessMachineDraws) {
  // A Mini game's winning keys but the last Return, typed at once: thousands of tips, each
  // frame shown by the rectangles that changed; then the window holds the board, pixel for
  // pixel.
  ASSERT_NO_FATAL_FAILURE(Start({}));
  const HeadlessEnd start = RunUntilKeysRunOut(kSeed, KeyBytes({keys::Function(2)}));
  const auto winning = WinningKeys(start.game);
  ASSERT_TRUE(winning);
  const std::vector<Key> typed = Joined({keys::Function(2)}, std::vector<Key>(winning->begin(), winning->end() - 1));
  const HeadlessEnd expected = RunUntilKeysRunOut(kSeed, KeyBytes(typed));
  ASSERT_TRUE(expected.tones.empty()) << "not one key refused, the board not won";
  ASSERT_TRUE(Press(typed));
  const size_t bytes = KeyBytes(typed).size();
  const auto trace = WaitForTrace(
      tracePath_,
      [bytes](const Trace& t) {
        size_t read = 0;
        for (size_t at = 0; at < t.size(); ++at) {
          if (t[at].what == "byte" && ++read == bytes) return FindEvent(t, "block", at).has_value();
        }
        return false;
      },
      kGameTimeout);
  ASSERT_TRUE(trace) << "the game did not read every key";
  const auto byRectangles = std::count_if(trace->begin(), trace->end(), [](const TraceEvent& e) {
    return e.what == "frame" && e.values.at(0) == "rects" && e.values.at(1) == "graphics";
  });
  EXPECT_GT(byRectangles, static_cast<long>(winning->size() / 20)) << "few frames were shown by rectangles";
  RecordProperty("frames_by_rectangles", static_cast<int>(byRectangles));
  EXPECT_TRUE(Shows(expected.frames));
  ASSERT_TRUE(SendCloseRequest(display_.Name(), window_));
  EXPECT_EQ(game_->WaitExit(kExitTimeout), 0);
}

TEST_F(SolvedGame, TheDemoPlaysAGameToTheMelodyAndTheMenu) {
  ASSERT_NO_FATAL_FAILURE(Start({"--demo", "--demo-speed", "1000"}));
  ASSERT_TRUE(Press({keys::Function(2)}));
  const auto trace = AwaitMenuAfter(1);
  ASSERT_TRUE(trace) << "not back in the menu after the demo game";
  EXPECT_EQ(Pitches(*trace), kMelody);
  EXPECT_EQ(std::count_if(trace->begin(), trace->end(), [](const TraceEvent& e) { return e.what == "keydown"; }), 1)
      << "only F2 came from the keyboard";
  Quit();
}

// With --demo the dealt board is on the screen while the computer works out its keys: held
// where it says it has shown the board, before any key is typed, the window shows all of it.
TEST_F(SolvedGame, TheDemosBoardIsShownWhileTheComputerWorksOutItsKeys) {
  constexpr int kMaxi = 3;
  const HeadlessEnd expected = RunUntilKeysRunOut(kSeed, KeyBytes({keys::Function(kMaxi)}));
  ASSERT_NO_FATAL_FAILURE(Start({"--demo", "--demo-speed", "1"}));
  ASSERT_TRUE(Press({keys::Function(kMaxi)}));
  const auto shown = WaitForTrace(tracePath_, [](const Trace& t) { return FindEvent(t, "shown").has_value(); }, kGameTimeout);
  ASSERT_TRUE(shown) << "the board was not shown before the demo's keys were worked out";
  ASSERT_TRUE(game_->Pause());
  const auto capture = CaptureWindow(display_.Name(), window_);
  game_->Resume();
  ASSERT_TRUE(capture);
  EXPECT_TRUE(capture->argb == expected.frames.front()) << "the window did not show the dealt board";
  const auto menuKey = FindEvent(*shown, "byte", 0, kMaxiScan);
  ASSERT_TRUE(menuKey);
  EXPECT_FALSE(FindEvent(*shown, "wait", *menuKey)) << "shown only once the demo's first key was due";
  ASSERT_TRUE(SendCloseRequest(display_.Name(), window_));
  // The close is seen once the computer has worked out its keys: a Maxi board's, which under the
  // sanitizers on a busy machine takes longer than an exit.
  EXPECT_EQ(game_->WaitExit(kGameTimeout), 0);
}

}  // namespace
