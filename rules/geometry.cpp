// The shape of the board for both sizes, from one table of constants per size.
#include "rules/geometry.h"

#include "platform/pc/palette.h"

namespace {

// Per size, in the order of BoardSize::Index: Mini, Maxi.
constexpr BoardGeometry kGeometries[] = {
    {
        .sideTriangles = 10,
        .rows = 9,
        .rowOneCells = 17,
        .halfWidth = 25,
        .halfHeight = 20,
        .rowHeight = 40,
        .firstX = 101,
        .bottomY = 426,
        .stonesPerColour = 24,
        .rowEndSum = 21,
        .startCell = {7, 4, 301, 306},
        .startOrientation = Orientation::Up,
        .lastCell = {3, 9, 326, 106},
        .leftCorner = {76, 426},
        .rightCorner = {526, 426},
        .topCorner = {301, 66},
    },
    {
        .sideTriangles = 14,
        .rows = 13,
        .rowOneCells = 25,
        .halfWidth = 20,
        .halfHeight = 16,
        .rowHeight = 32,
        .firstX = 61,
        .bottomY = 462,
        .stonesPerColour = 48,
        .rowEndSum = 29,
        .startCell = {10, 5, 301, 334},
        .startOrientation = Orientation::Down,
        .lastCell = {3, 13, 321, 78},
        .leftCorner = {41, 462},
        .rightCorner = {561, 462},
        .topCorner = {301, 46},
    },
};

// Palette colours of the StoneColour codes 0 (Gap) to 4.
constexpr uint8_t kScreenColours[] = {palette::kBlack, palette::kRed, palette::kBlue, palette::kYellow,
                                      palette::kGreen};

}  // namespace

const BoardGeometry& GeometryOf(BoardSize size) { return kGeometries[size.Index()]; }

int16_t CellsInRow(BoardSize size, int16_t row) {
  const BoardGeometry& board = GeometryOf(size);
  if (row < 1 || row > board.rows) return 0;
  if (row == 1) return board.rowOneCells;
  return static_cast<int16_t>(2 * (board.sideTriangles - row) + 1);
}

bool IsCell(BoardSize size, int16_t column, int16_t row) {
  return column >= 1 && column <= CellsInRow(size, row);
}

Orientation OrientationOf(int16_t column, int16_t row) {
  const bool odd = column % 2 != 0;
  if (row == 1) return odd ? Orientation::Down : Orientation::Up;
  return odd ? Orientation::Up : Orientation::Down;
}

CellPosition CellAt(BoardSize size, int16_t column, int16_t row) {
  const BoardGeometry& board = GeometryOf(size);
  // From row 2 on each row begins W further right than the one below; rows 1 and 2 align.
  const int rowShift = row >= 2 ? row - 2 : 0;
  const int x = board.firstX + board.halfWidth * (rowShift + column - 1);
  const int y = board.bottomY - board.rowHeight * (row - 1);
  return CellPosition{column, row, static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

bool EdgeNeighbour(BoardSize size, int16_t column, int16_t row, Side side, CellPosition& neighbour) {
  int16_t c = column;
  int16_t r = row;
  switch (side) {
    case Side::Left:
      --c;
      break;
    case Side::Right:
      ++c;
      break;
    case Side::Horizontal:
      if (OrientationOf(column, row) == Orientation::Up) {
        // The Down cell below the base; row 1 has the board's bottom edge there.
        if (row == 1) return false;
        r = static_cast<int16_t>(row - 1);
        if (row >= 3) ++c;
      } else {
        // The Up cell above the top side; above the top row lies the top CornerStone.
        r = static_cast<int16_t>(row + 1);
        if (row >= 2) --c;
      }
      break;
  }
  if (!IsCell(size, c, r)) return false;
  neighbour = CellAt(size, c, r);
  return true;
}

namespace {

// Where the regions of a row meet. The board splits into four sub-triangles of half the side h:
// one at each corner, and one in the centre pointing down; the rows above h are the top one's.
// Below, the left region holds the columns up to leftEnd and the right one those from
// rightBegin on. Row 1 lacks the two bottom CornerStones, so the borders there lie one column
// further left than in the rows above.
struct RowBorders {
  bool top;
  int leftEnd, rightBegin;
};

RowBorders BordersOf(BoardSize size, int16_t row) {
  const int h = GeometryOf(size).sideTriangles / 2;
  if (row > h) return {true, 0, 0};
  return {false, row == 1 ? 2 * h - 2 : 2 * (h - row) + 1, row == 1 ? 2 * h : 2 * h + 1};
}

}  // namespace

Region RegionOf(BoardSize size, int16_t column, int16_t row) {
  const RowBorders borders = BordersOf(size, row);
  if (borders.top) return Region::Top;
  if (column <= borders.leftEnd) return Region::Left;
  if (column >= borders.rightBegin) return Region::Right;
  return Region::Centre;
}

ColumnSpan RegionColumns(BoardSize size, Region region, int16_t row) {
  const RowBorders borders = BordersOf(size, row);
  const int16_t cells = CellsInRow(size, row);
  constexpr ColumnSpan kNone{1, 0};
  if (borders.top) return region == Region::Top ? ColumnSpan{1, cells} : kNone;
  switch (region) {
    case Region::Left: return {1, static_cast<int16_t>(borders.leftEnd)};
    case Region::Right: return {static_cast<int16_t>(borders.rightBegin), cells};
    case Region::Centre: return {static_cast<int16_t>(borders.leftEnd + 1), static_cast<int16_t>(borders.rightBegin - 1)};
    case Region::Top: break;
  }
  return kNone;
}

uint8_t ScreenColourOf(StoneColour colour) {
  if (!IsStoneColour(colour)) return palette::kBlack;
  return kScreenColours[static_cast<int>(colour)];
}
