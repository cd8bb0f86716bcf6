// The borders of the corner regions, drawn over the board for a key's time.
#include "shell/region_borders.h"

#include <cctype>

#include "platform/pc/palette.h"
#include "rules/geometry.h"
#include "rules/win.h"

namespace {
// Not a stone's colour, nor the Cursor's white.
constexpr uint8_t kBorderColour = palette::kLightMagenta;
}  // namespace

std::array<ScreenLine, 3> RegionBorderLines(BoardSize size) {
  const BoardGeometry& board = GeometryOf(size);
  // The board's corners are the outer corners of its CornerStones; the lines join the middles
  // of its sides.
  const int left = board.leftCorner.x - board.halfWidth, right = board.rightCorner.x + board.halfWidth;
  const int bottom = board.leftCorner.y + board.halfHeight, top = board.topCorner.y - board.halfHeight;
  const int apex = board.topCorner.x;
  const auto middle = [](int a, int b) { return static_cast<int16_t>((a + b) / 2); };
  const ScreenPoint base{middle(left, right), static_cast<int16_t>(bottom)};
  const ScreenPoint leftSide{middle(left, apex), middle(bottom, top)};
  const ScreenPoint rightSide{middle(right, apex), middle(bottom, top)};
  return {ScreenLine{base.x, base.y, leftSide.x, leftSide.y}, ScreenLine{leftSide.x, leftSide.y, rightSide.x, rightSide.y},
          ScreenLine{rightSide.x, rightSide.y, base.x, base.y}};
}

void RegionBorders::AfterKey(const GameState& game, uint8_t key) {
  if (!on_ || std::tolower(key) != kShowRegionsKey || IsWon(game)) return;
  const std::array<ScreenLine, 3> lines = RegionBorderLines(game.Size);
  DrawOverlay(lines, kBorderColour);
}
