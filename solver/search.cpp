// The beam search: expand every position by its tips, tell equal positions apart by a hash of
// the board, keep the best ranked, and every so often value the stones again and fix the tips
// half a window back.
#include "solver/search.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRevalueEvery = 5;  // tips between two assignments
// Every so many assignments is solved afresh: one brought up to date tip by tip drifts to cell
// values that rank positions less well.
constexpr int kFreshEvery = 16;
constexpr int kBoundWeight = 2;    // rank per step of the lower bound
constexpr int kGapWeight = 4;      // rank per step of the Gap to a tip that lowers the bound
constexpr int kDeepestMisfit = 16;  // rank of a stone that does not fit the deepest cell
constexpr uint64_t kZobristSeed = 0x9E3779B97F4A7C15u;

// Beam width per board size (Mini, Maxi): as wide as a board's time allows.
constexpr int kWidth[] = {1000, 1000};
// Levels without a fall of the bound before the deepest misfit is carried out, per board size
// (Mini, Maxi): about the Mini board's cell count, a fifth of the Maxi board's, whose beam
// spends its tips better on the carry than on waiting.
constexpr int kStallLevels[] = {97, 38};

uint64_t NextRandom(uint64_t& state) {
  state += kZobristSeed;
  uint64_t mixed = state;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
  return mixed ^ (mixed >> 31);
}

}  // namespace

void BeamSearch::Prepare(BoardSize size, const Fits& fits) {
  graph_ = &GraphOf(size);
  distances_ = &DistancesOf(size);
  fits_ = fits;
  cells_ = graph_->cells;
  regionCells_ = graph_->regionCells / kCornerRegions;
  width_ = kWidth[size.Index()];
  uint64_t state = 0;
  for (uint64_t& value : zobrist_) value = NextRandom(state);
  // Depth: steps to the nearest centre cell.
  int head = 0, tail = 0;
  for (int cell = 0; cell < cells_; ++cell) {
    depth_[cell] = graph_->cell[cell].region == Region::Centre ? 0 : INT16_MAX;
    if (depth_[cell] == 0) queue_[tail++] = static_cast<int16_t>(cell);
  }
  int deepest = 1;
  while (head < tail) {
    const int cell = queue_[head++];
    deepest = std::max<int>(deepest, depth_[cell]);
    for (int next : graph_->cell[cell].next) {
      if (next == kNoCell || depth_[next] != INT16_MAX) continue;
      depth_[next] = static_cast<int16_t>(depth_[cell] + 1);
      queue_[tail++] = static_cast<int16_t>(next);
    }
  }
  for (int cell = 0; cell < cells_; ++cell) {
    deepCost_[cell] = kDeepestMisfit * depth_[cell] * depth_[cell] / (deepest * deepest);
    const bool centre = graph_->cell[cell].region == Region::Centre;
    right_[0][cell] = centre;
    for (int kind = 0; kind < kStoneKinds; ++kind) right_[kind + 1][cell] = Assignment::StoneFits(*graph_, fits_, kind, cell);
  }
}

// The stones' values by the assignment of the position `kind`, solved afresh or brought up to
// date: a stone's value on a cell is its cheapest way, less the cell values, to a cell it fits;
// the bound of any position is the sum of its stones' values and a constant.
void BeamSearch::Revalue(const int8_t* kind, bool fresh) {
  int32_t total;
  if (fresh) {
    assignment_.SetUp(*graph_, *distances_, fits_, kind);
    total = assignment_.Solve();
  } else {
    total = assignment_.Resolve(kind);
  }
  lastBound_ = total;
  assignment_.ValueStones(value_);
}

void BeamSearch::Score(int member) {
  const int8_t* kind = board(member).data();
  Position& scored = position(member);
  scored.bound = scored.wrong = 0;
  scored.misfitDepth.fill(0);
  scored.rightCells.fill(0);
  scored.hash = 0;
  for (int cell = 0; cell < cells_; ++cell) {
    const int stone = kind[cell];
    scored.hash ^= zobrist_[cell * (kStoneKinds + 1) + stone + 1];
    scored.wrong += !right_[stone + 1][cell];
    scored.bound += value_[cell][stone + 1];
    const Region region = graph_->cell[cell].region;
    if (region == Region::Centre) continue;
    scored.rightCells[RegionIndex(region)] += right_[stone + 1][cell];
    if (stone != kNoKind && !right_[stone + 1][cell]) scored.misfitDepth[RegionIndex(region)] += deepCost_[cell];
  }
}

