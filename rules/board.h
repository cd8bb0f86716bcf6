// The board model: cells, colours, orientations, the two grids and the shared game state.
#pragma once

#include <cstdint>
#include <cstdlib>

// BoardSize codes.
constexpr uint8_t kMini = 1;
constexpr uint8_t kMaxi = 2;

// Orientation codes of a cell.
constexpr uint8_t kDown = 1;
constexpr uint8_t kUp = 2;

// StoneColour codes: 0 the Gap, then the four stone colours.
using StoneColour = int16_t;
constexpr StoneColour kGapColour = 0;
constexpr StoneColour kRed = 1;
constexpr StoneColour kBlue = 2;
constexpr StoneColour kYellow = 3;
constexpr StoneColour kGreen = 4;

// Palette indices the board is drawn with besides the stone colours.
constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 15;
constexpr uint8_t kYellowGrid = 14;

// The grid shape that fits the Maxi board; a Mini game uses the part its rows cover.
constexpr int16_t kGridColumns = 25;
constexpr int16_t kGridRows = 13;

// One grid of StoneColour codes, addressed [column 1..25][row 1..13]. An address outside the
// grid is a fault in the game and stops the program at once rather than touch other memory.
class Board {
 public:
  StoneColour& at(int16_t column, int16_t row) { return cells_[Index(column, row)]; }
  StoneColour at(int16_t column, int16_t row) const { return cells_[Index(column, row)]; }

 private:
  static int Index(int16_t column, int16_t row) {
    if (column < 1 || column > kGridColumns || row < 1 || row > kGridRows) std::abort();
    return (column - 1) * kGridRows + (row - 1);
  }
  StoneColour cells_[kGridColumns * kGridRows] = {};
};

// Column, row and screen centre of one cell.
struct CellPosition {
  int16_t column;
  int16_t row;
  int16_t x;
  int16_t y;
  bool operator==(const CellPosition&) const = default;
};

// Everything the game start, generation, play loop and win test share for the whole run.
struct GameState {
  Board FrontBoard;
  Board BackBoard;
  int16_t CursorX = 0;  // centre of the start cell, set by the generation
  int16_t CursorY = 0;
  int16_t CursorColumn = 0;  // the start cell, set by the game start
  int16_t CursorRow = 0;
  uint8_t CursorOrientation = kUp;  // orientation of the cell under the Cursor
  uint8_t LeftCornerColour = 0;
  uint8_t RightCornerColour = 0;
  uint8_t TopCornerColour = 0;
  uint8_t DoubleSidedFlag = 0;
};
