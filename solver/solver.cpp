// The solver. A single-sided board is first given to the search for short solutions
// (solver/search), and to the strip method here only if the search gives up. On a double-sided
// board a stone turns over at every tip, so a region filled out of order is a wall the Gap
// cannot cross without undoing it: the search runs briefly, and the strip method finishes from
// its best position, in each of the three orders of solver/fill_orders, the shortest kept.
// Region cells are filled in a fixed order, each brought a stone of a kind that keeps the
// rest fillable (the counting test again), and then locked: the Gap never enters them again. A
// cell with only one free neighbour can never change its stone (the Gap can only come in and go
// back), so a cell is never locked alone when that would leave another unfilled cell so: those
// cells are filled together with it, as one corridor, by shifting the stones along it
// (FillCorridor). Centre cells that would be shut in get a stone that no region needs. Stones
// are moved by a search over the places of one stone and of the Gap.
#include "solver/solver.h"

#include <algorithm>
#include <array>

#include "rules/cursor.h"
#include "rules/geometry.h"
#include "solver/assignment.h"
#include "solver/board_graph.h"
#include "solver/fill_orders.h"
#include "solver/search.h"
#include "solver/stone_search.h"

namespace {

constexpr int kMostKeys = static_cast<int>(kMostSolutionKeys);
constexpr int kMostTips = kMostSolutionTips;
constexpr int kMostGroup = 16;
// Tries of a corridor after walking the Gap about: near the end of a game a corridor's stones
// can take many walks to come free (one Maxi position in a hundred needs more than twenty).
constexpr int kMostWalks = 200;
constexpr int kWalkTips = 24;
// A double-sided board's short search before the strip method: about half its lower bound in
// tips, once. Its best position is nearer the end than the start is, and the strip method,
// which fills the regions without ever crossing a filled cell, finishes it.
constexpr SearchBudget kLeadInBudget{5, 2, 1};

}  // namespace

struct Solver::Work {
  BoardSize size = BoardSize::Mini;
  bool doubleSided = false;
  const BoardGraph* graph = nullptr;
  Fits fits;
  std::array<StoneColour, kCornerRegions> regionColour{};
  std::array<int8_t, kMostCells> kind{};  // stone kind on each cell, kNoKind on the Gap
  std::array<bool, kMostCells> locked{};
  std::array<bool, kMostCells> committed{};  // a stone is chosen for this region cell
  std::array<bool, kMostCells> inGroup{};
  int gap = 0;
  int wrong = 0;       // region cells that do not show their region's colour
  int wonAfter = -1;   // tips after which the board is first won
  std::array<int16_t, kMostTips> tipped{};  // the cell tipped into the Gap, tip by tip
  int tips = 0;
  bool full = false;   // more tips than there is room for
  bool broken = false; // a tip of a cell away from the Gap was asked for
  StoneAndGapSearch stoneSearch;
  std::array<int16_t, kMostTips> scratch{};  // the tips of a way that is tried
  std::array<uint8_t, kMostKeys> keys{};
  int keyCount = 0;
  Shortage shortage;
  BeamSearch search;
  // The fill orders of both board sizes (solver/fill_orders); the strip method follows `order`.
  std::array<std::array<std::array<int16_t, kMostCells>, kFillOrders>, 2> orders{};
  const int16_t* order = nullptr;
  std::array<int16_t, kMostTips> shortest{};  // the shortest tips found so far, of a double-sided board
  std::array<int16_t, kMostTips> way{};  // the tips a search found, before they are played
  bool searched = false;  // the keys come from the search for short solutions

  const GraphCell& Cell(int cell) const { return graph->cell[cell]; }

  // What filling a group changes, to try it more than one way.
  struct Snapshot {
    std::array<int8_t, kMostCells> kind{};
    std::array<bool, kMostCells> locked{};
    std::array<bool, kMostCells> committed{};
    int gap = 0, wrong = 0, wonAfter = -1, tips = 0;
  };
  void Save(Snapshot& to) const { to = Snapshot{kind, locked, committed, gap, wrong, wonAfter, tips}; }
  void Restore(const Snapshot& from) {
    kind = from.kind;
    locked = from.locked;
    committed = from.committed;
    gap = from.gap;
    wrong = from.wrong;
    wonAfter = from.wonAfter;
    tips = from.tips;
  }