int32_t BeamSearch::RegionTerm(const Position& position, int region) const {
  return position.misfitDepth[region] * position.rightCells[region] / regionCells_;
}

int32_t BeamSearch::DepthTerm(const Position& position) const {
  int32_t term = 0;
  for (int region = 0; region < kCornerRegions; ++region) term += RegionTerm(position, region);
  return term;
}

// The depth term of `child`, the stone on `stone` tipped into the Gap `gap` of `parent`, whose
// depth term is `term`: only the regions of the two cells change.
int32_t BeamSearch::DepthTermAfter(const Position& parent, int32_t term, const Position& child, int gap, int stone) const {
  const Region into = graph_->cell[gap].region, from = graph_->cell[stone].region;
  const auto change = [&](Region region) {
    if (region == Region::Centre) return 0;
    const int at = RegionIndex(region);
    return RegionTerm(child, at) - RegionTerm(parent, at);
  };
  return term + change(into) + (from != into ? change(from) : 0);
}

// The region counts after the stone `moved` on `stone` tips into the Gap `gap`.
void BeamSearch::Tipped(Position& position, int gap, int stone, int moved) const {
  const Region into = graph_->cell[gap].region, from = graph_->cell[stone].region;
  if (into != Region::Centre) {
    position.rightCells[RegionIndex(into)] += right_[moved + 1][gap];
    if (!right_[moved + 1][gap]) position.misfitDepth[RegionIndex(into)] += deepCost_[gap];
  }
  if (from != Region::Centre) {
    position.rightCells[RegionIndex(from)] -= right_[moved + 1][stone];
    if (!right_[moved + 1][stone]) position.misfitDepth[RegionIndex(from)] -= deepCost_[stone];
  }
}

void BeamSearch::Rebound(int member) {
  const int8_t* kind = board(member).data();
  // Four sums side by side: the lookups do not wait for one another. The cells' rows of values
  // are walked by a pointer, which the browser's compiler does not work out by itself.
  const auto* values = value_.data();
  std::array<int32_t, 4> sums{};
  int cell = 0;
  for (; cell + 4 <= cells_; cell += 4, values += 4) {
    for (int lane = 0; lane < 4; ++lane) sums[lane] += values[lane][kind[cell + lane] + 1];
  }
  for (; cell < cells_; ++cell, ++values) sums[0] += (*values)[kind[cell] + 1];
  position(member).bound = sums[0] + sums[1] + sums[2] + sums[3];
}

// Steps from `gap` to a cell where the Gap could take a tip that lowers the bound, on the
// board `kind` with the stone `filledKind` tipped into `filled` (the parent's Gap).
int BeamSearch::GapDistance(const int8_t* kind, int gap, int filled, int filledKind) const {
  ++visit_;
  int head = 0, tail = 0, layerEnd = 1, steps = 0;
  queue_[tail++] = static_cast<int16_t>(gap);
  visited_[gap] = visit_;
  while (head < tail) {
    const int cell = queue_[head++];
    for (int next : graph_->cell[cell].next) {
      if (next == kNoCell || next == gap) continue;
      const int stone = next == filled ? filledKind : kind[next];
      if (stone != kNoKind && value_[cell][stone + 1] < value_[next][stone + 1]) return steps;
    }
    for (int next : graph_->cell[cell].next) {
      if (next == kNoCell || visited_[next] == visit_) continue;
      visited_[next] = visit_;
      queue_[tail++] = static_cast<int16_t>(next);
    }
    if (head == layerEnd) {
      ++steps;
      layerEnd = tail;
    }
  }
  return cells_;
}

