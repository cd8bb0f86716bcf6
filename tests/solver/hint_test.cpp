// The hint: from a position a few tips from won its way is no longer than the tips back; followed
// from the middle of a game it keeps its way, never comes back to a position, and wins; a player
// who tips elsewhere gets a new way.
#include "solver/hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rules/geometry.h"
#include "rules/win.h"
#include "solver/board_graph.h"
#include "solver/solver.h"
#include "tests/game/game_setup.h"
#include "tests/solver/positions.h"
#include "tests/support/headless_fixture.h"

namespace {

using namespace positions;

struct GameKind {
  BoardSize size;
  bool doubleSided;
};
constexpr GameKind kGameKinds[] = {{BoardSize::Mini, false}, {BoardSize::Maxi, false}, {BoardSize::Mini, true}, {BoardSize::Maxi, true}};

std::string Name(const GameKind& kind) {
  return std::string(kind.size == BoardSize::Mini ? "Mini" : "Maxi") + (kind.doubleSided ? " double-sided" : "");
}

// One kind of game dealt with one seed, a test of its own so that the deals run side by side.
struct Deal {
  GameKind kind;
  uint64_t seed;
};

void PrintTo(const Deal& deal, std::ostream* out) { *out << Name(deal.kind) << ", seed " << deal.seed; }

// Every kind of game dealt with each of some seeds.
std::vector<Deal> Deals(std::initializer_list<uint64_t> seeds) {
  std::vector<Deal> deals;
  for (const GameKind& kind : kGameKinds) {
    for (uint64_t seed : seeds) deals.push_back({kind, seed});
  }
  return deals;
}

CellPosition GapCell(BoardSize size, const Position& position) {
  const GraphCell& gap = GraphOf(size).cell[position.gap];
  return CellAt(size, gap.column, gap.row);
}

// The hint for `position`, laid on `game`.
Hint HintFor(HintGuide& guide, GameState& game, const Position& position) {
  Lay(position, game);
  return guide.Next(game, GapCell(game.Size, position));
}

// The hint's stone as the cell a tip takes, after checking that it is a neighbour of the Gap.
int TipOf(const Hint& hint, BoardSize size, const Position& position) {
  const int cell = GraphOf(size).index[hint.stone.column][hint.stone.row];
  const auto& next = GraphOf(size).cell[position.gap].next;
  EXPECT_NE(std::find(next.begin(), next.end(), cell), next.end()) << "the hint is no neighbour of the Gap";
  return cell;
}

// Takes the hints from `position` until it is won, checking at each tip that the guide keeps its
// way and that the way gets shorter (so no position comes back); the tips taken, or -1 if a hint
// was not a tip before the win.
int FollowHints(HintGuide& guide, GameState& game, Position& position, Hint hint, const std::string& what) {
  int tips = 0;
  while (hint.verdict == HintVerdict::Tip) {
    position = Tipped(position, TipOf(hint, game.Size, position));
    ++tips;
    const Hint next = HintFor(guide, game, position);
    const bool kept = !guide.madeNewWay() && (next.verdict != HintVerdict::Tip || next.tipsToWin < hint.tipsToWin);
    EXPECT_TRUE(kept) << what << ", tip " << tips << ": the way was not kept, or got no shorter";
    if (!kept) return -1;
    hint = next;
  }
  return hint.verdict == HintVerdict::Won ? tips : -1;
}

// k random tips from a won board: the first hint's way is at most k tips, and followed it wins
// in as many as it said.
TEST(HintTest, AWayFromKTipsFromWonIsAtMostKTips) {
  constexpr int kTipsFromWon[] = {6, 12, 18, 24, 30};
  constexpr uint32_t kBoards = 3;
  const auto guide = std::make_unique<HintGuide>();
  for (const GameKind& kind : kGameKinds) {
    for (uint32_t seed = 1; seed <= kBoards; ++seed) {
      for (int k : kTipsFromWon) {
        const std::string what = Name(kind) + ", board " + std::to_string(seed) + ", " + std::to_string(k) + " tips from won";
        std::mt19937 random(seed * 100 + static_cast<uint32_t>(k));
        GameState game = WonBoard(kind.size, kind.doubleSided, random);
        Position position = TipAtRandom(kind.size, PositionOf(game), k, random);
        const Hint hint = HintFor(*guide, game, position);
        if (hint.verdict == HintVerdict::Won) continue;  // the random tips came back to a won position
        ASSERT_EQ(hint.verdict, HintVerdict::Tip) << what;
        EXPECT_LE(hint.tipsToWin, k) << what;
        EXPECT_EQ(FollowHints(*guide, game, position, hint, what), hint.tipsToWin) << what;
        EXPECT_TRUE(Won(game, position)) << what;
      }
    }
  }
}

class HintFromTheMiddleTest : public HeadlessTest, public ::testing::WithParamInterface<Deal> {};

// Dealt boards, some random tips, then the hints: each kept, each way shorter than the last, to
// the win (the exact search may shorten its end). Twice on the way the player tips elsewhere and
// gets a new way, which wins too.
TEST_P(HintFromTheMiddleTest, FollowedHintsNeverLoopAndWin) {
  constexpr int kRandomTips = 150;
  constexpr int kTipsElsewhere = 2;
  constexpr int kHintsFollowed = 5;
  const GameKind kind = GetParam().kind;
  const uint64_t seed = GetParam().seed;
  const auto guide = std::make_unique<HintGuide>();
  const std::string what = Name(kind) + ", seed " + std::to_string(seed);
  HeadlessBackend dealer;
  dealer.seed = seed;
  InstalledMachine installedDealer(dealer);
  setup::StartGame(game, kind.size, kind.doubleSided);
  std::mt19937 random(static_cast<uint32_t>(seed));
  Position position = TipAtRandom(kind.size, PositionOf(game), kRandomTips, random);
  Hint hint = HintFor(*guide, game, position);
  if (kind.doubleSided && hint.verdict == HintVerdict::CannotBeWon) GTEST_SKIP() << "dealt again in play";
  ASSERT_EQ(hint.verdict, HintVerdict::Tip) << what;
  EXPECT_TRUE(guide->madeNewWay()) << what;
  for (int elsewhere = 0; elsewhere < kTipsElsewhere; ++elsewhere) {
    // Some hints followed, then a tip that is neither the hint's nor back where the last came from.
    int from = kNoCell;
    for (int tip = 0; tip < kHintsFollowed; ++tip) {
      ASSERT_EQ(hint.verdict, HintVerdict::Tip) << what;
      from = position.gap;
      position = Tipped(position, TipOf(hint, kind.size, position));
      hint = HintFor(*guide, game, position);
      EXPECT_FALSE(guide->madeNewWay()) << what;
    }
    ASSERT_EQ(hint.verdict, HintVerdict::Tip) << what;
    const int hinted = TipOf(hint, kind.size, position);
    const auto& next = GraphOf(kind.size).cell[position.gap].next;
    const auto other = std::find_if(next.begin(), next.end(), [&](int stone) { return stone != kNoCell && stone != hinted && stone != from; });
    if (other == next.end()) continue;  // the Gap on the board's edge: no tip elsewhere this time
    position = Tipped(position, *other);
    hint = HintFor(*guide, game, position);
    ASSERT_EQ(hint.verdict, HintVerdict::Tip) << what;
    EXPECT_TRUE(guide->madeNewWay()) << what << ": the way went on from another position";
  }
  const int firstHintTips = hint.tipsToWin;
  const int tips = FollowHints(*guide, game, position, hint, what);
  EXPECT_GT(tips, 0) << what;
  EXPECT_LE(tips, firstHintTips) << what;
  EXPECT_TRUE(IsWon(game)) << what;
}

INSTANTIATE_TEST_SUITE_P(AllGames, HintFromTheMiddleTest, ::testing::ValuesIn(Deals({3, 11, 25})));

// Going back along the way (an undo) keeps it, the hint there is the tip that was undone; so does
// the guide's solver solving another board in between.
TEST(HintTest, AStepBackAlongTheWayKeepsIt) {
  std::mt19937 random(7);
  GameState game = WonBoard(BoardSize::Mini, false, random);
  const Position start = TipAtRandom(BoardSize::Mini, PositionOf(game), 200, random);
  Solver solver;
  HintGuide guide(solver);
  const Hint first = HintFor(guide, game, start);
  ASSERT_EQ(first.verdict, HintVerdict::Tip);
  Position position = Tipped(start, TipOf(first, BoardSize::Mini, start));
  ASSERT_EQ(HintFor(guide, game, position).verdict, HintVerdict::Tip);
  GameState other = WonBoard(BoardSize::Maxi, true, random);
  Lay(TipAtRandom(BoardSize::Maxi, PositionOf(other), 100, random), other);
  ASSERT_EQ(solver.Solve(other, GapCell(BoardSize::Maxi, PositionOf(other)), GapCell(BoardSize::Maxi, PositionOf(other))), Verdict::Won);
  const Hint again = HintFor(guide, game, start);
  EXPECT_FALSE(guide.madeNewWay());
  EXPECT_EQ(again.stone, first.stone);
  EXPECT_EQ(again.tipsToWin, first.tipsToWin);
  const int tips = FollowHints(guide, game, position, HintFor(guide, game, position), "after a step back");
  EXPECT_GT(tips, 0);
  EXPECT_LE(tips, first.tipsToWin - 1);
}

TEST(HintTest, PositionsWithoutATip) {
  std::mt19937 random(2);
  const auto guide = std::make_unique<HintGuide>();
  GameState won = WonBoard(BoardSize::Mini, true, random);
  const Position position = PositionOf(won);
  EXPECT_EQ(guide->Next(won, GapCell(BoardSize::Mini, position)).verdict, HintVerdict::Won);
  GameState unwinnable = won;
  setup::FillCells(unwinnable.FrontBoard, BoardSize::Mini, StoneColour::Yellow);
  setup::FillCells(unwinnable.BackBoard, BoardSize::Mini, StoneColour::Yellow);
  const CellPosition gap = GapCell(BoardSize::Mini, position);
  unwinnable.FrontBoard.at(gap.column, gap.row) = unwinnable.BackBoard.at(gap.column, gap.row) = StoneColour::Gap;
  EXPECT_EQ(guide->Next(unwinnable, gap).verdict, HintVerdict::CannotBeWon);
  EXPECT_EQ(guide->Next(won, CellAt(BoardSize::Mini, 1, 1)).verdict, HintVerdict::Failed) << "the Gap is elsewhere";
  GameState twoGaps = won;
  twoGaps.FrontBoard.at(1, 1) = StoneColour::Gap;
  EXPECT_EQ(guide->Next(twoGaps, gap).verdict, HintVerdict::Failed);
}

}  // namespace
