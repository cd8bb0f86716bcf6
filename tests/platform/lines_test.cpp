// Bresenham lines on the graphics screen: every octant, both end points, clipping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "tests/support/headless_fixture.h"

namespace {

using Points = std::set<std::pair<int, int>>;

class LinesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    int16_t driver = kDisplayVga, mode = kModeVgaHigh;
    OpenGraphics(driver, mode);
  }
  Points Lit() const {
    Points points;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (Pixel(x, y) != 0) points.insert({x, y});
    return points;
  }
};

struct Segment {
  int16_t x1, y1, x2, y2;
};

// One line in each octant, the axes and the diagonals, from the centre of the screen.
const Segment kSegments[] = {
    {300, 200, 340, 213}, {300, 200, 313, 240}, {300, 200, 287, 240}, {300, 200, 260, 213},
    {300, 200, 260, 187}, {300, 200, 287, 160}, {300, 200, 313, 160}, {300, 200, 340, 187},
    {300, 200, 340, 200}, {300, 200, 300, 240}, {300, 200, 260, 200}, {300, 200, 300, 160},
    {300, 200, 330, 230}, {300, 200, 270, 170}, {300, 200, 300, 200},
};

TEST_F(LinesTest, EveryOctantGivesAConnectedLineThroughBothEndPoints) {
  for (const Segment& s : kSegments) {
    SCOPED_TRACE(testing::Message() << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")");
    machine.screen().pixels.fill(0);
    SetDrawColour(9);
    DrawLine(s.x1, s.y1, s.x2, s.y2);
    const Points lit = Lit();
    const int dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const int major = std::max(std::abs(dx), std::abs(dy));
    // One pixel per step along the major axis, both ends included.
    ASSERT_EQ(static_cast<int>(lit.size()), major + 1);
    EXPECT_TRUE(lit.count({s.x1, s.y1}));
    EXPECT_TRUE(lit.count({s.x2, s.y2}));
    for (const auto& [x, y] : lit) {
      EXPECT_EQ(Pixel(x, y), 9);
      // Within half a pixel of the true line, measured along the minor axis.
      if (std::abs(dx) >= std::abs(dy) && dx != 0) {
        const double ideal = s.y1 + static_cast<double>(dy) * (x - s.x1) / dx;
        EXPECT_LE(std::abs(y - ideal), 0.5 + 1e-9) << x << "," << y;
      } else if (dy != 0) {
        const double ideal = s.x1 + static_cast<double>(dx) * (y - s.y1) / dy;
        EXPECT_LE(std::abs(x - ideal), 0.5 + 1e-9) << x << "," << y;
      }
    }
  }
}

TEST_F(LinesTest, TheSameLineInColourZeroErasesIt) {
  for (const Segment& s : kSegments) {
    SetDrawColour(14);
    DrawLine(s.x1, s.y1, s.x2, s.y2);
    SetDrawColour(0);
    DrawLine(s.x1, s.y1, s.x2, s.y2);
  }
  EXPECT_EQ(LitPixels(), 0);
}

TEST_F(LinesTest, PixelsOffTheScreenAreDropped) {
  SetDrawColour(15);
  DrawLine(-100, 240, 700, 240);  // a row across the whole screen
  DrawLine(-50, -50, 50, 50);     // enters at the top left corner
  DrawLine(639, 600, 639, -5);    // the last column
  DrawLine(-32768, -32768, -1, 32767);  // never on the screen
  DrawLine(700, 10, 32767, 479);
  Points expected;
  for (int x = 0; x < kScreenWidth; ++x) expected.insert({x, 240});
  for (int i = 0; i <= 50; ++i) expected.insert({i, i});
  for (int y = 0; y < kScreenHeight; ++y) expected.insert({639, y});
  EXPECT_EQ(Lit(), expected);
}

TEST_F(LinesTest, PlotPixelSetsOnePixelInItsOwnColourAndDropsOffScreenOnes) {
  SetDrawColour(3);
  PlotPixel(10, 20, 12);
  PlotPixel(-1, 20, 12);
  PlotPixel(640, 479, 12);
  PlotPixel(0, 480, 12);
  EXPECT_EQ(Lit(), (Points{{10, 20}}));
  EXPECT_EQ(Pixel(10, 20), 12);
}

TEST_F(LinesTest, EnteringGraphicsModeShowsABlackScreenWithColour15) {
  SetDrawColour(4);
  DrawLine(0, 0, 639, 479);
  EnterGraphicsMode();
  EXPECT_EQ(machine.screen().mode, DisplayMode::Graphics);
  EXPECT_EQ(LitPixels(), 0);
  DrawLine(5, 5, 5, 5);
  EXPECT_EQ(Pixel(5, 5), 15);
}

}  // namespace