// Every tip of every living position, each resulting position once (the best ranked way to it).
int BeamSearch::Expand(int width) {
  ++stamp_;
  int count = 0;
  for (int member = 0; member < width; ++member) {
    if (!alive_[member]) continue;
    const int8_t* kind = board(member).data();
    const Position& parent = position(member);
    const int gap = parent.gap;
    const int32_t parentTerm = DepthTerm(parent);
    for (int stone : graph_->cell[gap].next) {
      if (stone == kNoCell || stone == parent.previousGap) continue;
      const int moved = kind[stone];
      const uint64_t hash = parent.hash ^ zobrist_[gap * (kStoneKinds + 1)] ^ zobrist_[gap * (kStoneKinds + 1) + moved + 1] ^
                            zobrist_[stone * (kStoneKinds + 1) + moved + 1] ^ zobrist_[stone * (kStoneKinds + 1)];
      const int32_t bound = parent.bound + value_[gap][moved + 1] - value_[stone][moved + 1];
      Position child = parent;
      Tipped(child, gap, stone, moved);
      const int32_t settled = kBoundWeight * bound + DepthTermAfter(parent, parentTerm, child, gap, stone);
      int slot = static_cast<int>(hash & (kTableSize - 1));
      while (tableStamp_[slot] == stamp_ && tableHash_[slot] != hash) slot = (slot + 1) & (kTableSize - 1);
      const bool known = tableStamp_[slot] == stamp_;
      if (known && settled >= candidate_[tableEntry_[slot]].rank) continue;  // the Gap's term is never negative
      const int32_t rank = settled + kGapWeight * GapDistance(kind, stone, gap, moved);
      if (known) {
        Candidate& earlier = candidate_[tableEntry_[slot]];
        if (rank < earlier.rank) earlier = Candidate{static_cast<uint16_t>(member), static_cast<int16_t>(stone), rank, hash};
        continue;
      }
      tableStamp_[slot] = stamp_;
      tableHash_[slot] = hash;
      tableEntry_[slot] = count;
      candidate_[count++] = Candidate{static_cast<uint16_t>(member), static_cast<int16_t>(stone), rank, hash};
    }
  }
  return count;
}

// Puts the best `width` candidates first in order_; their number. A candidate's key holds its
// rank, then some bits of its hash (so that equal ranks fall the same way every time), then its
// number.
int BeamSearch::Select(int candidates, int width) {
  static_assert(3 * kMostWidth <= kCandidateMask + 1);
  for (int at = 0; at < candidates; ++at) {
    const Candidate& candidate = candidate_[at];
    const uint64_t rank = static_cast<uint32_t>(candidate.rank) ^ 0x80000000u;  // signed order as unsigned
    order_[at] = rank << 32 | (candidate.hash >> 44) << 12 | static_cast<uint64_t>(at);
  }
  if (candidates <= width) return candidates;
  std::nth_element(order_.begin(), order_.begin() + width, order_.begin() + candidates);
  return width;
}

// The selected candidates become the positions of the next level.
void BeamSearch::Take(int selected) {
  const int next = 1 - now_;
  for (int at = 0; at < selected; ++at) {
    const Candidate& chosen = candidate_[order_[at] & kCandidateMask];
    const Position& parent = position(chosen.parent);
    int8_t* kind = boards_[next][at].data();
    std::memcpy(kind, board(chosen.parent).data(), static_cast<size_t>(cells_));
    const int gap = parent.gap, stone = chosen.stone, moved = kind[stone];
    Position& child = members_[next][at];
    child = parent;
    child.bound += value_[gap][moved + 1] - value_[stone][moved + 1];
    Tipped(child, gap, stone, moved);
    child.wrong += right_[0][gap] - right_[0][stone] + right_[moved + 1][stone] - right_[moved + 1][gap];
    child.hash = chosen.hash;
    child.previousGap = static_cast<int16_t>(gap);
    child.gap = static_cast<int16_t>(stone);
    kind[gap] = static_cast<int8_t>(moved);
    kind[stone] = kNoKind;
  }
  now_ = next;
}

