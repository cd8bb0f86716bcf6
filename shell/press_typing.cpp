// From a press to the key bytes a player would type for it.
#include "shell/press_typing.h"

#include <cstdlib>
#include <optional>

#include "platform/pc/key_codes.h"
#include "rules/geometry.h"
#include "rules/win.h"
#include "shell/menu.h"

namespace {

constexpr Side kSides[] = {Side::Left, Side::Right, Side::Horizontal};

// Is pixel (x, y) inside the triangle of `cell`, or on its outline?
bool InsideCell(const BoardGeometry& board, const CellPosition& cell, int x, int y) {
  const int halfHeight = board.halfHeight;
  // How far below the apex of an Up cell (above that of a Down cell) the pixel lies.
  const int fromApex = OrientationOf(cell.column, cell.row) == Orientation::Up ? y - (cell.y - halfHeight)
                                                                               : cell.y + halfHeight - y;
  if (fromApex < 0 || fromApex > 2 * halfHeight) return false;
  return 2 * halfHeight * std::abs(x - cell.x) <= board.halfWidth * fromApex;
}

int SquaredDistance(const CellPosition& cell, int x, int y) {
  return (x - cell.x) * (x - cell.x) + (y - cell.y) * (y - cell.y);
}

// The arrow that moves the Cursor from the Gap across its side `side`.
uint8_t ArrowAcross(Side side, Orientation gapShape) {
  switch (side) {
    case Side::Left:
      return kScanLeft;
    case Side::Right:
      return kScanRight;
    case Side::Horizontal:
      break;
  }
  // An Up Gap's horizontal side is its base, a Down Gap's its top.
  return gapShape == Orientation::Up ? kScanDown : kScanUp;
}

uint8_t OppositeArrow(uint8_t arrow) {
  switch (arrow) {
    case kScanLeft:
      return kScanRight;
    case kScanRight:
      return kScanLeft;
    case kScanUp:
      return kScanDown;
    default:
      return kScanUp;
  }
}

void AddArrow(PressBytes& keys, uint8_t arrow) {
  keys.Add(kExtendedKeyPrefix);
  keys.Add(arrow);
}

bool SameCell(const CellPosition& a, const CellPosition& b) { return a.column == b.column && a.row == b.row; }

}  // namespace

PressBytes PlayPressKeys(const GameState& game, const CellPosition& gap, const CellPosition& cursor, int x, int y) {
  const BoardGeometry& board = GeometryOf(game.Size);
  PressBytes keys;
  if (InsideCell(board, gap, x, y)) return keys;

  // The nearest of the Gap's neighbours, and the side of the Gap it lies across; and the side
  // the Cursor stands across, when it is off the Gap.
  std::optional<Side> target;
  std::optional<Side> cursorSide;
  CellPosition targetCell{};
  int nearest = board.rowHeight * board.rowHeight + 1;  // farther than one cell's height
  bool tie = false;
  for (Side side : kSides) {
    CellPosition neighbour{};
    if (!EdgeNeighbour(game.Size, gap.column, gap.row, side, neighbour)) continue;
    if (SameCell(neighbour, cursor)) cursorSide = side;
    const int distance = SquaredDistance(neighbour, x, y);
    if (distance < nearest) {
      nearest = distance;
      target = side;
      targetCell = neighbour;
      tie = false;
    } else if (distance == nearest) {
      tie = true;
    }
  }
  if (!target || tie) return keys;

  const Orientation gapShape = OrientationOf(gap.column, gap.row);
  if (!SameCell(targetCell, cursor)) {
    if (cursorSide) AddArrow(keys, OppositeArrow(ArrowAcross(*cursorSide, gapShape)));
    AddArrow(keys, ArrowAcross(*target, gapShape));
  }
  keys.Add(kKeyReturn);
  return keys;
}

PressTyping::PressTyping(const GameState& game) : game_(game) {}

void PressTyping::BeforeKey(const GameState&, const CellPosition& gap, const CellPosition& cursor) {
  gap_ = gap;
  cursor_ = cursor;
}

PressBytes PressTyping::KeysOf(const PointerPress& press) {
  PressBytes keys;
  if (press.onText == GraphicsShown()) return keys;  // made on the other screen
  if (press.onText) {
    if (const std::optional<uint8_t> key = MenuKeyAt(press.x, press.y)) {
      keys.Add(kExtendedKeyPrefix);
      keys.Add(*key);
    }
    return keys;
  }
  // The play loop leaves a won board behind only to play the melody and read the two lines.
  if (IsWon(game_)) {
    keys.Add(kKeyReturn);
    return keys;
  }
  return PlayPressKeys(game_, gap_, cursor_, press.x, press.y);
}
