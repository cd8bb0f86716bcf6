// The board as the solver sees it: the cells numbered 0 to N - 1, their edge neighbours, the
// region each belongs to, and the order in which the regions are filled.
#pragma once

#include <array>
#include <cstdint>

#include "rules/board.h"

constexpr int kMostCells = 193;  // the Maxi board
constexpr int kNoCell = -1;

// The three CornerRegions and the centre, which belongs to none.
enum Region : uint8_t { kLeftRegion, kRightRegion, kTopRegion, kCentre };
constexpr int kRegions = 3;

struct GraphCell {
  int16_t column;
  int16_t row;
  uint8_t orientation;            // kUp or kDown
  Region region;
  std::array<int16_t, 3> next;    // the cells across the left, right and horizontal side
};

struct BoardGraph {
  int cells = 0;
  std::array<GraphCell, kMostCells> cell{};
  // Cell number of (column, row), kNoCell off the board.
  std::array<std::array<int16_t, kGridRows + 1>, kGridColumns + 1> index{};
  // Every region cell, in the order they are filled: the left region in strips from its far
  // corner inwards, each strip followed by the same cells turned a third and two thirds of a
  // turn round the board's centre (onto the top and the right region).
  std::array<int16_t, kMostCells> fillOrder{};
  int regionCells = 0;
};

// The graph of a BoardSize (Mini or Maxi), built once.
const BoardGraph& GraphOf(uint8_t size);

// The region of (column, row) on a board of this size.
Region RegionOf(uint8_t size, int16_t column, int16_t row);