int BeamSearch::Best(int width) const {
  int best = -1;
  for (int member = 0; member < width; ++member) {
    if (!alive_[member]) continue;
    const Position& candidate = position(member);
    if (best < 0 || kBoundWeight * candidate.bound + DepthTerm(candidate) <
                        kBoundWeight * position(best).bound + DepthTerm(position(best))) {
      best = member;
    }
  }
  return best;
}

// Appends the tips that lead from level `fromLevel` to `member` of level `level`.
void BeamSearch::Commit(int member, int level, int fromLevel, int16_t* tips, int& count) const {
  const int length = level - fromLevel;
  for (int back = 1; back <= length; ++back) {
    const Step& step = steps_[(level - back) % kWindow][member];
    tips[count + length - back] = step.stone;
    member = step.parent;
  }
  count += length;
}

void BeamSearch::Root(const int8_t* kind, int gap) {
  now_ = 0;
  std::memcpy(board(0).data(), kind, static_cast<size_t>(cells_));
  position(0).gap = static_cast<int16_t>(gap);
  position(0).previousGap = kNoCell;
  position(0).family = 0;
  alive_.fill(false);
  alive_[0] = true;
  Revalue(board(0).data(), true);
  Score(0);
}

// Carries out the deepest stone that does not fit its cell to the nearest cell it fits (a
// centre cell, or a region cell whose own stone does not fit it); when every stone fits (the Gap
// is the region cell that is wrong), carries in the centre's stone nearest the Gap that fits the
// Gap's cell. First no tip may take another stone off a cell it fits onto one it does not; if
// that finds no way, any tip may. The tips it took: 0 if there is nothing to carry.
int BeamSearch::Evict(int8_t* kind, int& gap, StoneAndGapSearch& carrier, int16_t* tips, int room) const {
  int carried = kNoCell;
  for (int cell = 0; cell < cells_; ++cell) {
    if (kind[cell] == kNoKind || right_[kind[cell] + 1][cell]) continue;
    if (carried == kNoCell || depth_[cell] > depth_[carried]) carried = cell;
  }
  const bool intoRegion = carried == kNoCell;
  if (intoRegion) {
    for (int cell = 0; cell < cells_; ++cell) {
      if (kind[cell] == kNoKind || graph_->cell[cell].region != Region::Centre || !right_[kind[cell] + 1][gap]) continue;
      if (carried == kNoCell || distances_->steps[gap][cell] < distances_->steps[gap][carried]) carried = cell;
    }
    if (carried == kNoCell) return 0;
  }
  const int stoneKind = kind[carried];
  const int startGap = gap;
  const auto start = [carried](int cell) { return cell == carried; };
  const auto anyTip = [](int, int, int) { return true; };
  const auto sparing = [&](int next, int stone, int hole) {
    return next == stone || !right_[kind[next] + 1][next] || right_[kind[next] + 1][hole];
  };
  const auto arrived = [&](int stone, int) {
    if (stone == carried || !right_[stoneKind + 1][stone]) return false;
    if (graph_->cell[stone].region == Region::Centre) return !intoRegion;
    return stone == startGap || !right_[kind[stone] + 1][stone];
  };
  int length = 0;
  if (!carrier.Find(*graph_, gap, start, sparing, arrived, tips, length, room) &&
      !carrier.Find(*graph_, gap, start, anyTip, arrived, tips, length, room)) {
    return 0;
  }
  for (int at = 0; at < length; ++at) {
    kind[gap] = kind[tips[at]];
    kind[tips[at]] = kNoKind;
    gap = tips[at];
  }
  return length;
}

bool BeamSearch::StartFrom(Walk& walk, const int8_t* kind, int gap) {
  Root(kind, gap);
  walk.level = walk.anchor = walk.mark = walk.lowestAt = walk.count;
  walk.lowest = lastBound_;
  walk.width = 1;
  return position(0).wrong == 0;
}

int BeamSearch::BudgetEnd(const Walk& walk, const SearchBudget& budget) const {
  return std::min(walk.mostTips, walk.count + budget.tenthsPerBound * lastBound_ / 10 + budget.perCell * cells_);
}

