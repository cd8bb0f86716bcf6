// Distances by breadth-first search from every cell; the assignment by the Hungarian method
// (shortest augmenting paths with row and column values, O(n^3)).
#include "solver/assignment.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Four columns' numbers at once (the compiler's vectors: SSE natively, SIMD in the browser).
using Lanes = int32_t __attribute__((vector_size(16)));
Lanes Splat(int32_t value) { return Lanes{value, value, value, value}; }
Lanes Load(const int32_t* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}
void Store(int32_t* at, Lanes lanes) { std::memcpy(at, &lanes, sizeof lanes); }
// `yes` in the lanes where `mask` is -1, `no` where it is 0.
Lanes Choose(Lanes mask, Lanes yes, Lanes no) { return (mask & yes) | (~mask & no); }

DistanceTable Measure(BoardSize size) {
  const BoardGraph& graph = GraphOf(size);
  DistanceTable table;
  std::array<int16_t, kMostCells> queue{};
  for (int from = 0; from < graph.cells; ++from) {
    auto& steps = table.steps[from];
    steps.fill(UINT8_MAX);
    steps[from] = 0;
    int head = 0, tail = 0;
    queue[tail++] = static_cast<int16_t>(from);
    while (head < tail) {
      const int cell = queue[head++];
      for (int next : graph.cell[cell].next) {
        if (next == kNoCell || steps[next] != UINT8_MAX) continue;
        steps[next] = static_cast<uint8_t>(steps[cell] + 1);
        queue[tail++] = static_cast<int16_t>(next);
      }
    }
  }
  return table;
}

}  // namespace

const DistanceTable& DistancesOf(BoardSize size) {
  static const auto mini = std::make_unique<const DistanceTable>(Measure(BoardSize::Mini));
  static const auto maxi = std::make_unique<const DistanceTable>(Measure(BoardSize::Maxi));
  return size == BoardSize::Maxi ? *maxi : *mini;
}

bool Assignment::StoneFits(const BoardGraph& graph, const Fits& fits, int kind, int cell) {
  const GraphCell& here = graph.cell[cell];
  if (here.region == Region::Centre) return true;
  return fits.slots[kind] & (1 << SlotKind(RegionIndex(here.region), here.orientation));
}

void Assignment::SetUp(const BoardGraph& graph, const DistanceTable& distances, const Fits& fits, const int8_t* kind) {
  graph_ = &graph;
  distances_ = &distances;
  fits_ = fits;
  size_ = graph.cells;
  std::copy(kind, kind + size_, kind_.begin());
  for (int row = 0; row < size_; ++row) CostRow(row);
}

void Assignment::CostRow(int row) {
  const int kind = kind_[row];
  for (int column = 0; column < size_; ++column) {
    const bool fitting = kind == kNoKind ? graph_->cell[column].region == Region::Centre : StoneFits(*graph_, fits_, kind, column);
    const int32_t steps = kind == kNoKind ? 0 : distances_->steps[row][column];
    cost_[row][column] = fitting ? steps : kNoFit;
  }
}

// Grows a tree of tight edges from `row` until it reaches a free column, then turns the path
// round: one more row assigned, the values kept feasible and tight on the assigned edges.
// The search is Dijkstra's: least_ holds each column's distance from `row`, and the values of
// the rows and columns it reached are moved by their distances once, at the end. The columns
// are looked at four at a time; the nearest is the first of the least distance, as one at a time.
void Assignment::Augment(int row) {
  const int n = size_;
  rowOf_[0] = static_cast<int16_t>(row);
  int column = 0;
  int reached = 0;
  int32_t distance = 0;  // of the column last reached
  std::fill(least_.begin(), least_.begin() + n + 1, INT32_MAX);
  std::fill(inTree_.begin(), inTree_.begin() + n + 1, 0);
  std::fill(inTree_.begin() + n + 1, inTree_.end(), -1);
  const Lanes far = Splat(INT32_MAX);
  do {
    inTree_[column] = -1;
    reachedAt_[column] = distance;
    order_[reached++] = static_cast<int16_t>(column);
    const int from = rowOf_[column];
    const int32_t* cost = cost_[from - 1].data() - 1;
    const Lanes base = Splat(distance - rowValue_[from]);
    const Lanes parent = Splat(column);
    Lanes nearest = far, nearestColumn = Splat(0);
    Lanes columns = Lanes{1, 2, 3, 4};
    for (int to = 1; to <= n; to += kLanes, columns += Splat(kLanes)) {
      const Lanes open = ~Load(&inTree_[to]);
      const Lanes through = Load(&cost[to]) + base - Load(&columnValue_[to]);
      Lanes least = Load(&least_[to]);
      const Lanes nearer = open & (through < least);
      least = Choose(nearer, through, least);
      Store(&least_[to], least);
      Store(&previous_[to], Choose(nearer, parent, Load(&previous_[to])));
      const Lanes candidate = Choose(open, least, far);
      const Lanes first = candidate < nearest;
      nearest = Choose(first, candidate, nearest);
      nearestColumn = Choose(first, columns, nearestColumn);
    }
    // Of the four lanes' nearest columns, the first of the least distance.
    distance = INT32_MAX;
    column = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
      if (nearest[lane] < distance || (nearest[lane] == distance && distance != INT32_MAX && nearestColumn[lane] < column)) {
        distance = nearest[lane];
        column = nearestColumn[lane];
      }
    }
  } while (rowOf_[column] != 0);
  for (int at = 0; at < reached; ++at) {
    const int done = order_[at];
    const int32_t moved = distance - reachedAt_[done];
    rowValue_[rowOf_[done]] += moved;
    columnValue_[done] -= moved;
  }
  do {
    const int back = previous_[column];
    rowOf_[column] = rowOf_[back];
    column = back;
  } while (column != 0);
}

