// The real program in its SDL window on a virtual X display: what the window shows, pixel for
// pixel against the headless rendering, the keys, closing, and starting without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "platform/hosts/sdl/window_icon.h"
#include "platform/machine/compose.h"
#include "platform/hosts/headless/headless.h"
#include "platform/platform.h"
#include "shell/help.h"
#include "rules/board.h"
#include "shell/menu.h"
#include "tests/sdl/trace_log.h"
#include "tests/sdl/x_display.h"
#include "tests/support/window_shows.h"
#include "tools/icons.h"

namespace {

constexpr auto kStartTimeout = 15s;
constexpr auto kShowTimeout = 10s;
constexpr auto kExitTimeout = 10s;

using Frame = std::vector<uint32_t>;

// The frames the headless machine shows after `draw`, with the cursor off and on.
std::vector<Frame> ExpectedFrames(const std::function<void()>& draw) {
  HeadlessBackend machine;
  InstalledMachine installed(machine);
  draw();
  std::vector<Frame> frames;
  for (bool cursor : {false, true}) {
    Frame frame(kFramePixels);
    ComposeFrame(machine.screen(), cursor, PixelOrder::Argb, frame.data());
    frames.push_back(std::move(frame));
  }
  return frames;
}

// The frames the headless machine shows at each of its key reads, running the whole program
// with the run's `seed` on `typed` key bytes.
std::vector<std::vector<Frame>> FramesAtKeyReads(uint64_t seed, const std::vector<uint8_t>& typed) {
  HeadlessBackend machine;
  machine.seed = seed;
  InstalledMachine installed(machine);
  for (uint8_t byte : typed) machine.TypeKey(byte);
  std::vector<std::vector<Frame>> frames;
  machine.beforeKeyRead = [&](uint64_t) {
    std::vector<Frame> phases;
    for (bool cursor : {false, true}) {
      Frame frame(kFramePixels);
      ComposeFrame(machine.screen(), cursor, PixelOrder::Argb, frame.data());
      phases.push_back(std::move(frame));
    }
    frames.push_back(std::move(phases));
  };
  GameState game;
  RunPellarune(game);
  return frames;
}

// The frames at scale 2: every pixel a 2 x 2 block.
std::vector<Frame> Doubled(const std::vector<Frame>& frames) {
  std::vector<Frame> doubledFrames;
  for (const Frame& frame : frames) {
    Frame doubled;
    for (int y = 0; y < 2 * kFrameHeight; ++y) {
      for (int x = 0; x < 2 * kFrameWidth; ++x) doubled.push_back(frame[FrameIndex(x / 2, y / 2)]);
    }
    doubledFrames.push_back(std::move(doubled));
  }
  return doubledFrames;
}

void Menu() { ShowMenuScreen(1, 15); }
void MenuAndHelp() {
  ShowMenuScreen(1, 15);
  ShowHelpScreen();
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display_.Start()) << "Xvfb did not start";
  }

  // Starts the program at scale 1 and waits until the menu asks for a key, in its window.
  // Its locale is German (the original's rules) unless `lang` says otherwise.
  void StartGame(std::vector<std::string> arguments = {}, const std::string& lang = "de_DE.UTF-8") {
    std::vector<std::string> argv = {PELLARUNE_PROGRAM, "--scale", "1"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Environment environment = DisplayEnvironment(display_.Name());
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) environment.push_back({variable, std::nullopt});
    environment.push_back({"LANG", lang});
    const std::string trace = directory_.File("trace");
    environment.push_back({"PELLARUNE_TRACE", trace});
    environment.push_back({"XDG_STATE_HOME", directory_.File("state")});  // a game kept stays here
    environment.push_back({"XDG_CONFIG_HOME", directory_.File("config")});  // and its settings
    game_ = Child::Start(argv, environment, "", directory_.File("stderr"));
    ASSERT_TRUE(game_) << "cannot start " << PELLARUNE_PROGRAM;
    ASSERT_TRUE(WaitForTrace(trace, [](const Trace& t) { return FindEvent(t, "block").has_value(); }, kStartTimeout))
        << "the menu never asked for a key";
    const auto window = FindWindow(display_.Name(), "Pellarune", kStartTimeout);
    ASSERT_TRUE(window) << "no window titled Pellarune appeared";
    window_ = *window;
  }

  std::optional<Capture> CaptureWindow() { return ::CaptureWindow(display_.Name(), window_); }

  testing::AssertionResult Shows(const std::vector<Frame>& frames, int scale = 1) {
    return WindowShows(display_.Name(), window_, frames, scale);
  }

  // Types keys (xdotool key names) into the window.
  void Press(const std::vector<std::string>& keys) {
    ASSERT_TRUE(PressKeys(display_.Name(), window_, keys)) << "xdotool failed";
  }

  std::optional<int> ExitCode() { return game_->WaitExit(kExitTimeout); }
  std::string ErrorOutput() const { return ReadWholeFile(directory_.File("stderr")); }

  TemporaryDirectory directory_;
  VirtualDisplay display_;
  std::optional<Child> game_;
  unsigned long window_ = 0;
};

