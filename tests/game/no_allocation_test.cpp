// A whole game, from the corners to the end of play, allocates no memory.
#include <gtest/gtest.h>

#include <random>

#include "game/play_loop.h"
#include "game/tip.h"
#include "rules/geometry.h"
#include "solver/hint.h"
#include "solver/solver.h"
#include "tests/game/counting_allocator.h"
#include "tests/game/game_setup.h"
#include "tests/support/headless_fixture.h"

namespace {

using GameAllocationTest = HeadlessTest;

TEST_F(GameAllocationTest, GameAllocatesNothing) {
  for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
    for (bool doubleSided : {false, true}) {
      std::mt19937 random(static_cast<uint32_t>(size.Code() * 2 + doubleSided));
      constexpr uint8_t kKeys[] = {72, 75, 77, 80, 13, 13, 'x', 0};
      for (int i = 0; i < 3000; ++i) machine.TypeKey(kKeys[random() % 8]);
      machine.TypeKey(27);
      counting_allocator::allocations = 0;
      counting_allocator::counting = true;
      setup::StartGame(game, size, doubleSided);
      PlayLoop(game);
      counting_allocator::counting = false;
      EXPECT_EQ(counting_allocator::allocations, 0u) << int(size.Code()) << " " << doubleSided;
      EXPECT_EQ(machine.keysWaiting(), 0u);
    }
  }
}

// The solver takes its memory when it is made, and none while it solves.
TEST_F(GameAllocationTest, SolvingAllocatesNothing) {
  Solver solver;
  for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
    for (bool doubleSided : {false, true}) {
      setup::StartGame(game, size, doubleSided);
      counting_allocator::allocations = 0;
      counting_allocator::counting = true;
      const Verdict verdict = solver.SolveStart(game);
      counting_allocator::counting = false;
      EXPECT_EQ(verdict, Verdict::Won);
      EXPECT_EQ(counting_allocator::allocations, 0u) << int(size.Code()) << " " << doubleSided;
    }
  }
}

// So does the hint's guide: a new way, and the hints along it.
TEST_F(GameAllocationTest, HintsAllocateNothing) {
  constexpr int kHintsFollowed = 20;
  HintGuide guide;
  for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
    for (bool doubleSided : {false, true}) {
      setup::StartGame(game, size, doubleSided);
      CellPosition gap = CellAt(size, game.CursorColumn, game.CursorRow);
      counting_allocator::allocations = 0;
      counting_allocator::counting = true;
      Hint hint = guide.Next(game, gap);
      for (int tip = 0; tip < kHintsFollowed && hint.verdict == HintVerdict::Tip; ++tip) {
        game.CursorOrientation = OrientationOf(hint.stone.column, hint.stone.row);
        TipStone(game, gap, hint.stone);
        hint = guide.Next(game, gap);
      }
      counting_allocator::counting = false;
      EXPECT_EQ(hint.verdict, HintVerdict::Tip);
      EXPECT_FALSE(guide.madeNewWay());
      EXPECT_EQ(counting_allocator::allocations, 0u) << int(size.Code()) << " " << doubleSided;
    }
  }
}

}  // namespace
