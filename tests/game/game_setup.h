// Boards and game screens for the tests of the game rules: built like a game start, or by hand.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "draw/stones.h"
#include "rules/board.h"
#include "game/game_start.h"
#include "rules/geometry.h"
#include "platform/pc/palette.h"
#include "platform/platform.h"

namespace setup {

// Builds a game screen and board the way a game start does, up to the play loop.
inline void StartGame(GameState& game, BoardSize size, bool doubleSided) {
  int16_t driver = kDisplayVga, mode = kModeVgaHigh;
  OpenGraphics(driver, mode);
  game.Size = size;
  game.DoubleSidedFlag = doubleSided;
  DrawGameScreen(game);
  DealGame(game);
}

// The edge neighbours of a cell: across its left, right and horizontal side, as far as they exist.
inline std::vector<CellPosition> NeighboursOf(BoardSize size, const CellPosition& cell) {
  std::vector<CellPosition> neighbours;
  for (Side side : {Side::Left, Side::Right, Side::Horizontal}) {
    CellPosition neighbour{};
    if (EdgeNeighbour(size, cell.column, cell.row, side, neighbour)) neighbours.push_back(neighbour);
  }
  return neighbours;
}

// Every cell of the size holds `colour`.
inline void FillCells(Board& grid, BoardSize size, StoneColour colour) {
  for (int16_t row = 1; row <= GeometryOf(size).rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
      grid.at(column, row) = colour;
    }
  }
}

// Makes (column, row) the Gap of a board of this size and the start of the Cursor, with the
// outline drawn on it.
inline void PutGapAt(GameState& game, BoardSize size, int16_t column, int16_t row) {
  const CellPosition cell = CellAt(size, column, row);
  game.Size = size;
  game.FrontBoard.at(column, row) = StoneColour::Gap;
  game.BackBoard.at(column, row) = StoneColour::Gap;
  game.CursorColumn = column;
  game.CursorRow = row;
  game.CursorX = cell.x;
  game.CursorY = cell.y;
  game.CursorOrientation = OrientationOf(column, row);
  DrawOutline(game.CursorOrientation, cell.x, cell.y, palette::kWhite, size);
}

// How many cells of the size hold each code 0 to 4 (other codes are not counted).
inline std::array<int, 5> CountColours(const Board& grid, BoardSize size) {
  std::array<int, 5> counts{};
  for (int16_t row = 1; row <= GeometryOf(size).rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
      const auto code = static_cast<size_t>(grid.at(column, row));  // a code out of range is counted nowhere
      if (code < counts.size()) ++counts[code];
    }
  }
  return counts;
}

// A pixel that a filled stone of this orientation covers but its back mark does not, and one
// that the mark covers; for both sizes.
inline ScreenPoint StoneProbe(Orientation orientation, int16_t x, int16_t y) {
  return {x, static_cast<int16_t>(orientation == Orientation::Up ? y - 2 : y + 3)};
}
inline ScreenPoint MarkProbe(Orientation orientation, int16_t x, int16_t y) {
  return {x, static_cast<int16_t>(orientation == Orientation::Up ? y + 4 : y - 4)};
}

// The middle pixel of a cell's horizontal side, which no filled shape ever touches.
inline ScreenPoint HorizontalSideMiddle(BoardSize size, const CellPosition& cell) {
  const int16_t b = GeometryOf(size).halfHeight;
  const Orientation orientation = OrientationOf(cell.column, cell.row);
  return {cell.x, static_cast<int16_t>(orientation == Orientation::Up ? cell.y + b : cell.y - b)};
}

}  // namespace setup