TEST_F(WindowTest, ShowsTheMenuAndTheHelpPixelForPixelAndEndsOnF8) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_TRUE(Shows(ExpectedFrames(Menu)));
  Press({"F1"});
  EXPECT_TRUE(Shows(ExpectedFrames(MenuAndHelp)));
  Press({"F8"});
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_EQ(ErrorOutput(), "");
}

TEST_F(WindowTest, TheRulesComeInTheLocalesLanguage) {
  const struct {
    const char* lang;
    HelpLanguage rules;
  } cases[] = {{"en_US.UTF-8", HelpLanguage::English}, {"de_DE.UTF-8", HelpLanguage::German}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    ASSERT_NO_FATAL_FAILURE(StartGame({}, c.lang));
    Press({"F1"});
    EXPECT_TRUE(Shows(ExpectedFrames([&c] {
      ShowMenuScreen(1, 15);
      ShowHelpScreen(c.rules);
    })));
    Press({"F8"});
    EXPECT_EQ(ExitCode(), 0);
  }
}

TEST_F(WindowTest, AScaleTooLargeForTheDesktopGetsALineAndTheLargestThatFits) {
  ASSERT_NO_FATAL_FAILURE(StartGame({"--scale", "8"}));  // on a 1280 x 1024 display
  EXPECT_TRUE(Shows(Doubled(ExpectedFrames(Menu)), 2));
  Press({"F8"});
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_EQ(ErrorOutput(),
            "pellarune: --scale 8 does not fit the desktop's 1280 x 1024 pixels: the window opens at scale 2\n");
}

