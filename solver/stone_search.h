// A breadth-first search over the places of one stone and of the Gap, to bring a stone to a cell:
// the way one stone travels with the Gap going round it (about five tips a step when nothing
// else moves usefully). A state is the stone's cell times the board's cell count plus the Gap's.
#pragma once

#include <array>
#include <cstdint>

#include "solver/board_graph.h"

class StoneAndGapSearch {
 public:
  // From every stone for which `start(cell)` holds, the Gap on `gap`, through tips onto cells that
  // `passable(next, stone, hole)` allows (the Gap on `hole` moving onto `next`, the stone on
  // `stone`), to the first state with `goal(stone, hole)`. On success `tips` holds the cells
  // tipped into the Gap in turn, `length` of them (at most `room`).
  template <class Start, class Passable, class Goal>
  bool Find(const BoardGraph& graph, int gap, Start start, Passable passable, Goal goal, int16_t* tips, int& length,
            int room) {
    const int n = graph.cells;
    ++stamp_;
    int head = 0, tail = 0, reached = -1;
    for (int cell = 0; cell < n && reached < 0; ++cell) {
      if (!start(cell)) continue;
      const int state = cell * n + gap;
      seen_[state] = stamp_;
      parent_[state] = -1;
      queue_[tail++] = state;
      if (goal(cell, gap)) reached = state;
    }
    while (reached < 0 && head < tail) {
      const int state = queue_[head++];
      const int stone = state / n, hole = state % n;
      for (int next : graph.cell[hole].next) {
        if (next == kNoCell || !passable(next, stone, hole)) continue;
        const int moved = next == stone ? hole : stone;
        const int following = moved * n + next;
        if (seen_[following] == stamp_) continue;
        seen_[following] = stamp_;
        parent_[following] = state;
        queue_[tail++] = following;
        if (goal(moved, next)) {
          reached = following;
          break;
        }
      }
    }
    if (reached < 0) return false;
    length = 0;
    for (int state = reached; parent_[state] >= 0; state = parent_[state]) ++length;
    if (length > room) return false;
    int at = length;
    for (int state = reached; parent_[state] >= 0; state = parent_[state]) tips[--at] = static_cast<int16_t>(state % n);
    return true;
  }

 private:
  std::array<int32_t, kMostCells * kMostCells> parent_{}, queue_{};
  std::array<uint32_t, kMostCells * kMostCells> seen_{};
  uint32_t stamp_ = 0;
};
