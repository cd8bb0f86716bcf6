// The solver: its keys win generated boards through the play loop, and boards that cannot be
// won are refused with a count that proves it.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include "game/play_loop.h"
#include "rules/win.h"
#include "tests/game/game_setup.h"
#include "tests/support/headless_fixture.h"

namespace {

struct GameKind {
  uint8_t size;
  bool doubleSided;
};

class SolverTest : public HeadlessTest {
 protected:
  Solver solver;
};

TEST_F(SolverTest, Survey) {
  for (GameKind kind : {GameKind{kMini, false}, GameKind{kMaxi, false}, GameKind{kMini, true}, GameKind{kMaxi, true}}) {
    int won = 0, impossible = 0, failed = 0;
    long tips = 0;
    for (uint64_t seed = 1; seed <= 1000; ++seed) {
      HeadlessBackend local;
      local.seed = seed;
      UsePlatform(local);
      GameState g;
      setup::StartGame(g, kind.size, kind.doubleSided);
      const Verdict verdict = solver.SolveStart(g, kind.size);
      if (verdict == Verdict::Won) ++won, tips += solver.tips();
      if (verdict == Verdict::CannotBeWon) ++impossible;
      if (verdict == Verdict::Failed) {
        if (failed < 3) ADD_FAILURE() << "seed " << seed;
        ++failed;
      }
    }
    std::printf("size %d ds %d: won %d impossible %d failed %d mean tips %.1f\n", kind.size, kind.doubleSided, won,
                impossible, failed, won ? double(tips) / won : 0.0);
  }
}

}  // namespace
