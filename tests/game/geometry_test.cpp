// Cells per row, orientations, centres and edge neighbours of both board sizes.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/geometry.h"

namespace {

std::string Name(uint8_t size, int column, int row) {
  return std::string(size == kMini ? "Mini" : "Maxi") + " (" + std::to_string(column) + "," +
         std::to_string(row) + ")";
}

// Each row: its y, the x of its column 1 and its number of cells.
struct RowCase {
  uint8_t size;
  int16_t row, y, firstX, cells;
};

const std::vector<RowCase> kRows = {
    {kMini, 1, 426, 101, 17}, {kMini, 2, 386, 101, 17}, {kMini, 3, 346, 126, 15},
    {kMini, 4, 306, 151, 13}, {kMini, 5, 266, 176, 11}, {kMini, 6, 226, 201, 9},
    {kMini, 7, 186, 226, 7},  {kMini, 8, 146, 251, 5},  {kMini, 9, 106, 276, 3},
    {kMaxi, 1, 462, 61, 25},  {kMaxi, 2, 430, 61, 25},  {kMaxi, 3, 398, 81, 23},
    {kMaxi, 4, 366, 101, 21}, {kMaxi, 5, 334, 121, 19}, {kMaxi, 6, 302, 141, 17},
    {kMaxi, 7, 270, 161, 15}, {kMaxi, 8, 238, 181, 13}, {kMaxi, 9, 206, 201, 11},
    {kMaxi, 10, 174, 221, 9}, {kMaxi, 11, 142, 241, 7}, {kMaxi, 12, 110, 261, 5},
    {kMaxi, 13, 78, 281, 3},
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
    EXPECT_EQ(last.x, c.firstX + (c.cells - 1) * GeometryOf(c.size).halfWidth);
    EXPECT_TRUE(IsCell(c.size, c.cells, c.row));
    EXPECT_FALSE(IsCell(c.size, c.cells + 1, c.row));
    EXPECT_FALSE(IsCell(c.size, 0, c.row));
  }
  for (uint8_t size : {kMini, kMaxi}) {
    const int16_t n = GeometryOf(size).sideTriangles;
    EXPECT_EQ(CellsInRow(size, 0), 0);
    EXPECT_EQ(CellsInRow(size, n), 0);  // the top CornerStone's row holds no cells
    int cells = 0;
    for (int16_t row = 1; row < n; ++row) cells += CellsInRow(size, row);
    EXPECT_EQ(cells + 3, n * n);
  }
}

struct CellCase {
  uint8_t size;
  int16_t column, row;
  uint8_t orientation;
  int16_t x, y;
};

const std::vector<CellCase> kCells = {
    {kMini, 1, 1, kDown, 101, 426}, {kMini, 2, 1, kUp, 126, 426},
    {kMini, 1, 2, kUp, 101, 386},   {kMini, 2, 2, kDown, 126, 386},
    {kMini, 1, 3, kUp, 126, 346},   {kMini, 17, 1, kDown, 501, 426},
    {kMini, 7, 4, kUp, 301, 306},   {kMini, 8, 3, kDown, 301, 346},
    {kMini, 6, 4, kDown, 276, 306}, {kMini, 8, 4, kDown, 326, 306},
    {kMini, 1, 9, kUp, 276, 106},   {kMini, 2, 9, kDown, 301, 106},
    {kMini, 3, 9, kUp, 326, 106},   {kMaxi, 1, 1, kDown, 61, 462},
    {kMaxi, 25, 1, kDown, 541, 462}, {kMaxi, 10, 5, kDown, 301, 334},
    {kMaxi, 9, 6, kUp, 301, 302},   {kMaxi, 9, 5, kUp, 281, 334},
    {kMaxi, 11, 5, kUp, 321, 334},  {kMaxi, 1, 13, kUp, 281, 78},
    {kMaxi, 2, 13, kDown, 301, 78}, {kMaxi, 3, 13, kUp, 321, 78},
};

TEST(Geometry, CellsHaveTheirOrientationAndCentre) {
  for (const CellCase& c : kCells) {
    SCOPED_TRACE(Name(c.size, c.column, c.row));
    EXPECT_EQ(OrientationOf(c.column, c.row), c.orientation);
    EXPECT_EQ(CellAt(c.size, c.column, c.row), (CellPosition{c.column, c.row, c.x, c.y}));
  }
}

TEST(Geometry, SizeTablesAgreeWithTheCells) {
  struct Expected {
    uint8_t size;
    CellPosition start, last;
    ScreenPoint left, right, top;
    uint8_t stones;
  };
  for (const Expected& e :
       {Expected{kMini, {7, 4, 301, 306}, {3, 9, 326, 106}, {76, 426}, {526, 426}, {301, 66}, 24},
        Expected{kMaxi, {10, 5, 301, 334}, {3, 13, 321, 78}, {41, 462}, {561, 462}, {301, 46},
                 48}}) {
    const BoardGeometry& board = GeometryOf(e.size);
    EXPECT_EQ(board.startCell, e.start);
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
    const CellPosition apex = CellAt(e.size, 2, board.rows);
    EXPECT_EQ(e.left, (ScreenPoint{static_cast<int16_t>(first.x - board.halfWidth), first.y}));
    EXPECT_EQ(e.right, (ScreenPoint{static_cast<int16_t>(end.x + board.halfWidth), end.y}));
    EXPECT_EQ(e.top, (ScreenPoint{apex.x, static_cast<int16_t>(apex.y - board.rowHeight)}));
    // Row r >= 2 ends at column K - 2r.
    for (int16_t row = 2; row <= board.rows; ++row) {
      EXPECT_EQ(CellsInRow(e.size, row), board.rowEndSum - 2 * row);
    }
  }
}

