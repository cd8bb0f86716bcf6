// Cells per row, orientations, centres and edge neighbours of both board sizes.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/geometry.h"

namespace {

// Holds the geometry functions to literal tables of cells, centres and neighbours, then to rules
// that must hold over both whole boards. The tables pin single values, such as where a row starts
// or what lies across a side, while the whole-board loops catch a mistake in a cell that no table
// lists. CellAt is checked against literal coordinates first, and the later tests take its result
// as the expected value. Screen y grows downwards, so row 1, at the bottom, has the largest y.
// Most loops put the board and cell into a SCOPED_TRACE, so a failure names its case.
std::string Name(BoardSize size, int column, int row) {
  return std::string(size == BoardSize::Mini ? "Mini" : "Maxi") + " (" + std::to_string(column) + "," +
         std::to_string(row) + ")";
}

// Each row: its y, the x of its column 1 and its number of cells.
struct RowCase {
  BoardSize size;
  int16_t row, y, firstX, cells;
};

// From row 3 on, each row starts one half width further right and is two cells shorter, as on Mini
// from 101 and 17 cells to 126 and 15. Rows 1 and 2 are equally long because the CornerStones take
// both ends of row 1. Rows lie 40 apart on Mini and 32 on Maxi.
const std::vector<RowCase> kRows = {
    {BoardSize::Mini, 1, 426, 101, 17}, {BoardSize::Mini, 2, 386, 101, 17}, {BoardSize::Mini, 3, 346, 126, 15},
    {BoardSize::Mini, 4, 306, 151, 13}, {BoardSize::Mini, 5, 266, 176, 11}, {BoardSize::Mini, 6, 226, 201, 9},
    {BoardSize::Mini, 7, 186, 226, 7},  {BoardSize::Mini, 8, 146, 251, 5},  {BoardSize::Mini, 9, 106, 276, 3},
    {BoardSize::Maxi, 1, 462, 61, 25},  {BoardSize::Maxi, 2, 430, 61, 25},  {BoardSize::Maxi, 3, 398, 81, 23},
    {BoardSize::Maxi, 4, 366, 101, 21}, {BoardSize::Maxi, 5, 334, 121, 19}, {BoardSize::Maxi, 6, 302, 141, 17},
    {BoardSize::Maxi, 7, 270, 161, 15}, {BoardSize::Maxi, 8, 238, 181, 13}, {BoardSize::Maxi, 9, 206, 201, 11},
    {BoardSize::Maxi, 10, 174, 221, 9}, {BoardSize::Maxi, 11, 142, 241, 7}, {BoardSize::Maxi, 12, 110, 261, 5},
    {BoardSize::Maxi, 13, 78, 281, 3},
};

TEST(Geometry, RowsStartAndCountAsListed) {
  for (const RowCase& c : kRows) {
    SCOPED_TRACE(Name(c.size, 1, c.row));
    EXPECT_EQ(CellsInRow(c.size, c.row), c.cells);
    const CellPosition first = CellAt(c.size, 1, c.row);
    EXPECT_EQ(first.x, c.firstX);
    EXPECT_EQ(first.y, c.y);
    // The row's cells step W to the right, and the row holds exactly its cells.
    const CellPosition last = CellAt(c.size, c.cells, c.row);
    // Mini row 1 ends at 101 + 16 * 25 = 501, the x that kCells lists for column 17.
    EXPECT_EQ(last.x, c.firstX + (c.cells - 1) * GeometryOf(c.size).halfWidth);
    EXPECT_TRUE(IsCell(c.size, c.cells, c.row));
    // Columns run from 1 to the row's count, so the first column past the end and column 0 must
    // both be refused.
    EXPECT_FALSE(IsCell(c.size, c.cells + 1, c.row));
    EXPECT_FALSE(IsCell(c.size, 0, c.row));
  }
  for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
    const int16_t n = GeometryOf(size).sideTriangles;
    EXPECT_EQ(CellsInRow(size, 0), 0);
    EXPECT_EQ(CellsInRow(size, n), 0);  // the top CornerStone's row holds no cells
    int cells = 0;
    for (int16_t row = 1; row < n; ++row) cells += CellsInRow(size, row);
    // A triangle with n small triangles along its side holds n * n of them, and the three
    // CornerStones are not cells: 97 + 3 = 10 * 10 on Mini, 193 + 3 = 14 * 14 on Maxi.
    EXPECT_EQ(cells + 3, n * n);
  }
}

