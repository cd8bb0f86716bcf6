// The exact search: a way of as few tips as a breadth-first search finds, none when asked for a
// shorter one, and a spent budget that says so.
#include "solver/exact_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "solver/counting.h"
#include "tests/solver/positions.h"

namespace {

using namespace positions;

// Large enough that a false answer from a search with it should mean there is no way, not a budget
// run out; the check of spent() below holds it to that.
constexpr int64_t kPlentyOfVisits = 10000000;

TEST(ExactSearchTest, FindsAWayOfTheFewestTips) {
  const auto search = std::make_unique<ExactSearch>();
  for (const Case& c : kNearWinCases) {
    std::mt19937 random(c.seed);
    GameState game = WonBoard(c.size, c.doubleSided, random);
    const Position position = TipAtRandom(c.size, PositionOf(game), c.randomTips, random);
    Lay(position, game);
    const int shortest = ShortestWin(game, position, c.randomTips);
    const int bound = search->Start(c.size, FitsFor(game), position.kind.data(), position.gap);
    EXPECT_GE(bound, 0) << Name(c);
    EXPECT_LE(bound, shortest) << Name(c);
    int16_t tips[ExactSearch::kMostTips];
    // No real count is -1, so a search that left it unset could not match the shortest win.
    int count = -1;
    ASSERT_TRUE(search->Search(ExactSearch::kMostTips, kPlentyOfVisits, tips, count)) << Name(c);
    EXPECT_EQ(count, shortest) << Name(c);
    Position played = position;
    for (int at = 0; at < count; ++at) {
      // Tipped moves whichever stone it is given, so a jump across the board would go unnoticed
      // without this check.
      const auto& next = GraphOf(c.size).cell[played.gap].next;
      ASSERT_NE(std::find(next.begin(), next.end(), tips[at]), next.end()) << Name(c) << ": tip " << at << " is no neighbour of the Gap";
      played = Tipped(played, tips[at]);
    }
    EXPECT_TRUE(Won(game, played)) << Name(c);
    // Random tips that stay in the centre leave the board won, and no way is shorter than 0 tips.
    if (shortest == 0) continue;
    // Searches again without a new Start, so the first search must have left the position as it
    // was.
    EXPECT_FALSE(search->Search(shortest - 1, kPlentyOfVisits, tips, count)) << Name(c) << ": a way too short";
    EXPECT_FALSE(search->spent()) << Name(c);
  }
}

TEST(ExactSearchTest, ASpentBudgetFindsNoWayAndSaysSo) {
  const auto search = std::make_unique<ExactSearch>();
  std::mt19937 random(1);
  GameState game = WonBoard(BoardSize::Maxi, true, random);
  const Position position = TipAtRandom(BoardSize::Maxi, PositionOf(game), 12, random);
  // A bound above 1 rules out a win in one tip, so the single visit allowed below cannot be
  // enough.
  ASSERT_GT(search->Start(BoardSize::Maxi, FitsFor(game), position.kind.data(), position.gap), 1);
  int16_t tips[ExactSearch::kMostTips];
  int count = 0;
  EXPECT_FALSE(search->Search(ExactSearch::kMostTips, 1, tips, count));
  EXPECT_TRUE(search->spent());
  EXPECT_TRUE(search->Search(ExactSearch::kMostTips, kPlentyOfVisits, tips, count)) << "the position stayed";
  // Undoing the 12 random tips in reverse order wins, so the fewest tips cannot be more.
  EXPECT_LE(count, 12);
}

}  // namespace
