// The lower bound on the tips that win a position: never more than the shortest win, which a
// breadth-first search finds for positions a few random tips from won; 0 exactly when won.
#include "solver/assignment.h"

#include <gtest/gtest.h>

#include <random>

#include "rules/geometry.h"
#include "rules/win.h"
#include "solver/counting.h"
#include "tests/solver/positions.h"

namespace {

using namespace positions;

TEST(LowerBoundTest, NeverMoreThanTheShortestWin) {
  int tight = 0;
  for (const Case& c : kNearWinCases) {
    std::mt19937 random(c.seed);
    GameState game = WonBoard(c.size, c.doubleSided, random);
    const Position position = TipAtRandom(c.size, PositionOf(game), c.randomTips, random);
    Lay(position, game);
    const int shortest = ShortestWin(game, position, c.randomTips);
    const int bound = LowerBoundOfTips(game);
    EXPECT_LE(shortest, c.randomTips) << Name(c) << ": tipping back wins";
    EXPECT_LE(bound, shortest) << Name(c);
    EXPECT_EQ(bound == 0, shortest == 0) << Name(c);
    tight += bound == shortest;
  }
  EXPECT_GT(tight, 0) << "the bound is never the shortest win";
}

TEST(LowerBoundTest, BoardsThatCannotBeWonHaveNone) {
  std::mt19937 random(1);
  GameState game = WonBoard(BoardSize::Mini, false, random);
  EXPECT_EQ(LowerBoundOfTips(game), 0);
  const BoardGeometry& board = GeometryOf(BoardSize::Mini);
  for (int16_t row = 1; row <= board.rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(BoardSize::Mini, row); ++column) {
      if (game.FrontBoard.at(column, row) != StoneColour::Gap) game.FrontBoard.at(column, row) = StoneColour::Yellow;
    }
  }
  EXPECT_EQ(LowerBoundOfTips(game), -1) << "no stone shows a corner colour";
  game.FrontBoard.at(1, 1) = StoneColour::Gap;
  EXPECT_EQ(LowerBoundOfTips(game), -1) << "two gaps";
}

}  // namespace