int32_t Assignment::Total() const {
  int32_t total = 0;
  for (int to = 1; to <= size_; ++to) total += cost_[rowOf_[to] - 1][to - 1];
  return total;
}

int32_t Assignment::Solve() {
  const int n = size_;
  std::fill(rowValue_.begin(), rowValue_.begin() + n + 1, 0);
  std::fill(columnValue_.begin(), columnValue_.begin() + n + 1, 0);
  std::fill(rowOf_.begin(), rowOf_.begin() + n + 1, 0);
  for (int row = 1; row <= n; ++row) Augment(row);
  return Total();
}

int32_t Assignment::Resolve(const int8_t* kind) {
  const int n = size_;
  std::array<int16_t, kMostCells> changed{};
  int count = 0;
  for (int row = 0; row < n; ++row) {
    if (kind[row] == kind_[row]) continue;
    kind_[row] = kind[row];
    CostRow(row);
    changed[count++] = static_cast<int16_t>(row + 1);
  }
  // The changed rows give up their columns; each takes the least row value that keeps every
  // reduced cost of its row at or above zero, and is assigned again.
  for (int column = 1; column <= n; ++column) {
    if (std::find(changed.begin(), changed.begin() + count, rowOf_[column]) != changed.begin() + count) rowOf_[column] = 0;
  }
  for (int at = 0; at < count; ++at) {
    const int row = changed[at];
    int32_t least = INT32_MAX;
    for (int column = 1; column <= n; ++column) least = std::min(least, cost_[row - 1][column - 1] - columnValue_[column]);
    rowValue_[row] = least;
  }
  for (int at = 0; at < count; ++at) Augment(changed[at]);
  return Total();
}

void Assignment::ValueStones(StoneValues& value) const {
  constexpr int kSlotClasses = kSlotKinds + 1;  // the six slot kinds and the centre
  std::array<std::array<int32_t, kMostCells>, kSlotClasses> cheapest{};
  for (auto& slot : cheapest) slot.fill(INT32_MAX);
  for (int target = 0; target < size_; ++target) {
    const GraphCell& here = graph_->cell[target];
    const int slot = here.region == Region::Centre ? kSlotKinds : SlotKind(RegionIndex(here.region), here.orientation);
    const int32_t potential = this->potential(target);
    auto& best = cheapest[slot];
    const auto& steps = distances_->steps[target];  // the steps are the same either way
    for (int from = 0; from < size_; ++from) best[from] = std::min(best[from], steps[from] - potential);
  }
  for (int cell = 0; cell < size_; ++cell) {
    auto& values = value[cell];
    values[0] = 0;  // the Gap
    for (int stone = 0; stone < kStoneKinds; ++stone) {
      int32_t least = cheapest[kSlotKinds][cell];
      for (int slot = 0; slot < kSlotKinds; ++slot) {
        if (fits_.slots[stone] & (1 << slot)) least = std::min(least, cheapest[slot][cell]);
      }
      values[stone + 1] = least;
    }
  }
}

int LowerBoundOfTips(const GameState& game) {
  std::array<int8_t, kMostCells> kind{};
  int gap = kNoCell;
  if (!ReadKinds(game, kind.data(), gap)) return -1;
  auto assignment = std::make_unique<Assignment>();
  assignment->SetUp(GraphOf(game.Size), DistancesOf(game.Size), FitsFor(game), kind.data());
  const int32_t total = assignment->Solve();
  return total >= Assignment::kNoFit ? -1 : total;
}
