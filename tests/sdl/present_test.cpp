// The SDL window shown by rectangles, read back from a virtual X display: after random drawing
// on both screens, at a whole scale and at one that is not, the window holds what presenting
// the whole frame puts there, pixel for pixel.
#include <gtest/gtest.h>

#include <random>

#include "platform/hosts/sdl/sdl_backend.h"
#include "platform/platform.h"
#include "tests/sdl/x_display.h"
#include "tests/support/random_drawing.h"

namespace {

constexpr auto kWindowTimeout = 15s;
constexpr int kRounds = 12;
constexpr int kChangesPerRound = 60;

// The frames' clock, the test's: the cursor blinks when the test says.
uint64_t g_frameClock = 0;
uint64_t FrameClock() { return g_frameClock; }

struct PresentCase {
  const char* name;
  int scale;
  // A window size that is not a whole multiple of the frame (none: the scale's own).
  std::optional<std::pair<int, int>> resized;
};

class PresentTest : public ::testing::TestWithParam<PresentCase> {
 protected:
  void SetUp() override {
    if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display_.Start()) << "Xvfb did not start";
    UseDisplayHere(display_.Name());
  }

  std::optional<Capture> Read() { return CaptureWindow(display_.Name(), window_); }

  VirtualDisplay display_;
  unsigned long window_ = 0;
};

TEST_P(PresentTest, RandomDrawingShownByRectanglesIsTheWholeFrame) {
  const PresentCase& test = GetParam();
  SdlBackend machine(FrameClock);
  MachineOptions options;
  options.scale = test.scale;
  options.mute = true;
  std::string error;
  ASSERT_TRUE(machine.Open(options, error)) << error;
  const auto window = FindWindow(display_.Name(), "Pellarune", kWindowTimeout);
  ASSERT_TRUE(window);
  window_ = *window;
  if (test.resized) {
    ASSERT_TRUE(RunForOutput({"xdotool", "windowsize", std::to_string(window_), std::to_string(test.resized->first),
                              std::to_string(test.resized->second)},
                             DisplayEnvironment(display_.Name())));
  }
  InstalledMachine installed(machine);
  RandomDrawing drawing(7);
  drawing.Start();
  std::mt19937 random(9);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // Changes, presented at the frame's pace and when the program waits, the cursor blinking
    // now and then.
    drawing.Draw(kChangesPerRound, kChangesPerRound * 3);
    g_frameClock += random() % kBlinkHalfPeriodMicros;
    WaitMilliseconds(1);
    const auto byRectangles = Read();
    ASSERT_TRUE(byRectangles);
    if (test.resized) {
      ASSERT_EQ(byRectangles->width, test.resized->first) << "the window was not resized";
    } else {
      // At the window's own size the frame itself is there, each pixel scale times scale.
      std::vector<uint32_t> frame(kFramePixels);
      const bool cursor = machine.screen().mode == DisplayMode::Text && g_frameClock / kBlinkHalfPeriodMicros % 2 == 0;
      ComposeFrame(machine.screen(), cursor, PixelOrder::Argb, frame.data());
      ASSERT_EQ(byRectangles->width, test.scale * kFrameWidth);
      ASSERT_EQ(byRectangles->height, test.scale * kFrameHeight);
      for (int y = 0; y < byRectangles->height; ++y) {
        for (int x = 0; x < byRectangles->width; ++x) {
          ASSERT_EQ(byRectangles->At(x, y), frame[FrameIndex(x / test.scale, y / test.scale)])
              << x << "," << y;
        }
      }
    }
    // Shown whole now (as a mode switch does): nothing in the window changes.
    machine.ModeChanged();
    const auto whole = Read();
    ASSERT_TRUE(whole);
    ASSERT_EQ(byRectangles->argb, whole->argb);
  }
}

const PresentCase kPresentCases[] = {
    {"Scale1", 1, std::nullopt},
    {"Scale2", 2, std::nullopt},
    {"ResizedToNoWholeScale", 1, std::pair{901, 651}},  // still all on the display
};
void PrintTo(const PresentCase& test, std::ostream* out) { *out << test.name; }

INSTANTIATE_TEST_SUITE_P(Window, PresentTest, ::testing::ValuesIn(kPresentCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
