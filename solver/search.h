// The search for short solutions: a beam of whole positions, tip by tip.
//
// After every tip it keeps the most promising of the positions that one more tip reaches (each
// once), ranked by what is still to do:
// - the lower bound of the position (the stones' shortest journeys, solver/assignment), by the
//   values of an assignment solved again every few tips, so that a tip's change is one lookup;
// - how deep in the regions the stones lie that do not fit where they are: a stone shut in by
//   right ones costs about five tips a step to bring out, so those are worth moving early;
// - how far the Gap has to go to a tip that lowers the bound.
// The path of the best position is kept in a window of recent tips: every so often the beam is
// narrowed to the descendants of one position half a window back, whose tips are then final.
// When the bound has not fallen for a while (a stone deep in a region, shut in by right ones, is
// more than the beam can see past), the deepest stone that does not fit is carried out to the
// nearest cell it fits, by a search over the places of that stone and of the Gap, and the beam
// starts again from there.
// It ends when a position is won; when a budget of tips is spent it starts again from its best
// position with a budget of that position's own, as often as its SearchBudget allows, and then
// gives up with the way to its best position. All its memory is its own.
#pragma once

#include <array>
#include <cstdint>

#include "solver/assignment.h"
#include "solver/board_graph.h"
#include "solver/counting.h"
#include "solver/stone_search.h"

// How long the beam may search: `tenthsPerBound` tenths of a tip per step of the lower bound of
// the position it starts from and `perCell` tips per cell of the board, `budgets` times, each
// from the best position the last one reached.
struct SearchBudget {
  int tenthsPerBound;
  int perCell;
  int budgets;
};

// The budget for a whole solution: when both are spent, the strip method is about as short,
// and much quicker.
inline constexpr SearchBudget kSolutionBudget{27, 2, 2};

class BeamSearch {
 public:
  // The most positions kept after a tip.
  static constexpr int kMostWidth = 1000;

  // Searches from the position `kind` (stone kind per cell, kNoKind on the Gap `gap`) of a board
  // of this size, carrying stones with `carrier`; on success `tips` holds the cells tipped into
  // the Gap in turn, `count` of them.
  // False when no won position was reached within `mostTips`, or within `budget`; `tips` then
  // holds the way to the best position reached when the budget was spent (or to the last one
  // the search was sure of), `count` of them.
  bool Run(BoardSize size, const Fits& fits, const int8_t* kind, int gap, int mostTips, StoneAndGapSearch& carrier,
           int16_t* tips, int& count, const SearchBudget& budget = kSolutionBudget);

 private:
  static constexpr int kWindow = 256;  // levels of tips whose parents are kept
  static constexpr int kTableSize = 8192;  // positions of one level told apart, a power of two

  struct Position {
    int16_t gap;
    int16_t previousGap;  // the Gap before the last tip: tipping straight back is never tried
    int32_t bound;        // the lower bound by the current values, less a constant
    // The depth term: per region, the deepCost_ of its stones that do not fit, counted in
    // proportion to the region's right cells (a misfit is dear once it is shut in).
    std::array<int32_t, kCornerRegions> misfitDepth;
    std::array<int16_t, kCornerRegions> rightCells;
    int16_t wrong;        // region cells that do not show their region's colour
    uint16_t family;      // the position half a window back that this one comes from
    uint64_t hash;
  };
  struct Candidate {
    uint16_t parent;
    int16_t stone;  // the cell tipped into the parent's Gap
    int32_t rank;   // lower is better
    uint64_t hash;
  };
  struct Step {
    uint16_t parent;
    int16_t stone;
  };

  // Where one run stands: the level the beam has reached and the tips committed so far.
  struct Walk {
    int16_t* tips;
    int& count;
    int mostTips;
    int width = 1;
    int level = 0;
    int anchor = 0;      // the level whose position the tips committed so far lead to
    int mark = 0;        // the level at which each position's family was last its own number
    int32_t lowest = 0;  // the lowest bound since the beam last started, first reached at lowestAt
    int lowestAt = 0;
    int endLevel = 0;    // the level at which the budget is spent
  };

