// The window's default scale: the largest whole one that fits the desktop's usable area.
#include <gtest/gtest.h>

#include "platform/hosts/sdl/sdl_window.h"

namespace {

TEST(WindowScaleTest, TheLargestWholeScaleThatFitsTheUsableArea) {
  const struct {
    int width, height, scale;
  } cases[] = {
      {1280, 1024, 2},  // 1280 x 960 fits, 1920 x 1440 does not
      {1920, 1040, 2},  // a full-HD desktop less its panel
      {1920, 1440, 3},  // exactly three times
      {3840, 2100, 4},  // 4K less its panel: the height decides
      {1024, 768, 1},
      {600, 400, 1},  // smaller than the frame: still once
      {10000, 10000, SdlWindow::kLargestScale},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LargestScaleThatFits(c.width, c.height), c.scale) << c.width << " x " << c.height;
  }
}

}  // namespace