struct CellCase {
  BoardSize size;
  int16_t column, row;
  Orientation orientation;
  int16_t x, y;
};

// Odd columns point Down in row 1 but Up from row 2 on, because the left CornerStone stands before
// column 1 in row 1 and shifts the alternation by one.
const std::vector<CellCase> kCells = {
    {BoardSize::Mini, 1, 1, Orientation::Down, 101, 426}, {BoardSize::Mini, 2, 1, Orientation::Up, 126, 426},
    {BoardSize::Mini, 1, 2, Orientation::Up, 101, 386},   {BoardSize::Mini, 2, 2, Orientation::Down, 126, 386},
    {BoardSize::Mini, 1, 3, Orientation::Up, 126, 346},   {BoardSize::Mini, 17, 1, Orientation::Down, 501, 426},
    {BoardSize::Mini, 7, 4, Orientation::Up, 301, 306},   {BoardSize::Mini, 8, 3, Orientation::Down, 301, 346},
    {BoardSize::Mini, 6, 4, Orientation::Down, 276, 306}, {BoardSize::Mini, 8, 4, Orientation::Down, 326, 306},
    {BoardSize::Mini, 1, 9, Orientation::Up, 276, 106},   {BoardSize::Mini, 2, 9, Orientation::Down, 301, 106},
    {BoardSize::Mini, 3, 9, Orientation::Up, 326, 106},   {BoardSize::Maxi, 1, 1, Orientation::Down, 61, 462},
    {BoardSize::Maxi, 25, 1, Orientation::Down, 541, 462}, {BoardSize::Maxi, 10, 5, Orientation::Down, 301, 334},
    {BoardSize::Maxi, 9, 6, Orientation::Up, 301, 302},   {BoardSize::Maxi, 9, 5, Orientation::Up, 281, 334},
    {BoardSize::Maxi, 11, 5, Orientation::Up, 321, 334},  {BoardSize::Maxi, 1, 13, Orientation::Up, 281, 78},
    {BoardSize::Maxi, 2, 13, Orientation::Down, 301, 78}, {BoardSize::Maxi, 3, 13, Orientation::Up, 321, 78},
};

TEST(Geometry, CellsHaveTheirOrientationAndCentre) {
  for (const CellCase& c : kCells) {
    SCOPED_TRACE(Name(c.size, c.column, c.row));
    // Orientation depends on column and row alone, so one rule has to serve both sizes.
    EXPECT_EQ(OrientationOf(c.column, c.row), c.orientation);
    EXPECT_EQ(CellAt(c.size, c.column, c.row), (CellPosition{c.column, c.row, c.x, c.y}));
  }
}