  StoneColour Shows(int cell) const {
    if (kind[cell] == kNoKind) return StoneColour::Gap;
    return Cell(cell).orientation == Orientation::Up ? ShownInUp(kind[cell]) : ShownInDown(kind[cell]);
  }

  bool Right(int cell) const {
    const Region region = Cell(cell).region;
    return region == Region::Centre || Shows(cell) == regionColour[RegionIndex(region)];
  }

  bool Load(const GameState& game, const CellPosition& gapCell) {
    size = game.Size;
    doubleSided = game.DoubleSidedFlag;
    graph = &GraphOf(game.Size);
    order = orders[size.Index()][0].data();
    fits = FitsFor(game);
    regionColour = {game.LeftCornerColour, game.RightCornerColour, game.TopCornerColour};
    locked.fill(false);
    committed.fill(false);
    inGroup.fill(false);
    tips = keyCount = 0;
    wonAfter = -1;
    full = broken = false;
    gap = kNoCell;
    wrong = 0;
    for (int cell = 0; cell < graph->cells; ++cell) {
      const GraphCell& here = Cell(cell);
      const int stone = StoneKindOn(game, here.column, here.row, here.orientation);
      if (stone == kNotAStone) return false;
      if (stone == kNoKind) {
        if (gap != kNoCell) return false;
        gap = cell;
      }
      kind[cell] = static_cast<int8_t>(stone);
      wrong += !Right(cell);
    }
    return gap != kNoCell && gapCell.column == Cell(gap).column && gapCell.row == Cell(gap).row;
  }

  // The stone on `from`, next to the Gap, tips into it. A cell that does not share a side with
  // the Gap is a fault of the method: nothing moves, and the position is given up.
  void Tip(int from) {
    if (!Neighbours(gap, from)) {
      broken = true;
      return;
    }
    if (tips == kMostTips) {
      full = true;
      return;
    }
    wrong -= !Right(gap) + !Right(from);
    kind[gap] = kind[from];
    kind[from] = kNoKind;
    wrong += !Right(gap) + !Right(from);
    tipped[tips++] = static_cast<int16_t>(from);
    gap = from;
    if (wrong == 0 && wonAfter < 0) wonAfter = tips;
  }

  void Count(SlotCounts& demand, StoneCounts& supply) const {
    demand.fill(0);
    supply.fill(0);
    for (int cell = 0; cell < graph->cells; ++cell) {
      const GraphCell& here = Cell(cell);
      if (here.region != Region::Centre && !committed[cell]) ++demand[SlotKind(RegionIndex(here.region), here.orientation)];
      if (!locked[cell] && kind[cell] != kNoKind) ++supply[kind[cell]];
    }
  }

  // The stone kinds (bit set) that may go to `want` and leave the other cells fillable: a kind
  // that fits it, or for a centre cell any kind.
  uint16_t Allowed(int want) const {
    SlotCounts demand;
    StoneCounts supply;
    Count(demand, supply);
    const GraphCell& here = Cell(want);
    const bool centre = here.region == Region::Centre;
    const int slot = centre ? 0 : SlotKind(RegionIndex(here.region), here.orientation);
    if (!centre) --demand[slot];
    uint16_t allowed = 0;
    for (int stone = 0; stone < kStoneKinds; ++stone) {
      if (supply[stone] == 0 || (!centre && !(fits.slots[stone] & (1 << slot)))) continue;
      --supply[stone];
      if (CanFill(demand, supply, fits, nullptr)) allowed |= 1 << stone;
      ++supply[stone];
    }
    return allowed;
  }

  // Brings the nearest stone of the `allowed` kinds onto `target`, the Gap ending on `gapGoal`
  // (anywhere for kNoCell), over the free cells: a search over the places of that stone and of
  // the Gap, from every such stone at once.
  bool Bring(uint16_t allowed, int target, int gapGoal) {
    const auto start = [&](int cell) { return !locked[cell] && kind[cell] != kNoKind && (allowed & (1 << kind[cell])); };
    const auto free = [&](int next, int, int) { return !locked[next]; };
    const auto isGoal = [&](int stone, int hole) { return stone == target && (gapGoal == kNoCell || hole == gapGoal); };
    int length = 0;
    if (!stoneSearch.Find(*graph, gap, start, free, isGoal, way.data(), length, kMostTips)) return false;
    for (int at = 0; at < length; ++at) Tip(way[at]);
    return true;
  }