  // The steps of a run. The beam starts from one position, after the tips committed so far:
  // true when that position is won.
  bool StartFrom(Walk& walk, const int8_t* kind, int gap);
  // The level at which the budget of the position just started from is spent.
  int BudgetEnd(const Walk& walk, const SearchBudget& budget) const;
  // The way to the best position of the beam becomes final; its member number.
  int CommitBest(Walk& walk);
  // One tip more: the best of the positions it reaches become the beam. False when none does.
  bool Advance(Walk& walk);
  // The way to a won position of the beam becomes final: false when there is none.
  bool CommitWon(Walk& walk);
  // Every few tips the lower bound is valued again from the best position.
  void RevalueAtIntervals(Walk& walk);
  // The best position's deepest misfit carried out, its way final: the position it leaves in
  // `carried` and `hole`. False when it cannot be carried out.
  bool CarryOutMisfit(Walk& walk, StoneAndGapSearch& carrier, std::array<int8_t, kMostCells>& carried, int& hole);
  // Every half window the beam keeps the descendants of the best position's ancestor at the
  // mark, whose way becomes final.
  void NarrowAtHalfWindow(Walk& walk);

  void Prepare(BoardSize size, const Fits& fits);
  void Revalue(const int8_t* kind, bool fresh);
  void Score(int member);
  int32_t RegionTerm(const Position& position, int region) const;
  int32_t DepthTerm(const Position& position) const;
  int32_t DepthTermAfter(const Position& parent, int32_t term, const Position& child, int gap, int stone) const;
  void Tipped(Position& position, int gap, int stone, int moved) const;
  void Rebound(int member);
  int GapDistance(const int8_t* kind, int gap, int filled, int filledKind) const;
  int Expand(int width);
  int Select(int candidates, int width);
  void Take(int candidates);
  std::array<int8_t, kMostCells>& board(int member) { return boards_[now_][member]; }
  const std::array<int8_t, kMostCells>& board(int member) const { return boards_[now_][member]; }
  Position& position(int member) { return members_[now_][member]; }
  const Position& position(int member) const { return members_[now_][member]; }
  int Best(int width) const;
  void Commit(int member, int level, int fromLevel, int16_t* tips, int& count) const;
  void Root(const int8_t* kind, int gap);
  int Evict(int8_t* kind, int& gap, StoneAndGapSearch& carrier, int16_t* tips, int room) const;

  const BoardGraph* graph_ = nullptr;
  const DistanceTable* distances_ = nullptr;
  Fits fits_;
  int cells_ = 0;
  int regionCells_ = 0;
  int width_ = 0;
  int32_t lastBound_ = 0;  // the lower bound of the position last valued
  std::array<uint64_t, kMostCells * (kStoneKinds + 1)> zobrist_{};
  std::array<int16_t, kMostCells> depth_{};   // steps to the centre
  std::array<int32_t, kMostCells> deepCost_{};  // the depth term of a misfit on each cell
  // right_[kind + 1][cell]: the Gap (kind -1) or a stone of `kind` leaves `cell` right.
  std::array<std::array<bool, kMostCells>, kStoneKinds + 1> right_{};
  // value_[cell][kind + 1]: a stone's share of the lower bound on `cell`, by the assignment's
  // cell values; the Gap (kind -1) has none.
  StoneValues value_{};
  Assignment assignment_;

  // The positions of this level and the next, in turn: level & 1 picks this level's.
  std::array<std::array<std::array<int8_t, kMostCells>, kMostWidth>, 2> boards_{};
  std::array<std::array<Position, kMostWidth>, 2> members_{};
  int now_ = 0;
  std::array<Candidate, 3 * kMostWidth> candidate_{};
  static constexpr uint64_t kCandidateMask = 0xFFF;  // a candidate's number in its key
  std::array<uint64_t, 3 * kMostWidth> order_{};
  std::array<uint64_t, kTableSize> tableHash_{};
  std::array<int32_t, kTableSize> tableEntry_{};
  std::array<uint32_t, kTableSize> tableStamp_{};
  uint32_t stamp_ = 0;
  std::array<std::array<Step, kMostWidth>, kWindow> steps_{};
  std::array<bool, kMostWidth> alive_{};
  mutable std::array<int16_t, kMostCells> queue_{};
  mutable std::array<uint32_t, kMostCells> visited_{};
  mutable uint32_t visit_ = 0;
};
