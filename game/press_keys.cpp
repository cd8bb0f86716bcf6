// From a press on the board to the keys that tip the stone pressed.
#include "game/press_keys.h"

#include <optional>

#include "rules/cursor.h"
#include "rules/geometry.h"

namespace {

constexpr Side kSides[] = {Side::Left, Side::Right, Side::Horizontal};

int SquaredDistance(const CellPosition& cell, int x, int y) {
  return (x - cell.x) * (x - cell.x) + (y - cell.y) * (y - cell.y);
}

// The Gap's edge neighbour nearest to (x, y), if it lies within one cell's height and no other
// is as near.
std::optional<CellPosition> NearestNeighbour(BoardSize size, const CellPosition& gap, int x, int y) {
  const BoardGeometry& board = GeometryOf(size);
  std::optional<CellPosition> nearestCell;
  int nearest = board.rowHeight * board.rowHeight + 1;  // farther than one cell's height
  bool tie = false;
  for (Side side : kSides) {
    CellPosition neighbour{};
    if (!EdgeNeighbour(size, gap.column, gap.row, side, neighbour)) continue;
    const int distance = SquaredDistance(neighbour, x, y);
    if (distance < nearest) {
      nearest = distance;
      nearestCell = neighbour;
      tie = false;
    } else if (distance == nearest) {
      tie = true;
    }
  }
  if (tie) return std::nullopt;
  return nearestCell;
}

}  // namespace

PressBytes PlayPressKeys(const GameState& game, const CellPosition& gap, const CellPosition& cursor, int x, int y) {
  PressBytes keys;
  const std::optional<CellPosition> stone = NearestNeighbour(game.Size, gap, x, y);
  if (!stone) return keys;
  const TipKeys tipKeys = KeysToTip(gap, cursor, *stone);
  for (size_t at = 0; at < tipKeys.count; ++at) keys.Add(tipKeys.bytes[at]);
  return keys;
}