  // A stone for the cell `want`, onto `target`.
  bool BringFor(int want, int target, int gapGoal) {
    const uint16_t allowed = Allowed(want);
    if (allowed == 0 || !Bring(allowed, target, gapGoal)) return false;
    committed[want] = true;
    return true;
  }

  // Fills the corridor cells[0..k-1], a path from the free cell `before` to a free cell beyond
  // its last cell, with stones for wants[0..k-1], and locks it. One cell is filled directly; a longer
  // corridor is first filled, but for its last cell, with the stones of wants[1..k-1], then the
  // stone for wants[0] is brought before it with the Gap on the last cell, and all shift one on.
  bool FillCorridor(const int16_t* cells, const int16_t* wants, int k, int before) {
    if (k == 1) {
      if (!BringFor(wants[0], cells[0], kNoCell)) return false;
      locked[cells[0]] = true;
      return true;
    }
    if (!FillCorridor(cells, wants + 1, k - 1, before)) return false;
    if (!BringFor(wants[0], before, cells[k - 1])) return false;
    for (int at = k - 2; at >= 0; --at) Tip(cells[at]);
    Tip(before);
    for (int at = 0; at < k; ++at) locked[cells[at]] = true;
    return true;
  }

  // Does the stone on `cell` fit it, of a kind that leaves the rest fillable?
  bool Fitting(int cell) const {
    return kind[cell] != kNoKind && Right(cell) && (Allowed(cell) & (1 << kind[cell]));
  }

  // A group whose cells but one hold fitting stones keeps them; the last is filled directly if
  // it can be (it may be the Gap, its stone beside it). False, with nothing changed, if not.
  bool FillAlmostRight(const int16_t* group, int count) {
    int missing = kNoCell;
    for (int member = 0; member < count; ++member) {
      if (!Right(group[member]) || kind[group[member]] == kNoKind) {
        if (missing != kNoCell) return false;
        missing = group[member];
      }
    }
    // One at a time: each stone kept must leave the rest fillable with those kept before it.
    bool kept = true;
    for (int member = 0; member < count && kept; ++member) {
      if (group[member] == missing) continue;
      kept = Fitting(group[member]);
      if (kept) locked[group[member]] = committed[group[member]] = true;
    }
    if (kept && missing == kNoCell) return true;
    const uint16_t allowed = kept ? Allowed(missing) : 0;
    if (allowed != 0 && Bring(allowed, missing, kNoCell)) {
      locked[missing] = committed[missing] = true;
      return true;
    }
    for (int member = 0; member < count; ++member) locked[group[member]] = committed[group[member]] = false;
    return false;
  }

  // Fills a corridor from the end that takes fewer tips. The group keeps its order: a corridor
  // that fails is tried again with the same `before` and `after`.
  bool FillEitherWay(const int16_t* group, int count, int before, int after) {
    if (count == 1) return FillCorridor(group, group, count, before);
    Snapshot start, forward;
    Save(start);
    const bool forwardFilled = FillCorridor(group, group, count, before) && !full;
    const int forwardTips = tips - start.tips;
    if (forwardFilled) {
      Save(forward);
      std::copy(tipped.begin() + start.tips, tipped.begin() + tips, scratch.begin());
    }
    Restore(start);
    int16_t backward[kMostGroup];
    std::reverse_copy(group, group + count, backward);
    const bool backwardFilled = FillCorridor(backward, backward, count, after) && !full;
    if (backwardFilled && (!forwardFilled || tips - start.tips < forwardTips)) return true;
    if (!forwardFilled) {
      Restore(start);
      full = false;
      return false;
    }
    Restore(forward);
    std::copy(scratch.begin(), scratch.begin() + forwardTips, tipped.begin() + start.tips);
    full = false;
    return true;
  }

