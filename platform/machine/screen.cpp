// Bresenham line drawing into the graphics buffer, clipped to the screen.
#include "platform/machine/screen.h"

#include <algorithm>
#include <cstdlib>

namespace {

void HorizontalRun(Screen& screen, int x1, int x2, int y, uint8_t colour) {
  if (y < 0 || y >= kScreenHeight) return;
  const int first = std::max(std::min(x1, x2), 0);
  const int last = std::min(std::max(x1, x2), kScreenWidth - 1);
  if (first > last) return;
  std::fill_n(&screen.Pixel(first, y), last - first + 1, colour);
}

}  // namespace

ScreenArea ScreenArea::OfPixels(int x1, int y1, int x2, int y2) {
  return ScreenArea{DisplayMode::Graphics, std::max(std::min(x1, x2), 0), std::max(std::min(y1, y2), 0),
                    std::min(std::max(x1, x2) + 1, static_cast<int>(kScreenWidth)),
                    std::min(std::max(y1, y2) + 1, static_cast<int>(kScreenHeight))};
}

ScreenArea ScreenArea::OfTextRun(int row, int first, int last) {
  return ScreenArea{DisplayMode::Text, first - 1, row - 1, last, row};
}

void ScreenArea::Add(const ScreenArea& other) {
  if (other.Empty()) return;
  if (Empty()) {
    *this = other;
    return;
  }
  left = std::min(left, other.left);
  top = std::min(top, other.top);
  right = std::max(right, other.right);
  bottom = std::max(bottom, other.bottom);
}

void RasteriseLine(Screen& screen, int x1, int y1, int x2, int y2, uint8_t colour) {
  if (y1 == y2) {
    HorizontalRun(screen, x1, x2, y1, colour);
    return;
  }
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (int x = x1, y = y1;;) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) {
      screen.Pixel(x, y) = colour;
    }
    if (x == x2 && y == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}