struct NeighbourCase {
  uint8_t size;
  int16_t column, row;
  Side side;
  std::optional<std::pair<int16_t, int16_t>> neighbour;  // none: CornerStone or board edge
};

const std::vector<NeighbourCase> kNeighbours = {
    {kMini, 1, 1, Side::Horizontal, {{1, 2}}},  // rows 1 and 2 keep the column
    {kMini, 1, 2, Side::Horizontal, {{1, 1}}},
    {kMini, 1, 3, Side::Horizontal, {{2, 2}}},  // higher rows shift it by one
    {kMini, 2, 2, Side::Horizontal, {{1, 3}}},
    {kMini, 7, 4, Side::Horizontal, {{8, 3}}},
    {kMini, 7, 4, Side::Left, {{6, 4}}},
    {kMini, 7, 4, Side::Right, {{8, 4}}},
    {kMini, 1, 1, Side::Left, std::nullopt},    // left CornerStone
    {kMini, 17, 1, Side::Right, std::nullopt},  // right CornerStone
    {kMini, 2, 1, Side::Horizontal, std::nullopt},  // bottom edge
    {kMini, 2, 9, Side::Horizontal, std::nullopt},  // top CornerStone
    {kMini, 1, 3, Side::Left, std::nullopt},
    {kMini, 15, 3, Side::Right, std::nullopt},
    {kMini, 3, 9, Side::Right, std::nullopt},
    {kMaxi, 10, 5, Side::Horizontal, {{9, 6}}},
    {kMaxi, 9, 6, Side::Horizontal, {{10, 5}}},
    {kMaxi, 25, 1, Side::Horizontal, {{25, 2}}},
    {kMaxi, 25, 1, Side::Right, std::nullopt},
    {kMaxi, 2, 13, Side::Horizontal, std::nullopt},
    {kMaxi, 1, 13, Side::Horizontal, {{2, 12}}},
    {kMaxi, 19, 5, Side::Right, std::nullopt},
};

TEST(Geometry, EdgeNeighboursAcrossEachSide) {
  for (const NeighbourCase& c : kNeighbours) {
    SCOPED_TRACE(Name(c.size, c.column, c.row) + " side " + std::to_string(int(c.side)));
    CellPosition found{};
    const bool exists = EdgeNeighbour(c.size, c.column, c.row, c.side, found);
    ASSERT_EQ(exists, c.neighbour.has_value());
    if (exists) {
      EXPECT_EQ(found, CellAt(c.size, c.neighbour->first, c.neighbour->second));
    }
  }
}

// The three corners of a cell's triangle on the screen.
std::set<std::pair<int, int>> Corners(uint8_t size, const CellPosition& cell) {
  const int w = GeometryOf(size).halfWidth, v = GeometryOf(size).halfHeight;
  const int side = OrientationOf(cell.column, cell.row) == kUp ? v : -v;
  return {{cell.x - w, cell.y + side}, {cell.x + w, cell.y + side}, {cell.x, cell.y - side}};
}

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
  for (uint8_t size : {kMini, kMaxi}) {
    const BoardGeometry& board = GeometryOf(size);
    int sharedSides = 0;
    std::set<std::pair<int, int>> centres;
    for (int16_t row = 1; row <= board.rows; ++row) {
      for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
        SCOPED_TRACE(Name(size, column, row));
        const CellPosition cell = CellAt(size, column, row);
        EXPECT_TRUE(centres.insert({cell.x, cell.y}).second);
        for (Side side : {Side::Left, Side::Right, Side::Horizontal}) {
          CellPosition other{};
          if (!EdgeNeighbour(size, column, row, side, other)) continue;
          ++sharedSides;
          EXPECT_NE(OrientationOf(other.column, other.row), OrientationOf(column, row));
          CellPosition back{};
          ASSERT_TRUE(EdgeNeighbour(size, other.column, other.row, Opposite(side), back));
          EXPECT_EQ(back, cell);
          const auto mine = Corners(size, cell);
          int common = 0;
          for (const auto& corner : Corners(size, other)) common += mine.count(corner);
          EXPECT_EQ(common, 2);
        }
      }
    }
    const int n = board.sideTriangles;
    EXPECT_EQ(sharedSides / 2, 3 * n * (n - 1) / 2 - 3);
  }
}

// Red, blue, yellow and green are drawn in palette colours 4, 1, 14 and 2; the Gap in black.
TEST(Geometry, StoneColoursOnTheScreen) {
  EXPECT_EQ(ScreenColourOf(kGapColour), 0);
  EXPECT_EQ(ScreenColourOf(kRed), 4);
  EXPECT_EQ(ScreenColourOf(kBlue), 1);
  EXPECT_EQ(ScreenColourOf(kYellow), 14);
  EXPECT_EQ(ScreenColourOf(kGreen), 2);
  EXPECT_EQ(ScreenColourOf(5), 0);
}

}  // namespace