  // Some tips of the Gap to free neighbours, chosen by a fixed sequence of numbers from `walk`.
  void WalkTheGap(int walk) {
    uint32_t state = 2654435761u * static_cast<uint32_t>(walk);
    int previous = kNoCell;
    for (int step = 0; step < kWalkTips; ++step) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      int choices[3];
      int count = 0;
      for (int next : Cell(gap).next) {
        if (next != kNoCell && !locked[next] && next != previous) choices[count++] = next;
      }
      if (count == 0) return;
      previous = gap;
      Tip(choices[state % static_cast<uint32_t>(count)]);
    }
  }

  int FreeNeighbours(int cell) const {
    int free = 0;
    for (int next : Cell(cell).next) free += next != kNoCell && !locked[next] && !inGroup[next];
    return free;
  }

  // The cells to fill together with `first`: every free cell that locking them would leave
  // with fewer than two free neighbours, and so on.
  int Group(int first, int16_t* group) {
    int count = 0;
    group[count++] = static_cast<int16_t>(first);
    inGroup[first] = true;
    for (bool grew = true; grew;) {
      grew = false;
      for (int member = 0; member < count && count < kMostGroup; ++member) {
        for (int next : Cell(group[member]).next) {
          if (next == kNoCell || locked[next] || inGroup[next] || FreeNeighbours(next) >= 2) continue;
          if (count == kMostGroup) break;
          group[count++] = static_cast<int16_t>(next);
          inGroup[next] = true;
          grew = true;
        }
      }
    }
    return count;
  }

  bool Neighbours(int a, int b) const {
    for (int next : Cell(a).next) {
      if (next == b) return true;
    }
    return false;
  }

  // A free neighbour of `cell` outside the group, kNoCell if none.
  int Outside(int cell, int other) const {
    for (int next : Cell(cell).next) {
      if (next != kNoCell && !locked[next] && !inGroup[next] && next != other) return next;
    }
    return kNoCell;
  }

  // Orders the group as a path; false when it is not one with a free cell beyond each end.
  bool AsCorridor(int16_t* group, int count, int& before, int& after) const {
    int16_t path[kMostGroup];
    std::array<bool, kMostGroup> used{};
    int start = -1;
    for (int member = 0; member < count && start < 0; ++member) {
      int inside = 0;
      for (int other = 0; other < count; ++other) inside += Neighbours(group[member], group[other]);
      if (inside <= 1) start = member;
    }
    if (start < 0) return false;
    path[0] = group[start];
    used[start] = true;
    for (int at = 1; at < count; ++at) {
      int found = -1;
      for (int other = 0; other < count && found < 0; ++other) {
        if (!used[other] && Neighbours(path[at - 1], group[other])) found = other;
      }
      if (found < 0) return false;
      used[found] = true;
      path[at] = group[found];
    }
    before = Outside(path[0], kNoCell);
    after = Outside(path[count - 1], before);
    if (before == kNoCell || after == kNoCell) return false;
    for (int at = 0; at < count; ++at) group[at] = path[at];
    return true;
  }

  bool FillRegions() {
    int16_t group[kMostGroup];
    for (int at = 0; at < graph->regionCells; ++at) {
      const int first = order[at];
      if (locked[first]) continue;
      const int count = Group(first, group);
      int before = kNoCell, after = kNoCell;
      const bool corridor = AsCorridor(group, count, before, after);
      for (int member = 0; member < count; ++member) inGroup[group[member]] = false;
      if (!corridor || full) return false;
      if (FillAlmostRight(group, count)) continue;
      // Rarely the stones a corridor needs are shut in where it would strand them: the Gap
      // walks about a little, and the corridor is tried again.
      bool filled = FillEitherWay(group, count, before, after);
      for (int walk = 1; !filled && walk <= kMostWalks; ++walk) {
        WalkTheGap(walk);
        filled = FillEitherWay(group, count, before, after);
      }
      if (!filled || full) return false;
    }
    return wonAfter >= 0;
  }

  // The search's tips, played on this position; false (the position as it was) if it found none.
  // A double-sided board is left to the strip method: a stone that turns over at every tip makes
  // any region filled out of order a wall the Gap cannot pass without undoing it.
  bool Search() {
    int count = 0;
    if (!search.Run(size, fits, kind.data(), gap, kMostTips, stoneSearch, way.data(), count)) return false;
    for (int at = 0; at < count; ++at) Tip(way[at]);
    return wonAfter >= 0 && !broken;
  }

  // The strip method in every fill order from the position `from`; a solution shorter than
  // `best` tips (none yet: -1) is kept in `shortest`, and `best` becomes its length.
  void FillEveryOrder(const Snapshot& from, int& best) {
    for (int first = 0; first < kFillOrders; ++first) {
      Restore(from);
      broken = full = false;
      order = orders[size.Index()][first].data();
      if (!FillRegions() || broken || (best >= 0 && wonAfter >= best)) continue;
      best = wonAfter;
      std::copy(tipped.begin(), tipped.begin() + best, shortest.begin());
    }
  }

  // A double-sided board, loaded: a short search (which may win it), and the strip method in
  // every fill order from the best position the search reached, the shortest solution kept;
  // the strip method from the start if none is found so. False if none is found at all.
  bool SolveDoubleSided() {
    Snapshot start;
    Save(start);
    int count = 0;
    searched = search.Run(size, fits, kind.data(), gap, kMostTips, stoneSearch, way.data(), count, kLeadInBudget);
    for (int at = 0; at < count && !broken; ++at) Tip(way[at]);
    if (broken) searched = false;
    if (searched) return true;
    int best = -1;
    if (!broken) {
      Snapshot ledIn;
      Save(ledIn);
      FillEveryOrder(ledIn, best);
    }
    if (best < 0) FillEveryOrder(start, best);
    if (best < 0) return false;
    std::copy(shortest.begin(), shortest.begin() + best, tipped.begin());
    wonAfter = best;
    return true;
  }

  // The keys of the tips up to the win, from the Cursor on `cursor` and the Gap on `hole`.
  bool MakeKeys(int hole, int cursor) {
    if (cursor != hole && !Neighbours(hole, cursor)) return false;
    for (int tip = 0; tip < wonAfter; ++tip) {
      const int stone = tipped[tip];
      const TipKeys tipKeys = KeysToTip(Position(hole), Position(cursor), Position(stone));
      std::copy(tipKeys.bytes.begin(), tipKeys.bytes.begin() + tipKeys.count, keys.begin() + keyCount);
      keyCount += tipKeys.count;
      hole = cursor = stone;
    }
    return true;
  }

  // The column and row of a cell, for the rule of the Cursor's keys.
  CellPosition Position(int cell) const { return CellPosition{Cell(cell).column, Cell(cell).row, 0, 0}; }
};