int BeamSearch::CommitBest(Walk& walk) {
  const int best = Best(walk.width);
  Commit(best, walk.level, walk.anchor, walk.tips, walk.count);
  return best;
}

bool BeamSearch::Advance(Walk& walk) {
  const int candidates = Expand(walk.width);
  if (candidates == 0) return false;
  const int selected = Select(candidates, width_);
  for (int at = 0; at < selected; ++at) {
    const Candidate& chosen = candidate_[order_[at] & kCandidateMask];
    steps_[walk.level % kWindow][at] = Step{chosen.parent, chosen.stone};
  }
  Take(selected);
  walk.width = selected;
  for (int member = 0; member < walk.width; ++member) alive_[member] = true;
  ++walk.level;
  return true;
}

bool BeamSearch::CommitWon(Walk& walk) {
  for (int member = 0; member < walk.width; ++member) {
    if (position(member).wrong != 0) continue;
    Commit(member, walk.level, walk.anchor, walk.tips, walk.count);
    return true;
  }
  return false;
}

void BeamSearch::RevalueAtIntervals(Walk& walk) {
  if (walk.level % kRevalueEvery != 0) return;
  Revalue(board(Best(walk.width)).data(), walk.level % (kRevalueEvery * kFreshEvery) == 0);
  for (int member = 0; member < walk.width; ++member) Rebound(member);
  if (lastBound_ < walk.lowest) {
    walk.lowest = lastBound_;
    walk.lowestAt = walk.level;
  }
}

bool BeamSearch::CarryOutMisfit(Walk& walk, StoneAndGapSearch& carrier, std::array<int8_t, kMostCells>& carried,
                                int& hole) {
  const int best = CommitBest(walk);
  carried = board(best);
  hole = position(best).gap;
  const int carriedTips = Evict(carried.data(), hole, carrier, walk.tips + walk.count, walk.mostTips - walk.count);
  walk.count += carriedTips;
  return carriedTips != 0;
}

void BeamSearch::NarrowAtHalfWindow(Walk& walk) {
  if (walk.level - walk.mark != kWindow / 2) return;
  if (walk.mark > walk.anchor) {
    // The best position's ancestor at the mark is kept, with its descendants.
    const int family = position(Best(walk.width)).family;
    for (int member = 0; member < walk.width; ++member) alive_[member] = position(member).family == family;
    Commit(family, walk.mark, walk.anchor, walk.tips, walk.count);
    walk.anchor = walk.mark;
  }
  walk.mark = walk.level;
  for (int member = 0; member < walk.width; ++member) position(member).family = static_cast<uint16_t>(member);
}

bool BeamSearch::Run(BoardSize size, const Fits& fits, const int8_t* kind, int gap, int mostTips, StoneAndGapSearch& carrier,
                     int16_t* tips, int& count, const SearchBudget& budget) {
  Prepare(size, fits);
  count = 0;
  Walk walk{tips, count, mostTips};
  const int stallLevels = kStallLevels[size.Index()];
  std::array<int8_t, kMostCells> restart{};
  int restartGap = 0;
  if (StartFrom(walk, kind, gap)) return true;
  walk.endLevel = BudgetEnd(walk, budget);
  for (int budgets = 1;;) {
    if (walk.level >= walk.endLevel) {
      // The budget is spent: the beam starts again from its best position, with a budget of
      // that position's own, or gives its way there.
      const int best = CommitBest(walk);
      if (budgets == budget.budgets) return false;
      ++budgets;
      restart = board(best);
      if (StartFrom(walk, restart.data(), position(best).gap)) return true;
      walk.endLevel = BudgetEnd(walk, budget);
      continue;
    }
    if (!Advance(walk)) return false;
    if (CommitWon(walk)) return true;
    RevalueAtIntervals(walk);
    if (walk.level - walk.lowestAt > stallLevels) {
      // The beam is stuck: the best position's deepest misfit is carried out, and the beam
      // starts again from there, within the same budget.
      if (!CarryOutMisfit(walk, carrier, restart, restartGap)) return false;
      if (StartFrom(walk, restart.data(), restartGap)) return true;
      continue;
    }
    NarrowAtHalfWindow(walk);
  }
}
