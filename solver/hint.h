// The hint: the next tip of one way to the win, kept while the player follows it.
//
// A HintGuide holds a way to the win from the position it was last asked about: the position it
// started from and the tips along it. Asked again, it looks for the position on that way (the
// player took the tips it gave, or some of them, or went back along it) and gives the next tip
// from there at once; a position that is not on its way (the player tipped elsewhere, or a new
// game) gets a new way. A new way of a position a few tips from won is one of the fewest tips (the
// exact search, solver/exact_search); elsewhere it is the solver's (solver/solver.h), and once the
// player has followed it near the win, the exact search shortens what is left of it.
//
// Like the solver it works on copies of the positions and calls nothing of the platform. All its
// memory is taken when it is made (about 1.2 MB, and a Solver's 2.9 MB unless it is given one);
// hints allocate nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "rules/board.h"

class Solver;

enum class HintVerdict : uint8_t {
  Tip,          // tip the stone on `Hint::stone` into the Gap
  Won,          // the position is won: nothing to tip
  CannotBeWon,  // the counting proves that no tips win it
  Failed,       // the position is not one of the game's (no single Gap), or no way was found
};

struct Hint {
  HintVerdict verdict = HintVerdict::Failed;
  CellPosition stone{};  // for a Tip: the Gap's neighbour whose stone tips next
  int tipsToWin = 0;     // for a Tip: the tips of the way from here, this one included
};

class HintGuide {
 public:
  // A guide with a solver of its own.
  HintGuide();
  // A guide that makes its ways with `solver`, which stays the caller's (the demo's, say) and
  // may solve other boards between two hints: a way is copied out as soon as it is made.
  explicit HintGuide(Solver& solver);
  ~HintGuide();
  HintGuide(const HintGuide&) = delete;
  HintGuide& operator=(const HintGuide&) = delete;

  // The hint for the position of `game` (its boards, size, corner colours and DoubleSidedFlag)
  // with the Gap on `gap`. Quick on the way it keeps; a new way takes about a solve.
  Hint Next(const GameState& game, const CellPosition& gap);
  // Forgets the way: the next hint makes a new one.
  void Forget();
  // Whether the last Next made a new way.
  bool madeNewWay() const;

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};