Solver::Solver() : work_(std::make_unique<Work>()) {
  // Both boards' graphs, distances and fill orders are built now, so that solving finds them ready.
  for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
    DistancesOf(size);
    for (int first = 0; first < kFillOrders; ++first) {
      MakeFillOrder(GraphOf(size), first, work_->orders[size.Index()][first].data());
    }
  }
}
Solver::~Solver() = default;

Verdict Solver::Solve(const GameState& game, const CellPosition& gap, const CellPosition& cursor) {
  Work& work = *work_;
  work.shortage = Shortage{};
  if (!work.Load(game, gap)) return Verdict::Failed;
  const int start = work.gap;
  const int16_t cursorCell = IsCell(game.Size, cursor.column, cursor.row) ? work.graph->index[cursor.column][cursor.row] : kNoCell;
  if (cursorCell == kNoCell) return Verdict::Failed;
  SlotCounts demand;
  StoneCounts supply;
  work.Count(demand, supply);
  if (!CanFill(demand, supply, work.fits, &work.shortage)) return Verdict::CannotBeWon;
  if (work.wrong == 0) return Verdict::Won;
  if (work.doubleSided) {
    if (!work.SolveDoubleSided()) return Verdict::Failed;
    return work.MakeKeys(start, cursorCell) ? Verdict::Won : Verdict::Failed;
  }
  work.searched = work.Search();
  if (!work.searched) {
    work.Load(game, gap);
    if (!work.FillRegions() || work.broken) return Verdict::Failed;
  }
  return work.MakeKeys(start, cursorCell) ? Verdict::Won : Verdict::Failed;
}

Verdict Solver::SolveStart(const GameState& game) {
  const CellPosition start = CellAt(game.Size, game.CursorColumn, game.CursorRow);
  return Solve(game, start, start);
}

std::span<const uint8_t> Solver::keys() const {
  return {work_->keys.data(), static_cast<size_t>(work_->keyCount)};
}

int Solver::tips() const { return work_->wonAfter < 0 ? 0 : work_->wonAfter; }

std::span<const int16_t> Solver::way() const {
  return {work_->tipped.data(), static_cast<size_t>(tips())};
}

const Shortage& Solver::shortage() const { return work_->shortage; }

bool Solver::searched() const { return work_->searched; }
