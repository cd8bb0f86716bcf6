// The exact search near the win: a way of the fewest tips to a won position, by iterative
// deepening on a lower bound (IDA*). Each round searches depth first every way whose tips so
// far and lower bound together stay within a limit, and the next round raises the limit to the
// least that was cut off; the first won position found is one of the fewest tips. The bound of a
// position is the larger of
// - the stones' shortest journeys (solver/assignment), by the stones' values of the assignment of
//   the start, so that a tip's change is one lookup, and
// - the Gap's walk: every region cell that is wrong must be reached by the Gap and left by it,
//   so at least the steps to the farthest such cell and one tip more.
// Positions met again in a round by as many tips or more are not searched again (a table of
// hashes). It is quick while the bound is near the shortest way, as it is a few tips from won;
// a budget of positions visited bounds it elsewhere. All its memory is its own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "solver/assignment.h"
#include "solver/board_graph.h"
#include "solver/counting.h"

class ExactSearch {
 public:
  // The longest way it searches for.
  static constexpr int kMostTips = 64;

  ExactSearch();
  ~ExactSearch();
  ExactSearch(const ExactSearch&) = delete;
  ExactSearch& operator=(const ExactSearch&) = delete;

  // Takes the position `kind` (stone kind per cell, kNoKind on the Gap `gap`) of a board of this
  // size to search from: its lower bound on the tips that win it, -1 if none do. `again` when the
  // last Start took a position of the same game (size and corner colours), which is quicker.
  int Start(BoardSize size, const Fits& fits, const int8_t* kind, int gap, bool again = false);
  // Searches from the position of the last Start for a way of the fewest tips to a won position,
  // of at most `mostTips` (up to kMostTips), visiting at most `mostVisits` positions. On success
  // `tips` holds the cells tipped into the Gap in turn, `count` of them (none when the position is
  // won). False when there is no such way, or the visits were spent before one was found. The
  // position stays, to be searched again.
  bool Search(int mostTips, int64_t mostVisits, int16_t* tips, int& count);
  // Whether the last search spent its visits (and so may have missed a way).
  bool spent() const { return visits_ > mostVisits_; }

 private:
  static constexpr int kTableBits = 16;
  static constexpr uint64_t kTableMask = (uint64_t{1} << kTableBits) - 1;
  struct Seen {
    uint64_t hash;
    uint32_t round;
    int32_t tips;  // the fewest tips it was reached by in that round
  };

  void Tip(int stone);
  void Mark(int cell);
  int Bound() const;
  bool Deepen(int tips, int previousGap);

  const BoardGraph* graph_ = nullptr;
  const DistanceTable* distances_ = nullptr;
  // right_[kind + 1][cell]: the Gap (kind -1) or a stone of `kind` leaves `cell` right.
  std::array<std::array<bool, kMostCells>, kStoneKinds + 1> right_{};
  std::array<uint64_t, kMostCells * (kStoneKinds + 1)> zobrist_{};
  StoneValues value_{};
  int32_t base_ = 0;  // the bound less the values of the position's stones
  bool started_ = false;  // a Start took a position that can be won
  Assignment assignment_;

  // The position searched, changed tip by tip and back.
  std::array<int8_t, kMostCells> kind_{};
  int gap_ = 0;
  int32_t values_ = 0;  // the sum of its stones' values
  uint64_t hash_ = 0;
  // The region cells that are wrong, and where each stands in that list (-1 for none).
  std::array<int16_t, kMostCells> wrong_{};
  std::array<int16_t, kMostCells> wrongAt_{};
  int wrongCount_ = 0;

  std::array<int16_t, kMostTips> path_{};
  int limit_ = 0;
  int nextLimit_ = 0;
  int found_ = -1;  // the tips of the way found
  uint32_t round_ = 0;
  int64_t visits_ = 0;
  int64_t mostVisits_ = 0;
  std::unique_ptr<std::array<Seen, kTableMask + 1>> seen_;
};