// What the player changes while playing is kept for the next start; the command line's --scale 1
// holds for its run alone.
TEST_F(WindowTest, MAltEnterAndTheWindowsSizeAreKeptForTheNextStart) {
  const std::string settings = directory_.File("config") + "/pellarune/settings";
  const auto waitForSettings = [&settings](const std::string& expected) {
    const auto deadline = std::chrono::steady_clock::now() + kShowTimeout;
    while (ReadWholeFile(settings) != expected && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    return ReadWholeFile(settings);
  };
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_TRUE(Shows(ExpectedFrames(Menu)));
  Press({"m"});
  EXPECT_EQ(waitForSettings("sound off\nfullscreen off\nmarks off\nscale 0\n"),
            "sound off\nfullscreen off\nmarks off\nscale 0\n");
  Press({"alt+Return"});
  EXPECT_EQ(waitForSettings("sound off\nfullscreen on\nmarks off\nscale 0\n"),
            "sound off\nfullscreen on\nmarks off\nscale 0\n");
  Press({"F8"});
  ASSERT_EQ(ExitCode(), 0);

  // The next start is in full screen: Alt+Enter leaves it.
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Press({"alt+Return"});
  EXPECT_EQ(waitForSettings("sound off\nfullscreen off\nmarks off\nscale 0\n"),
            "sound off\nfullscreen off\nmarks off\nscale 0\n");
  ASSERT_TRUE(RunForOutput({"xdotool", "windowsize", std::to_string(window_), "1280", "960"},
                           DisplayEnvironment(display_.Name())));
  EXPECT_EQ(waitForSettings("sound off\nfullscreen off\nmarks off\nscale 2\n"),
            "sound off\nfullscreen off\nmarks off\nscale 2\n");
  Press({"F8"});
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_EQ(ErrorOutput(), "");
}

TEST_F(WindowTest, TypedCharactersActLikeTheirFunctionKeys) {
  // Text input: ";" is F1's code, Shift+b gives "B", F8's code.
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_TRUE(Shows(ExpectedFrames(Menu)));
  Press({"semicolon"});
  EXPECT_TRUE(Shows(ExpectedFrames(MenuAndHelp)));
  Press({"shift+b"});
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(WindowTest, TheCursorBlinksAtTwiceTheSize) {
  // At scale 2 every frame pixel is a 2 x 2 block; a blink redraws the cursor's row alone.
  ASSERT_NO_FATAL_FAILURE(StartGame({"--scale", "2"}));
  const std::vector<Frame> phases = Doubled(ExpectedFrames(Menu));
  ASSERT_TRUE(Shows(phases, 2));
  constexpr auto kBlinkPollInterval = 40ms;  // several captures in each 229 ms phase
  bool seen[2] = {false, false};
  int captures = 0;
  const auto deadline = std::chrono::steady_clock::now() + kShowTimeout;
  while (!(seen[0] && seen[1]) && std::chrono::steady_clock::now() < deadline) {
    const auto capture = CaptureWindow();
    ASSERT_TRUE(capture);
    ++captures;
    const int phase = capture->argb == phases[0] ? 0 : capture->argb == phases[1] ? 1 : -1;
    ASSERT_GE(phase, 0) << "capture " << captures << " shows neither phase of the cursor";
    seen[phase] = true;
    std::this_thread::sleep_for(kBlinkPollInterval);
  }
  EXPECT_TRUE(seen[0] && seen[1]) << "the cursor did not blink";
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ASSERT_TRUE(Shows(ExpectedFrames(Menu)));
  ASSERT_TRUE(SendCloseRequest(display_.Name(), window_));
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(WindowTest, AGameShowsWhatTheHeadlessMachineDraws) {
  // F2, Left, Return, Esc, F4: a Mini game with a stone tipped, given up, then a DoubleSided
  // one, which a closed window ends.
  constexpr uint64_t kSeed = 7;
  const std::vector<uint8_t> typed = {0, 60, 0, 75, 13, 27, 0, 62};
  const auto frames = FramesAtKeyReads(kSeed, typed);
  enum Read { kBoard = 2, kMoved = 4, kTipped = 5, kMenuAgain = 6, kDoubleBoard = 8, kReads = 9 };
  ASSERT_EQ(frames.size(), size_t{kReads});
  // Each key changes what is shown.
  ASSERT_NE(frames[kMoved], frames[kBoard]);
  ASSERT_NE(frames[kTipped], frames[kMoved]);

  ASSERT_NO_FATAL_FAILURE(StartGame({"--seed", std::to_string(kSeed)}));
  ASSERT_TRUE(Shows(frames[0]));
  Press({"F2"});
  EXPECT_TRUE(Shows(frames[kBoard])) << "the board";
  Press({"Left"});
  EXPECT_TRUE(Shows(frames[kMoved])) << "the cursor moved";
  Press({"Return"});
  EXPECT_TRUE(Shows(frames[kTipped])) << "the stone tipped";
  Press({"Escape"});
  EXPECT_TRUE(Shows(frames[kMenuAgain])) << "the menu again";
  EXPECT_EQ(frames[kMenuAgain], ExpectedFrames(Menu));
  Press({"F4"});
  EXPECT_TRUE(Shows(frames[kDoubleBoard])) << "the DoubleSided board";
  ASSERT_TRUE(SendCloseRequest(display_.Name(), window_));
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(WindowTest, BelongsToItsDesktopEntryAndShowsTheGamesIcon) {
  // The class names the desktop entry, as a task bar matches them; the icon is the one the
  // desktop's icon files are drawn from.
  ASSERT_NO_FATAL_FAILURE(StartGame());
  const auto names = WindowClass(display_.Name(), window_);
  ASSERT_TRUE(names) << "the window has no WM_CLASS";
  EXPECT_EQ(names->first, PELLARUNE_APP_ID);
  EXPECT_EQ(names->second, PELLARUNE_APP_ID);

  const auto icon = WindowIconOf(display_.Name(), window_);
  ASSERT_TRUE(icon) << "the window has no _NET_WM_ICON";
  const std::vector<uint8_t> rgba = DrawIcon(kWindowIconPixels);
  std::vector<uint32_t> argb;
  for (size_t at = 0; at < rgba.size(); at += 4) {
    argb.push_back(uint32_t{rgba[at + 3]} << 24 | uint32_t{rgba[at]} << 16 | uint32_t{rgba[at + 1]} << 8 | rgba[at + 2]);
  }
  EXPECT_EQ(icon->width, kWindowIconPixels);
  EXPECT_EQ(icon->height, kWindowIconPixels);
  EXPECT_TRUE(icon->argb == argb) << "the window's icon is not the game's icon";
  Press({"F8"});
  EXPECT_EQ(ExitCode(), 0);
}

// The window's title, once it holds `part` (within a few seconds); none if it never does.
std::optional<std::string> TitleHolding(const std::string& display, unsigned long window, const std::string& part) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto title = RunForOutput({"xdotool", "getwindowname", std::to_string(window)}, DisplayEnvironment(display));
    if (title && title->find(part) != std::string::npos) return title;
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

TEST_F(WindowTest, ClicksOnAMenuLineAndOnAStoneActAsTheirKeysAndTwoRightClicksGiveUp) {
  // A click on "minipellarune" is F2, one on the stone right of the Mini start Gap (8, 4) at
  // (326, 306) is Right and Return; a right click asks "Give up this game?" in the title, and a
  // second one is Esc.
  constexpr uint64_t kSeed = 7;
  const auto frames = FramesAtKeyReads(kSeed, {0, 60, 0, 77, 13, 27});
  enum Read { kBoard = 2, kTipped = 5, kMenuAgain = 6, kReads = 7 };
  ASSERT_EQ(frames.size(), size_t{kReads});
  const FrameRect entry = FrameRectOfCells(0, 10, kTextColumns, 11);

  ASSERT_NO_FATAL_FAILURE(StartGame({"--seed", std::to_string(kSeed)}));
  ASSERT_TRUE(Shows(frames[0]));
  ASSERT_TRUE(ClickAt(display_.Name(), window_, 62 * 8, entry.y + entry.height / 2));
  EXPECT_TRUE(Shows(frames[kBoard])) << "the board";
  ASSERT_TRUE(ClickAt(display_.Name(), window_, 326, 306));
  EXPECT_TRUE(Shows(frames[kTipped])) << "the stone tipped";
  ASSERT_TRUE(ClickAt(display_.Name(), window_, 5, 5, 3));
  EXPECT_TRUE(TitleHolding(display_.Name(), window_, "Give up this game?")) << "no question in the title";
  EXPECT_TRUE(Shows(frames[kTipped])) << "one right click gave something up";
  ASSERT_TRUE(ClickAt(display_.Name(), window_, 9, 9, 3));  // elsewhere: a move to where it is never ends
  EXPECT_TRUE(Shows(frames[kMenuAgain])) << "the menu again";
  EXPECT_EQ(TitleHolding(display_.Name(), window_, "Pellarune"), "Pellarune\n") << "the question stayed";
  ASSERT_TRUE(SendCloseRequest(display_.Name(), window_));
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(WindowTest, PressesOnTheBlackBarsDoNothing) {
  // 1000 x 480: the frame at scale 1 in the middle, bars of 180 pixels left and right.
  constexpr int kWidth = 1000;
  constexpr int kBar = (kWidth - kFrameWidth) / 2;
  const FrameRect quit = FrameRectOfCells(0, 14, kTextColumns, 15);
  const int quitY = quit.y + quit.height / 2;
  ASSERT_NO_FATAL_FAILURE(StartGame());
  // The window learns of its new size before the clicks, which come after it.
  ASSERT_TRUE(ResizeWindow(display_.Name(), window_, kWidth, kFrameHeight));
  // Just left of the frame, in the row of "quit", and far right, then on the line itself.
  for (const int x : {kBar - 1, kBar / 2, kWidth - 1}) ASSERT_TRUE(ClickAt(display_.Name(), window_, x, quitY));
  ASSERT_TRUE(ClickAt(display_.Name(), window_, kBar + 62 * 8, quitY));
  EXPECT_EQ(ExitCode(), 0);
  const Trace trace = ReadTrace(directory_.File("trace"));
  std::vector<std::string> pointer;
  for (const TraceEvent& event : trace) {
    if (event.what == "pointer") pointer.push_back(event.values.at(0));
  }
  EXPECT_EQ(pointer, (std::vector<std::string>{"bars", "bars", "bars", "frame"}));
  const auto press = FindEvent(trace, "press");
  ASSERT_TRUE(press);
  EXPECT_EQ(trace[*press].values, (std::vector<std::string>{"text", "63", "15"}));
}

// The line names the display that was tried, its value quoted with control bytes escaped, and
// says why X11 refused it.
TEST(NoDisplay, OneLineOnStandardErrorNamingTheDisplayAndExitCode1) {
  const struct {
    std::optional<std::string> display;
    const char* named;
    const char* x11;
  } kDisplays[] = {
      {std::nullopt, "(DISPLAY is not set)", "; X11 has no display to connect to\n"},
      {":9999", "(DISPLAY is ':9999')", "; X11 cannot connect to the display ("},
      {":9998\x1b[31m", "(DISPLAY is ':9998\\x1b[31m')", "; X11 cannot connect to the display ("},
  };
  for (const auto& tried : kDisplays) {
    SCOPED_TRACE(tried.named);
    TemporaryDirectory directory;
    auto game = Child::Start({PELLARUNE_PROGRAM},
                             {{"DISPLAY", tried.display}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", "x11"}},
                             "", directory.File("stderr"));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->WaitExit(kExitTimeout), 1);
    const std::string error = ReadWholeFile(directory.File("stderr"));
    EXPECT_TRUE(error.starts_with("pellarune: cannot open a window " + std::string(tried.named) + ": ")) << error;
    EXPECT_NE(error.find(tried.x11), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_TRUE(error.ends_with("\n")) << error;
  }
}

}  // namespace
