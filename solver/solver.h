// The solver: key bytes that win a position, or the count that proves it cannot be won. The
// keys of a single-sided board come from a search for short solutions (solver/search), or from
// the strip-by-strip method if the search gives up. A double-sided board is searched briefly
// and the strip method finishes it from the best position reached (the shortest of its three
// fill orders).
//
// It works on a copy of the position and calls nothing of the platform, so it runs alike in
// the game, the tests, the fuzzer and the benchmarks. All its memory is taken when it is made;
// solving allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "rules/board.h"
#include "rules/cursor.h"
#include "solver/counting.h"

// The most key bytes a solution can have.
constexpr size_t kMostSolutionKeys = 200000;
// The most tips: each takes at most TipKeys::kMost key bytes.
constexpr int kMostSolutionTips = static_cast<int>(kMostSolutionKeys) / TipKeys::kMost;

enum class Verdict : uint8_t {
  Won,          // keys() win the position: the last tip completes the regions
  CannotBeWon,  // shortage() proves it by counting
  Failed,       // the position is not one of the game's (no single Gap) or the method got stuck
};

class Solver {
 public:
  Solver();
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  // Solves the position: the board, size and corner colours of `game` (double-sided when its
  // DoubleSidedFlag is set), the Gap, and the Cursor (on the Gap or on one of its neighbours,
  // `game.CursorOrientation` the orientation of its cell).
  Verdict Solve(const GameState& game, const CellPosition& gap, const CellPosition& cursor);
  // The same from the start of play: Gap and Cursor on the start cell of the shared state.
  Verdict SolveStart(const GameState& game);

  // The winning key bytes, as a keyboard gives them: an arrow as 0 and its scan code, Return as
  // 13. Every one is accepted by the play loop; none when the position is won already.
  std::span<const uint8_t> keys() const;
  // How many stones the keys tip.
  int tips() const;
  // The cells whose stones they tip into the Gap in turn, tips() of them, numbered as the board's
  // graph numbers them (solver/board_graph).
  std::span<const int16_t> way() const;
  const Shortage& shortage() const;
  // Whether the keys come from the search for short solutions alone; false when the
  // strip-by-strip method found or finished them.
  bool searched() const;

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};
