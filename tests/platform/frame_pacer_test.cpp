// Pacing the frames: whole frames first and after mode switches, at most one per interval while
// drawing, and otherwise only the rectangles that changed, the cursor's underline when it blinks;
// what a display shown that way holds is always the whole frame.
#include <gtest/gtest.h>

#include <vector>

#include "platform/hosts/headless/headless.h"
#include "platform/machine/frame_pacer.h"
#include "platform/platform.h"
#include "tests/support/random_drawing.h"

namespace {

uint64_t g_now = 0;
uint64_t FakeClock() { return g_now; }

// A display that keeps what it was shown: whole frames, or rectangles of them.
class RecordingSink : public FrameSink {
 public:
  void ShowFrame(const uint32_t* pixels) override {
    shown.push_back({kWholeFrame});
    display.assign(pixels, pixels + kFramePixels);
  }
  void ShowFrameRects(const uint32_t* pixels, std::span<const FrameRect> rects) override {
    shown.emplace_back(rects.begin(), rects.end());
    for (const FrameRect& rect : rects) {
      for (int y = rect.y; y < rect.y + rect.height; ++y) {
        std::copy_n(pixels + y * kFrameWidth + rect.x, rect.width, display.begin() + y * kFrameWidth + rect.x);
      }
    }
  }
  std::vector<std::vector<FrameRect>> shown;  // each frame: the whole one, or its rectangles
  std::vector<uint32_t> display = std::vector<uint32_t>(kFramePixels, 0);
};

// Does one of `rects` hold all of `rect`?
bool Holds(const std::vector<FrameRect>& rects, const FrameRect& rect) {
  for (const FrameRect& in : rects) {
    if (rect.x >= in.x && rect.y >= in.y && rect.x + rect.width <= in.x + in.width &&
        rect.y + rect.height <= in.y + in.height) {
      return true;
    }
  }
  return false;
}

// A moment on the blink's beat where the cursor is on, well clear of its next change.
constexpr uint64_t kStart = 10 * 2 * kBlinkHalfPeriodMicros + 1000;

class FramePacerTest : public ::testing::Test {
 protected:
  FramePacerTest() { g_now = kStart; }

  // Changes the screen `count` times; how many of them found a frame overdue.
  int Change(int count) {
    int due = 0;
    for (int i = 0; i < count; ++i) due += pacer.ScreenChanged(ScreenArea{});
    return due;
  }
  std::vector<uint32_t> Composed(bool cursor) const {
    std::vector<uint32_t> frame(kFramePixels);
    ComposeFrame(screen, cursor, PixelOrder::Argb, frame.data());
    return frame;
  }

  Screen screen;
  RecordingSink sink;
  FramePacer pacer{screen, PixelOrder::Argb, sink, FakeClock};
};

TEST_F(FramePacerTest, TheFirstFrameAndAModeSwitchAreShownWholeAndNothingIsShownAgain) {
  pacer.Present();
  pacer.Present();
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0], std::vector<FrameRect>{kWholeFrame});
  EXPECT_EQ(sink.display, Composed(true));

  screen.mode = DisplayMode::Graphics;
  pacer.ModeChanged();
  pacer.ScreenChanged(ScreenArea::OfPixels(1, 1, 2, 2));
  pacer.Present();
  ASSERT_EQ(sink.shown.size(), 2u);
  EXPECT_EQ(sink.shown[1], std::vector<FrameRect>{kWholeFrame});
}

TEST_F(FramePacerTest, DrawingAsksForAFrameOnlyWhenOneIsOverdueAndReadsTheClockSeldom) {
  screen.mode = DisplayMode::Graphics;
  pacer.Present();
  // Long after the last frame (the program waited for a key), a short drawing is not overdue:
  // it is shown when the program waits again.
  // (Its first change reads the clock, the next ones every so many.)
  g_now += 10 * kFrameIntervalMicros;
  EXPECT_EQ(Change(1 + 10 * kChangesPerClockCheck), 0);
  // Drawing on within the interval, however many changes: no frame is due.
  g_now += kFrameIntervalMicros - 1;
  EXPECT_EQ(Change(kChangesPerClockCheck), 0);
  // Once it has drawn for the interval, the next clock check finds it due, and only that one.
  g_now += 1;
  EXPECT_EQ(Change(kChangesPerClockCheck - 1), 0) << "the clock is read every so many changes";
  EXPECT_EQ(Change(1), 1);
  pacer.Present();
  g_now += kFrameIntervalMicros;
  EXPECT_EQ(Change(1 + kChangesPerClockCheck), 0) << "a frame was just shown";
  g_now += kFrameIntervalMicros;
  EXPECT_EQ(Change(kChangesPerClockCheck), 1) << "16 ms of drawing since that frame";
  EXPECT_EQ(sink.shown.size(), 1u) << "the changes touched nothing";
}

