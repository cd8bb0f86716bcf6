// The stones' shortest journeys: a minimum-cost assignment of every stone to a cell of its own,
// a region cell only to a stone that shows the region's colour there, the centre to any stone,
// each at the cost of the steps between the two cells. Every tip moves one stone one step, so
// no solution of a position has fewer tips than its assignment costs: the lower bound.
#pragma once

#include <array>
#include <cstdint>

#include "rules/board.h"
#include "solver/board_graph.h"
#include "solver/counting.h"

// Steps between any two cells of a board, over shared sides.
struct DistanceTable {
  std::array<std::array<uint8_t, kMostCells>, kMostCells> steps{};
};

// The table of a board size, built once.
const DistanceTable& DistancesOf(BoardSize size);

// A stone's share of the lower bound on each cell, value[cell][kind + 1] (the Gap, kind -1, has
// none), by the column values of an assignment: its cheapest way, less the values, to a cell it
// fits. By duality the sum of the values of any position of the board, and a constant, is a lower
// bound on its tips, and one tip changes it by at most one.
using StoneValues = std::array<std::array<int32_t, kStoneKinds + 1>, kMostCells>;

// A square assignment problem solved by the Hungarian method, in memory of its own: rows are
// the stones and the Gap (by the cell they stand on), columns the cells.
class Assignment {
 public:
  // A cost that no assignment pays: the stone does not fit the cell.
  static constexpr int32_t kNoFit = 1 << 20;

  // Sets up the costs of a position: `kind` the stone kind on each cell (kNoKind on the Gap).
  // The Gap's row costs nothing in the centre and is barred from the regions.
  void SetUp(const BoardGraph& graph, const DistanceTable& distances, const Fits& fits, const int8_t* kind);
  // The least total cost of giving every row a column of its own; then potential() holds the
  // columns' dual values, with cost(row, column) - rowValue - potential(column) >= 0 for all.
  int32_t Solve();
  // The same for a position of the same board after some tips: only the rows of the cells that
  // changed are costed and assigned again, from the last solution.
  int32_t Resolve(const int8_t* kind);
  int32_t potential(int column) const { return columnValue_[static_cast<size_t>(column + 1)]; }
  // The stones' values by the column values of the last solution.
  void ValueStones(StoneValues& value) const;

  // Does a stone of `kind` fit `cell` (any stone fits the centre)?
  static bool StoneFits(const BoardGraph& graph, const Fits& fits, int kind, int cell);

 private:
  void CostRow(int row);
  void Augment(int row);  // assigns the free row `row` (from 1) by a shortest augmenting path
  int32_t Total() const;

  // Augment looks at the columns four at a time: the rows of the costs and the columns' arrays
  // have room for a last four that reaches past the board's cells.
  static constexpr int kLanes = 4;
  static constexpr int kColumnRoom = kMostCells + kLanes;

  const BoardGraph* graph_ = nullptr;
  const DistanceTable* distances_ = nullptr;
  Fits fits_;
  std::array<int8_t, kMostCells> kind_{};
  int size_ = 0;
  std::array<std::array<int32_t, kColumnRoom>, kMostCells> cost_{};
  // The Hungarian method's arrays, indexed from 1 (0 is its free row and column).
  std::array<int32_t, kMostCells + 1> rowValue_{}, reachedAt_{};
  std::array<int32_t, kColumnRoom> columnValue_{}, least_{}, previous_{};
  std::array<int16_t, kMostCells + 1> rowOf_{}, order_{};
  // -1 for a column in the augmenting path's tree (and for the room past the board's columns),
  // 0 for the others.
  std::array<int32_t, kColumnRoom> inTree_{};
};

// The lower bound on the tips that win the position of `game` (any Gap, any corner colours): 0
// when it is won, -1 when it cannot be won or is not one of the game's (no single Gap). Takes
// the memory it needs, for the benchmarks and the tests.
int LowerBoundOfTips(const GameState& game);
