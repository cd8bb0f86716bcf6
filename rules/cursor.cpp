// The Cursor's moves around the Gap, tested key by key in the order the play loop tests them.
#include "rules/cursor.h"

#include "rules/geometry.h"

namespace {

bool SameCell(const CellPosition& a, const CellPosition& b) { return a.column == b.column && a.row == b.row; }

CursorMove Refused(const CellPosition& cursor) { return {CursorStep::Refused, cursor}; }
CursorMove OntoGap(const CellPosition& gap) { return {CursorStep::OntoGap, gap}; }
CursorMove OffGapTo(int column, int row, int x, int y) {
  return {CursorStep::OffGap, CellPosition{static_cast<int16_t>(column), static_cast<int16_t>(row),
                                           static_cast<int16_t>(x), static_cast<int16_t>(y)}};
}

CursorMove MoveUp(const BoardGeometry& board, const CellPosition& gap, const CellPosition& cursor, Orientation shape) {
  if (!(cursor.column == gap.column || cursor.row < gap.row)) return Refused(cursor);
  if (shape == Orientation::Up) return Refused(cursor);
  // Above the Down cell of the top row lies the top CornerStone.
  if (cursor.row >= board.rows) return Refused(cursor);
  if (cursor.row == gap.row) {
    // Rows 1 and 2 begin at the same x; between higher rows the column shifts by one.
    const int column = gap.row >= 2 ? gap.column - 1 : gap.column;
    return OffGapTo(column, gap.row + 1, gap.x, gap.y - board.rowHeight);
  }
  if (cursor.row == gap.row - 1) return OntoGap(gap);
  return Refused(cursor);  // not beside the Gap: the Cursor never stands there
}

CursorMove MoveDown(const BoardGeometry& board, const CellPosition& gap, const CellPosition& cursor, Orientation shape) {
  if (!(cursor.column == gap.column || cursor.row > gap.row)) return Refused(cursor);
  if (shape == Orientation::Down) return Refused(cursor);
  // Below an Up cell of row 1 lies the board's edge.
  if (cursor.row == 1) return Refused(cursor);
  if (cursor.row == gap.row) {
    const int column = gap.row >= 3 ? gap.column + 1 : gap.column;
    return OffGapTo(column, gap.row - 1, gap.x, gap.y + board.rowHeight);
  }
  if (cursor.row == gap.row + 1) return OntoGap(gap);
  return Refused(cursor);  // not beside the Gap: the Cursor never stands there
}

CursorMove MoveLeft(const BoardGeometry& board, const CellPosition& gap, const CellPosition& cursor) {
  if (cursor.row != gap.row) return Refused(cursor);
  // Left of the first cell: the left CornerStone (row 1) or the board's edge.
  if (cursor.column == 1) return Refused(cursor);
  if (cursor.column == gap.column) return OffGapTo(gap.column - 1, gap.row, gap.x - board.halfWidth, gap.y);
  if (cursor.column == gap.column + 1) return OntoGap(gap);
  return Refused(cursor);  // already left of the Gap
}

bool OnLastCellOfRow(const BoardGeometry& board, const CellPosition& cursor) {
  if (cursor.row == 1) return cursor.column >= board.rowOneCells;
  return 2 * cursor.row + cursor.column >= board.rowEndSum;
}

CursorMove MoveRight(const BoardGeometry& board, const CellPosition& gap, const CellPosition& cursor) {
  if (cursor.row != gap.row) return Refused(cursor);
  // Right of the last cell: the right CornerStone (row 1) or the board's edge.
  if (OnLastCellOfRow(board, cursor)) return Refused(cursor);
  if (cursor.column == gap.column) return OffGapTo(gap.column + 1, gap.row, gap.x + board.halfWidth, gap.y);
  if (cursor.column == gap.column - 1) return OntoGap(gap);
  return Refused(cursor);  // already right of the Gap
}

void AddArrow(TipKeys& keys, Arrow arrow) {
  keys.bytes[keys.count++] = kExtendedKeyPrefix;
  keys.bytes[keys.count++] = static_cast<uint8_t>(arrow);
}

}  // namespace

std::optional<Arrow> ArrowOfKey(uint8_t key) {
  switch (key) {
    case kScanUp: return Arrow::Up;
    case kScanDown: return Arrow::Down;
    case kScanLeft: return Arrow::Left;
    case kScanRight: return Arrow::Right;
    default: return std::nullopt;
  }
}

Arrow OppositeArrow(Arrow arrow) {
  switch (arrow) {
    case Arrow::Up: return Arrow::Down;
    case Arrow::Down: return Arrow::Up;
    case Arrow::Left: return Arrow::Right;
    case Arrow::Right: break;
  }
  return Arrow::Left;
}

CursorMove MoveCursor(BoardSize size, const CellPosition& gap, const CellPosition& cursor, Orientation cursorShape,
                      Arrow arrow) {
  const BoardGeometry& board = GeometryOf(size);
  switch (arrow) {
    case Arrow::Up: return MoveUp(board, gap, cursor, cursorShape);
    case Arrow::Down: return MoveDown(board, gap, cursor, cursorShape);
    case Arrow::Left: return MoveLeft(board, gap, cursor);
    case Arrow::Right: break;
  }
  return MoveRight(board, gap, cursor);
}

Arrow ArrowOnto(const CellPosition& gap, const CellPosition& neighbour) {
  if (neighbour.row == gap.row) return neighbour.column < gap.column ? Arrow::Left : Arrow::Right;
  // Across the horizontal side: an Up Gap's base, a Down Gap's top.
  return OrientationOf(gap.column, gap.row) == Orientation::Up ? Arrow::Down : Arrow::Up;
}

TipKeys KeysToTip(const CellPosition& gap, const CellPosition& cursor, const CellPosition& stone) {
  TipKeys keys;
  if (!SameCell(cursor, stone)) {
    if (!SameCell(cursor, gap)) AddArrow(keys, OppositeArrow(ArrowOnto(gap, cursor)));
    AddArrow(keys, ArrowOnto(gap, stone));
  }
  keys.bytes[keys.count++] = kKeyReturn;
  return keys;
}