TEST_F(FramePacerTest, ChangesAreShownAsTheRectanglesTheyTouched) {
  screen.mode = DisplayMode::Graphics;
  pacer.Present();
  // Two stones side by side, as a tip draws them, and a pixel far off: two rectangles.
  pacer.ScreenChanged(ScreenArea::OfPixels(300, 200, 330, 230));
  pacer.ScreenChanged(ScreenArea::OfPixels(315, 200, 345, 230));
  pacer.ScreenChanged(ScreenArea::OfPixels(5, 470, 5, 470));
  // Lines off the screen, and the text screen, which is not shown, touch nothing.
  pacer.ScreenChanged(ScreenArea::OfPixels(-50, -9, -3, -1));
  pacer.ScreenChanged(ScreenArea::AllCells());
  pacer.Present();
  ASSERT_EQ(sink.shown.size(), 2u);
  EXPECT_EQ(sink.shown[1], (std::vector<FrameRect>{{300, 200, 46, 31}, {5, 470, 1, 1}}));

  // On the text screen a write shows as its cells, a clear as the whole screen.
  screen.mode = DisplayMode::Text;
  pacer.ModeChanged();
  pacer.Present();
  pacer.ScreenChanged(ScreenArea::OfTextRun(3, 10, 12));
  pacer.Present();
  ASSERT_EQ(sink.shown.size(), 4u);
  EXPECT_EQ(sink.shown[3], std::vector<FrameRect>{FrameRectOfCells(9, 2, 12, 3)});
  pacer.ScreenChanged(ScreenArea::AllCells());
  pacer.Present();
  EXPECT_EQ(sink.shown.back(), std::vector<FrameRect>{kWholeFrame});
}

TEST_F(FramePacerTest, TheCursorBlinksAndMovesByRedrawingItsUnderlineAlone) {
  screen.cursorColumn = 7;
  screen.cursorRow = 13;
  pacer.Present();
  EXPECT_TRUE(pacer.CursorOn());
  const int toBlink = pacer.MillisecondsToBlink();
  EXPECT_EQ(toBlink, static_cast<int>((kBlinkHalfPeriodMicros - 1000) / 1000) + 1);
  g_now += static_cast<uint64_t>(toBlink) * 1000;
  EXPECT_FALSE(pacer.CursorOn());
  pacer.Present();
  ASSERT_EQ(sink.shown.size(), 2u);
  EXPECT_EQ(sink.shown[1], std::vector<FrameRect>{FrameRectOfCursor(7, 13)});
  EXPECT_EQ(sink.display, Composed(false));

  // Back on, and moved: its underline is taken away where it was, drawn where it is.
  g_now += kBlinkHalfPeriodMicros;
  pacer.Present();
  screen.cursorColumn = 70;
  pacer.ScreenChanged(ScreenArea{});
  pacer.Present();
  ASSERT_EQ(sink.shown.size(), 4u);
  for (const FrameRect& underline : {FrameRectOfCursor(7, 13), FrameRectOfCursor(70, 13)}) {
    EXPECT_TRUE(Holds(sink.shown[3], underline)) << underline.x;
  }
  EXPECT_EQ(sink.display, Composed(true));

  // The graphics screen has no cursor to blink: nothing to wake up for.
  screen.mode = DisplayMode::Graphics;
  pacer.ModeChanged();
  pacer.Present();
  EXPECT_EQ(pacer.MillisecondsToBlink(), -1);
  g_now += 10 * kBlinkHalfPeriodMicros;
  pacer.Present();
  EXPECT_EQ(sink.shown.size(), 5u);
}

TEST(FrameRegionTest, HoldsEveryChangeInAFewRectangles) {
  std::mt19937 random(3);
  FrameRegion region;
  std::vector<FrameRect> added;
  for (int i = 0; i < 500; ++i) {
    const FrameRect rect{static_cast<int>(random() % 600), static_cast<int>(random() % 440),
                         static_cast<int>(random() % 40) + 1, static_cast<int>(random() % 40) + 1};
    region.Add(rect);
    added.push_back(rect);
    ASSERT_LE(region.Rects().size(), FrameRegion::kMostRects);
  }
  const std::vector<FrameRect> held(region.Rects().begin(), region.Rects().end());
  for (const FrameRect& rect : added) ASSERT_TRUE(Holds(held, rect)) << rect.x << "," << rect.y;
}

// The headless machine with a pacer showing its screen.
class PacedMachine : public HeadlessBackend {
 public:
  void ScreenChanged(const ScreenArea& area) override { pacer.ScreenChanged(area); }
  void ModeChanged() override { pacer.ModeChanged(); }
  RecordingSink sink;
  FramePacer pacer{screen(), PixelOrder::Argb, sink, FakeClock};
};

TEST(FramePacedDisplay, AfterAnyDrawingShowsExactlyTheWholeFrame) {
  // Random drawing on both screens, frames shown at random moments while the clock runs on and
  // the cursor blinks: each time, the display shown by rectangles holds the whole frame.
  constexpr int kFrames = 400;
  g_now = kStart;
  PacedMachine machine;
  InstalledMachine installed(machine);
  RandomDrawing drawing(11);
  drawing.Start();
  std::mt19937 random(5);
  int byRectangles = 0;
  std::vector<uint32_t> expected(kFramePixels);
  for (int frame = 0; frame < kFrames; ++frame) {
    drawing.Draw(static_cast<int>(random() % 30));
    g_now += random() % (kBlinkHalfPeriodMicros / 2);
    machine.pacer.Present();
    byRectangles += machine.sink.shown.back() != std::vector<FrameRect>{kWholeFrame};
    ComposeFrame(machine.screen(), machine.pacer.CursorOn(), PixelOrder::Argb, expected.data());
    ASSERT_EQ(machine.sink.display, expected) << "frame " << frame;
  }
  EXPECT_GT(byRectangles, kFrames / 2) << "most frames are shown by their rectangles";
}

}  // namespace
