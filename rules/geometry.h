// The shape of the board: per-size constants, cells per row, orientations, centres, neighbours.
#pragma once

#include <cstdint>

#include "rules/board.h"

// A pixel position on the graphics screen.
struct ScreenPoint {
  int16_t x;
  int16_t y;
  bool operator==(const ScreenPoint&) const = default;
};

// The constants of one BoardSize.
struct BoardGeometry {
  int16_t sideTriangles;    // n: small triangles along one side of the board
  int16_t rows;             // rows of cells, n - 1
  int16_t rowOneCells;      // cells in rows 1 and 2, 2n - 3
  int16_t halfWidth;        // W: half width of a triangle, x step between centres of a row
  int16_t halfHeight;       // V: half height of a triangle
  int16_t rowHeight;        // H: y step between rows, 2V
  int16_t firstX;           // X0: x of column 1 in rows 1 and 2
  int16_t bottomY;          // Y1: y of row 1
  uint8_t stonesPerColour;  // Q
  int16_t rowEndSum;        // K: the last cell of row r >= 2 is column K - 2r
  CellPosition startCell;   // S: where the Gap and the Cursor begin
  Orientation startOrientation;
  CellPosition lastCell;    // E: the cell the filling leaves empty
  ScreenPoint leftCorner;   // centres of the three CornerStones
  ScreenPoint rightCorner;
  ScreenPoint topCorner;
};

// The constants of a board size.
const BoardGeometry& GeometryOf(BoardSize size);

// Number of cells in a row (2n - 3 for row 1, 2(n - r) + 1 above it); 0 for a row that is
// not a row of cells.
int16_t CellsInRow(BoardSize size, int16_t row);

// Is (column, row) a Cell of the board of this size?
bool IsCell(BoardSize size, int16_t column, int16_t row);

// Up or Down by the column's parity: row 1 starts with a Down cell, the rows above with Up.
Orientation OrientationOf(int16_t column, int16_t row);

// The cell (column, row) with its screen centre.
CellPosition CellAt(BoardSize size, int16_t column, int16_t row);

// The three sides of a cell: the two slanted ones towards the neighbours in the row, and the
// horizontal one (the base of an Up cell, the top of a Down cell).
enum class Side : uint8_t { Left, Right, Horizontal };

// The cell across one side of a cell. False when a CornerStone or the board's edge lies there.
bool EdgeNeighbour(BoardSize size, int16_t column, int16_t row, Side side, CellPosition& neighbour);

// The three CornerRegions, each the corner sub-triangle of half the board's side without its
// CornerStone, and the centre sub-triangle, which belongs to none.
enum class Region : uint8_t { Left, Right, Top, Centre };
constexpr int kCornerRegions = 3;  // Left, Right and Top, in this order from 0

// The region of the cell (column, row).
Region RegionOf(BoardSize size, int16_t column, int16_t row);

// The columns of row `row` that lie in `region`, from `first` to `last` (none where first > last).
struct ColumnSpan {
  int16_t first, last;
};
ColumnSpan RegionColumns(BoardSize size, Region region, int16_t row);

// The palette colour a StoneColour code is drawn in (black for the Gap or an unknown code).
uint8_t ScreenColourOf(StoneColour colour);