TEST(Geometry, SizeTablesAgreeWithTheCells) {
  struct Expected {
    BoardSize size;
    CellPosition start, last;
    ScreenPoint left, right, top;
    // Four colours of this many stones and one Gap fill the board: 4 * 24 + 1 = 97 cells on Mini,
    // 4 * 48 + 1 = 193 on Maxi.
    uint8_t stones;
  };
  for (const Expected& e :
       {Expected{BoardSize::Mini, {7, 4, 301, 306}, {3, 9, 326, 106}, {76, 426}, {526, 426}, {301, 66}, 24},
        Expected{BoardSize::Maxi, {10, 5, 301, 334}, {3, 13, 321, 78}, {41, 462}, {561, 462}, {301, 46},
                 48}}) {
    const BoardGeometry& board = GeometryOf(e.size);
    EXPECT_EQ(board.startCell, e.start);
    // The stored start cell must match the literal and also what CellAt works out, so neither the
    // table nor the formula can change alone.
    EXPECT_EQ(board.startCell, CellAt(e.size, e.start.column, e.start.row));
    EXPECT_EQ(board.startOrientation, OrientationOf(e.start.column, e.start.row));
    EXPECT_EQ(board.lastCell, CellAt(e.size, e.last.column, e.last.row));
    EXPECT_EQ(board.lastCell, e.last);
    EXPECT_EQ(board.leftCorner, e.left);
    EXPECT_EQ(board.rightCorner, e.right);
    EXPECT_EQ(board.topCorner, e.top);
    EXPECT_EQ(board.stonesPerColour, e.stones);
    // The CornerStones sit one step beyond the ends of row 1 and one row above the top row.
    const CellPosition first = CellAt(e.size, 1, 1);
    const CellPosition end = CellAt(e.size, board.rowOneCells, 1);
    // The top row has three cells, and its middle one, column 2, lies straight below the top
    // CornerStone.
    const CellPosition apex = CellAt(e.size, 2, board.rows);
    // Adding or subtracting int16_t values gives an int, which braces will not narrow without the
    // cast. On Mini the left corner is 101 - 25 = 76.
    EXPECT_EQ(e.left, (ScreenPoint{static_cast<int16_t>(first.x - board.halfWidth), first.y}));
    EXPECT_EQ(e.right, (ScreenPoint{static_cast<int16_t>(end.x + board.halfWidth), end.y}));
    EXPECT_EQ(e.top, (ScreenPoint{apex.x, static_cast<int16_t>(apex.y - board.rowHeight)}));
    // Row r >= 2 ends at column K - 2r.
    for (int16_t row = 2; row <= board.rows; ++row) {
      // K is 21 on Mini, so row 2 ends at 17 and row 9 at 3. Row 1 is left out because the formula
      // would give 19, counting the two CornerStones.
      EXPECT_EQ(CellsInRow(e.size, row), board.rowEndSum - 2 * row);
    }
  }
}

struct NeighbourCase {
  BoardSize size;
  int16_t column, row;
  Side side;
  std::optional<std::pair<int16_t, int16_t>> neighbour;  // none: CornerStone or board edge
};

// Across a horizontal side an Up cell looks one row down and a Down cell one row up. Above row 2
// the column changes too, since each row starts one half width further right: (1,3) lies over
// (2,2), both at x 126.
const std::vector<NeighbourCase> kNeighbours = {
    {BoardSize::Mini, 1, 1, Side::Horizontal, {{1, 2}}},  // rows 1 and 2 keep the column
    {BoardSize::Mini, 1, 2, Side::Horizontal, {{1, 1}}},
    {BoardSize::Mini, 1, 3, Side::Horizontal, {{2, 2}}},  // higher rows shift it by one
    {BoardSize::Mini, 2, 2, Side::Horizontal, {{1, 3}}},
    {BoardSize::Mini, 7, 4, Side::Horizontal, {{8, 3}}},
    {BoardSize::Mini, 7, 4, Side::Left, {{6, 4}}},
    {BoardSize::Mini, 7, 4, Side::Right, {{8, 4}}},
    {BoardSize::Mini, 1, 1, Side::Left, std::nullopt},    // left CornerStone
    {BoardSize::Mini, 17, 1, Side::Right, std::nullopt},  // right CornerStone
    {BoardSize::Mini, 2, 1, Side::Horizontal, std::nullopt},  // bottom edge
    {BoardSize::Mini, 2, 9, Side::Horizontal, std::nullopt},  // top CornerStone
    {BoardSize::Mini, 1, 3, Side::Left, std::nullopt},
    {BoardSize::Mini, 15, 3, Side::Right, std::nullopt},
    {BoardSize::Mini, 3, 9, Side::Right, std::nullopt},
    {BoardSize::Maxi, 10, 5, Side::Horizontal, {{9, 6}}},
    {BoardSize::Maxi, 9, 6, Side::Horizontal, {{10, 5}}},
    {BoardSize::Maxi, 25, 1, Side::Horizontal, {{25, 2}}},
    {BoardSize::Maxi, 25, 1, Side::Right, std::nullopt},
    {BoardSize::Maxi, 2, 13, Side::Horizontal, std::nullopt},
    {BoardSize::Maxi, 1, 13, Side::Horizontal, {{2, 12}}},
    {BoardSize::Maxi, 19, 5, Side::Right, std::nullopt},
};

