// The win test over the three CornerRegions, each carried as column ranges per row.
#include "rules/win.h"

#include "rules/geometry.h"

namespace {

// Does every cell of row `row` from `first` to `last` hold `colour`?
bool RowHolds(const Board& front, int16_t row, int first, int last, StoneColour colour) {
  for (int column = first; column <= last; ++column) {
    if (front.at(static_cast<int16_t>(column), row) != colour) return false;
  }
  return true;
}

// The board splits into four sub-triangles of half the side h: one at each corner, and one in
// the centre pointing down. A CornerRegion is a corner sub-triangle without its CornerStone.
// Row 1 lacks the two bottom CornerStones, so the borders there lie one column further left.

bool LeftRegionHolds(const Board& front, int n, StoneColour colour) {
  const int h = n / 2;
  if (!RowHolds(front, 1, 1, 2 * h - 2, colour)) return false;
  for (int row = 2; row <= h; ++row) {
    if (!RowHolds(front, static_cast<int16_t>(row), 1, 2 * (h - row) + 1, colour)) return false;
  }
  return true;
}

bool RightRegionHolds(const Board& front, int n, StoneColour colour) {
  const int h = n / 2;
  if (!RowHolds(front, 1, 2 * h, 2 * n - 3, colour)) return false;
  for (int row = 2; row <= h; ++row) {
    if (!RowHolds(front, static_cast<int16_t>(row), 2 * h + 1, 2 * (n - row) + 1, colour)) {
      return false;
    }
  }
  return true;
}

bool TopRegionHolds(const Board& front, int n, StoneColour colour) {
  for (int row = n / 2 + 1; row <= n - 1; ++row) {
    if (!RowHolds(front, static_cast<int16_t>(row), 1, 2 * (n - row) + 1, colour)) return false;
  }
  return true;
}

}  // namespace

bool IsWon(const GameState& game, uint8_t size) {
  if (size != kMini && size != kMaxi) return false;
  const int n = GeometryOf(size).sideTriangles;
  const Board& front = game.FrontBoard;
  const bool left = LeftRegionHolds(front, n, game.LeftCornerColour);
  const bool right = RightRegionHolds(front, n, game.RightCornerColour);
  const bool top = TopRegionHolds(front, n, game.TopCornerColour);
  return left && right && top;
}
