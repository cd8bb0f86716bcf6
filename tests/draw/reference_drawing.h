// Reference drawings for the tests: the lines a shape should consist of, rasterised with the
// platform's line routine on a scratch screen, as sets of pixels to compare with the real screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "rules/board.h"
#include "platform/machine/screen.h"

namespace reference {

struct Line {
  int x1, y1, x2, y2;
  bool operator==(const Line&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << "(" << line.x1 << ", " << line.y1 << ") to (" << line.x2 << ", " << line.y2
             << ")";
}

// A set of screen pixels, as sorted indices y * 640 + x.
struct PixelSet {
  std::vector<int> indices;
  bool operator==(const PixelSet&) const = default;
  bool Contains(int x, int y) const {
    return std::binary_search(indices.begin(), indices.end(), y * kScreenWidth + x);
  }
  size_t size() const { return indices.size(); }
};

inline std::ostream& operator<<(std::ostream& out, const PixelSet& set) {
  out << set.indices.size() << " pixels";
  size_t shown = 0;
  for (int index : set.indices) {
    if (shown++ == 12) return out << " ...";
    out << " (" << index % kScreenWidth << "," << index / kScreenWidth << ")";
  }
  return out;
}

// The pixels that are in `a` but not in `b`.
inline PixelSet Difference(const PixelSet& a, const PixelSet& b) {
  PixelSet result;
  std::set_difference(a.indices.begin(), a.indices.end(), b.indices.begin(), b.indices.end(),
                      std::back_inserter(result.indices));
  return result;
}

// Pixels of the screen whose colour satisfies `wanted`.
template <typename Predicate>
PixelSet PixelsWhere(const Screen& screen, Predicate wanted) {
  PixelSet result;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (wanted(screen.Pixel(x, y))) result.indices.push_back(y * kScreenWidth + x);
    }
  }
  return result;
}

inline PixelSet LitPixels(const Screen& screen) {
  return PixelsWhere(screen, [](uint8_t colour) { return colour != 0; });
}

inline PixelSet PixelsOfColour(const Screen& screen, uint8_t colour) {
  return PixelsWhere(screen, [colour](uint8_t c) { return c == colour; });
}

// Rasterises lines and single points on a scratch screen and returns what they cover.
inline PixelSet Render(const std::vector<Line>& lines, const std::vector<Line>& points = {}) {
  auto scratch = std::make_unique<Screen>();
  for (const Line& line : lines) RasteriseLine(*scratch, line.x1, line.y1, line.x2, line.y2, 1);
  for (const Line& point : points) {
    if (point.x1 >= 0 && point.x1 < kScreenWidth && point.y1 >= 0 && point.y1 < kScreenHeight) {
      scratch->Pixel(point.x1, point.y1) = 1;
    }
  }
  return LitPixels(*scratch);
}

// The three lines of an outline of half width a and half height b: up the left side to the
// apex, down the right side, back along the horizontal side.
inline std::vector<Line> OutlineLines(Orientation orientation, int x, int y, int a, int b) {
  const int side = orientation == Orientation::Up ? y + b : y - b;
  const int apex = orientation == Orientation::Up ? y - b : y + b;
  return {{x - a, side, x, apex}, {x, apex, x + a, side}, {x + a, side, x - a, side}};
}

// Half width and half height of a cell's outline for a BoardSize.
inline int OutlineHalfWidth(BoardSize size) { return size == BoardSize::Maxi ? 20 : 25; }
inline int OutlineHalfHeight(BoardSize size) { return size == BoardSize::Maxi ? 16 : 20; }

inline PixelSet OutlinePixels(Orientation orientation, int x, int y, BoardSize size) {
  return Render(OutlineLines(orientation, x, y, OutlineHalfWidth(size), OutlineHalfHeight(size)));
}

}  // namespace reference