TEST(Geometry, EdgeNeighboursAcrossEachSide) {
  for (const NeighbourCase& c : kNeighbours) {
    SCOPED_TRACE(Name(c.size, c.column, c.row) + " side " + std::to_string(int(c.side)));
    CellPosition found{};
    const bool exists = EdgeNeighbour(c.size, c.column, c.row, c.side, found);
    // This has to stop the test on a mismatch, since the neighbour is dereferenced below and may
    // be empty.
    ASSERT_EQ(exists, c.neighbour.has_value());
    if (exists) {
      // Compares the whole CellPosition, so EdgeNeighbour must fill in the centre as well as the
      // column and row.
      EXPECT_EQ(found, CellAt(c.size, c.neighbour->first, c.neighbour->second));
    }
  }
}

// The three corners of a cell's triangle on the screen.
std::set<std::pair<int, int>> Corners(BoardSize size, const CellPosition& cell) {
  const int w = GeometryOf(size).halfWidth, v = GeometryOf(size).halfHeight;
  // An Up cell has its flat side below its centre and a Down cell above. Mini cells (1,1) and
  // (1,2), at y 426 and 386, meet at 406 only if the half height is half the row spacing, 20.
  const int side = OrientationOf(cell.column, cell.row) == Orientation::Up ? v : -v;
  return {{cell.x - w, cell.y + side}, {cell.x + w, cell.y + side}, {cell.x, cell.y - side}};
}

// A Horizontal side is its own opposite, because the two cells across it share their flat sides.
Side Opposite(Side side) {
  switch (side) {
    case Side::Left: return Side::Right;
    case Side::Right: return Side::Left;
    default: return Side::Horizontal;
  }
}

// Over the whole board: neighbours are mutual, differ in orientation and share exactly one
// side of their triangles on the screen; and every inner side of the board is found, all but
// the three that border a CornerStone.
TEST(Geometry, NeighboursAreConsistentOverTheWholeBoard) {
  for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
    const BoardGeometry& board = GeometryOf(size);
    int sharedSides = 0;
    std::set<std::pair<int, int>> centres;
    for (int16_t row = 1; row <= board.rows; ++row) {
      for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
        SCOPED_TRACE(Name(size, column, row));
        const CellPosition cell = CellAt(size, column, row);
        // The insert reports false for a centre already in the set, so two cells drawn in the same
        // place fail here.
        EXPECT_TRUE(centres.insert({cell.x, cell.y}).second);
        for (Side side : {Side::Left, Side::Right, Side::Horizontal}) {
          CellPosition other{};
          if (!EdgeNeighbour(size, column, row, side, other)) continue;
          ++sharedSides;
          EXPECT_NE(OrientationOf(other.column, other.row), OrientationOf(column, row));
          CellPosition back{};
          // Going back through the opposite side must lead to the starting cell, or a move could
          // not be undone by its reverse.
          ASSERT_TRUE(EdgeNeighbour(size, other.column, other.row, Opposite(side), back));
          EXPECT_EQ(back, cell);
          const auto mine = Corners(size, cell);
          size_t common = 0;
          // Corners are compared as exact integers, so a centre off by a single pixel leaves fewer
          // than two in common.
          for (const auto& corner : Corners(size, other)) common += mine.count(corner);
          EXPECT_EQ(common, 2u);
        }
      }
    }
    const int n = board.sideTriangles;
    // Each shared side was counted from both its cells, hence the halving. The triangle has 3n(n -
    // 1)/2 inner sides, and three of them border a CornerStone: 135 - 3 = 132 on Mini, 273 - 3 =
    // 270 on Maxi.
    EXPECT_EQ(sharedSides / 2, 3 * n * (n - 1) / 2 - 3);
  }
}

// Red, blue, yellow and green are drawn in palette colours 4, 1, 14 and 2; the Gap in black.
TEST(Geometry, StoneColoursOnTheScreen) {
  EXPECT_EQ(ScreenColourOf(StoneColour::Gap), 0);
  EXPECT_EQ(ScreenColourOf(StoneColour::Red), 4);
  EXPECT_EQ(ScreenColourOf(StoneColour::Blue), 1);
  EXPECT_EQ(ScreenColourOf(StoneColour::Yellow), 14);
  EXPECT_EQ(ScreenColourOf(StoneColour::Green), 2);
  // A raw 5 cast to StoneColour must give 0 too, the same black as the Gap.
  EXPECT_EQ(ScreenColourOf(static_cast<StoneColour>(5)), 0);
}

}  // namespace
