// The window closed while the board is being drawn, driven from inside the program's own event
// path: the SDL backend runs in this process on SDL's dummy video driver, F2 and the close
// request go onto SDL's event queue, and the close comes halfway through the drawing, at a
// moment when a frame falls due, as it does on a machine that draws slowly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/hosts/headless/headless.h"
#include "platform/pc/key_codes.h"
#include "platform/platform.h"
#include "platform/hosts/sdl/sdl_backend.h"
#include "rules/board.h"
#include "shell/menu.h"
#include "tests/sdl/trace_log.h"
#include "tests/sdl/x_display.h"

namespace {

constexpr uint64_t kSeed = 11;

// The headless machine, counting the changes of the graphics screen and keeping the screen as
// it was after change `captureAt`.
class CountingMachine : public HeadlessBackend {
 public:
  void ScreenChanged(const ScreenArea&) override {
    if (screen().mode != DisplayMode::Graphics) return;
    if (++changes == captureAt) captured = screen();
  }
  uint64_t changes = 0;
  uint64_t captureAt = 0;
  std::optional<Screen> captured;
};

// The Mini game of the run started with F2, on the headless machine, up to the play loop's
// first key read.
CountingMachine DrawTheBoardHeadless(uint64_t captureAt) {
  CountingMachine machine;
  machine.seed = kSeed;
  machine.captureAt = captureAt;
  machine.TypeExtended(kScanF2);
  InstalledMachine installed(machine);
  GameState game;
  RunPellarune(game);
  return machine;
}

// The frames' clock runs ahead of the real one by this much.
uint64_t g_frameClockAhead = 0;
uint64_t FrameClock() { return NowMicros() + g_frameClockAhead; }

// The SDL machine: at the graphics screen's change `closeAt`, the window's close request comes
// and the frame clock jumps ahead by a frame interval, so that the next look at the clock finds
// a frame due and the backend looks at its events in the middle of the drawing.
class ClosingMachine : public SdlBackend {
 public:
  ClosingMachine() : SdlBackend(FrameClock) {}
  void ScreenChanged(const ScreenArea& area) override {
    if (screen().mode == DisplayMode::Graphics && ++changes == closeAt) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      g_frameClockAhead += kFrameIntervalMicros;
    }
    SdlBackend::ScreenChanged(area);
  }
  Input NextInput() override {
    ++keyReads;
    return SdlBackend::NextInput();
  }
  uint64_t closeAt = 0;
  uint64_t changes = 0;
  int keyReads = 0;
};

void PressF2() {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.scancode = SDL_SCANCODE_F2;
  key.key.keysym.sym = SDLK_F2;
  SDL_PushEvent(&key);
}

TEST(WindowClosedInProcess, WhileTheBoardIsDrawnTheProgramEndsWithCode0AndTheSpeakerSilent) {
  const uint64_t boardChanges = DrawTheBoardHeadless(0).changes;
  ASSERT_GT(boardChanges, 4u * kChangesPerClockCheck);

  TemporaryDirectory directory;
  const std::string tracePath = directory.File("trace");
  const std::string soundPath = directory.File("sound.raw");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", soundPath.c_str(), 1);
  setenv("PELLARUNE_TRACE", tracePath.c_str(), 1);
  std::optional<ClosingMachine> machine(std::in_place);
  unsetenv("PELLARUNE_TRACE");
  MachineOptions options;
  options.scale = 1;
  options.seed = kSeed;
  std::string error;
  ASSERT_TRUE(machine->Open(options, error)) << error;
  machine->closeAt = boardChanges / 2;
  std::optional<InstalledMachine> installed(std::in_place, *machine);
  PressF2();
  GameState game;
  EXPECT_EQ(RunPellarune(game), 0);

  // The close was seen while drawing, at the first look at the events after it: the board is
  // drawn exactly as far as the headless machine draws it in as many changes, and no key was
  // read after F2 (the two bytes 0, 60).
  const uint64_t closedAt = machine->changes;
  EXPECT_EQ(machine->keyReads, 2);
  EXPECT_GE(closedAt, machine->closeAt);
  EXPECT_LT(closedAt, machine->closeAt + kChangesPerClockCheck);
  const Screen shown = machine->screen();
  installed.reset();
  machine.reset();  // the device closed, the trace and the sound file complete

  const CountingMachine headless = DrawTheBoardHeadless(closedAt);
  ASSERT_TRUE(headless.captured);
  EXPECT_TRUE(shown.pixels == headless.captured->pixels) << "not the board as drawn up to the close";
  EXPECT_FALSE(shown.pixels == headless.screen().pixels) << "the board was finished";

  const Trace trace = ReadTrace(tracePath);
  EXPECT_EQ(BytesRead(trace), (std::vector<uint8_t>{kExtendedKeyPrefix, kScanF2}));
  const auto close = FindEvent(trace, "close");
  ASSERT_TRUE(close) << "the trace shows no close";
  EXPECT_EQ(trace[*close].values.at(0), "draw");

  // Nothing sounded, and nothing sounds after the close.
  const std::string sound = ReadWholeFile(soundPath);
  ASSERT_TRUE(FindEvent(trace, "speaker")) << "no sound device was opened";
  EXPECT_TRUE(std::all_of(sound.begin(), sound.end(), [](char byte) { return byte == 0; }));
}

}  // namespace
