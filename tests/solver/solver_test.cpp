// The solver: its keys win generated boards through the play loop without a refused key, from
// the start and from the middle of a game; boards that cannot be won are refused with the count
// that proves it.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/play_loop.h"
#include "game/tip.h"
#include "rules/geometry.h"
#include "rules/win.h"
#include "solver/board_graph.h"
#include "solver/counting.h"
#include "tests/game/game_setup.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/play_watch.h"
#include "platform/platform.h"

namespace {

constexpr uint8_t kReturn = 13;
constexpr uint16_t kBeepHertz = 440;
const std::vector<uint16_t> kMelody = {880, 1320, 1520, 1320, 880};

struct GameKind {
  BoardSize size;
  bool doubleSided;
};
constexpr GameKind kGameKinds[] = {{BoardSize::Mini, false}, {BoardSize::Maxi, false}, {BoardSize::Mini, true}, {BoardSize::Maxi, true}};

void PrintTo(const GameKind& kind, std::ostream* out) {
  *out << (kind.size == BoardSize::Mini ? "Mini" : "Maxi") << (kind.doubleSided ? " DoubleSided" : "");
}

// The solution, then the two Returns that confirm the win.
void TypeSolution(HeadlessBackend& machine, const Solver& solver) {
  for (uint8_t byte : solver.keys()) machine.TypeKey(byte);
  machine.TypeKey(kReturn);
  machine.TypeKey(kReturn);
}

// The pitches sounded from the tone `from` on, and whether a refusal beep is among them.
std::vector<uint16_t> PitchesFrom(const HeadlessBackend& machine, size_t from) {
  std::vector<uint16_t> pitches;
  for (size_t at = from; at < machine.tones().size(); ++at) {
    if (machine.tones()[at].hertz != 0) pitches.push_back(machine.tones()[at].hertz);
  }
  return pitches;
}

// After the keys of a solution and the two Returns: the board is won, every key was accepted (no
// refusal beep, the melody from the tone `tonesBefore` on) and nothing is left over.
void ExpectWonThroughThePlayLoop(const GameState& game, const HeadlessBackend& machine, size_t tonesBefore,
                                 const std::string& what) {
  EXPECT_TRUE(IsWon(game)) << what;
  EXPECT_EQ(machine.keysWaiting(), 0u) << what;
  EXPECT_EQ(PitchesFrom(machine, tonesBefore), kMelody) << what << ": a key refused, or no melody";
}

// Plays the typed keys; false when they ran out before the loop ended (a key refused on the way
// leaves the board unwon, and the loop waits for more). `watch` follows the loop.
bool PlayTypedKeys(GameState& game, PlayObserver* watch = nullptr) {
  try {
    PlayLoop(game, watch);
  } catch (const ProgramExit&) {
    return false;
  }
  return true;
}

// The play loop's start cell moved onto the Gap `gap`, so that play begins there.
void StartPlayAt(GameState& game, const CellPosition& gap) {
  game.CursorColumn = gap.column;
  game.CursorRow = gap.row;
  game.CursorX = gap.x;
  game.CursorY = gap.y;
  game.CursorOrientation = OrientationOf(gap.column, gap.row);
}

// Tips `count` random stones into the Gap, never straight back, and returns the Gap.
CellPosition TipAtRandom(GameState& game, CellPosition gap, int count, std::mt19937& random) {
  constexpr Side kSides[] = {Side::Left, Side::Right, Side::Horizontal};
  CellPosition previous = gap;
  for (int tip = 0; tip < count; ++tip) {
    CellPosition choices[3];
    int found = 0;
    for (Side side : kSides) {
      CellPosition neighbour{};
      if (EdgeNeighbour(game.Size, gap.column, gap.row, side, neighbour) && !(neighbour == previous)) {
        choices[found++] = neighbour;
      }
    }
    const CellPosition stone = choices[random() % static_cast<unsigned>(found)];
    game.CursorOrientation = OrientationOf(stone.column, stone.row);
    previous = gap;
    TipStone(game, gap, stone);
  }
  return gap;
}

// The Gap of a board: its one cell that holds no stone.
CellPosition GapOf(const GameState& game) {
  const BoardGeometry& board = GeometryOf(game.Size);
  for (int16_t row = 1; row <= board.rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(game.Size, row); ++column) {
      if (game.FrontBoard.at(column, row) == StoneColour::Gap) return CellAt(game.Size, column, row);
    }
  }
  return board.startCell;
}

class SolverTest : public HeadlessTest {
 protected:
  Solver solver;
};

// One kind of game dealt with one seed: each deal is a test of its own, so that the deals run
// side by side.
struct Deal {
  GameKind kind;
  uint64_t seed;
};

// Every kind of game dealt with the seeds 1 to `seeds`.
std::vector<Deal> Deals(uint64_t seeds) {
  std::vector<Deal> deals;
  for (const GameKind& kind : kGameKinds) {
    for (uint64_t seed = 1; seed <= seeds; ++seed) deals.push_back({kind, seed});
  }
  return deals;
}

void PrintTo(const Deal& deal, std::ostream* out) {
  PrintTo(deal.kind, out);
  *out << ", seed " << deal.seed;
}

constexpr uint64_t kStartSeeds = 12;
constexpr uint64_t kMiddleSeeds = 8;
constexpr uint64_t kNearTheWinSeeds = 6;
constexpr int kRandomKeys = 301;

// Types `kRandomKeys` random arrows and Returns, the same for a seed.
void TypeRandomKeys(HeadlessBackend& machine, uint64_t seed) {
  constexpr uint8_t kArrows[] = {72, 75, 77, 80};
  std::mt19937 random(static_cast<uint32_t>(seed));
  for (int key = 0; key < kRandomKeys; ++key) {
    if (random() % 3 == 0) {
      machine.TypeKey(kReturn);
    } else {
      machine.TypeExtended(kArrows[random() % 4]);
    }
  }
}

class KeysFromTheStart : public SolverTest, public ::testing::WithParamInterface<Deal> {};

// From the start of play: the keys win, every one accepted, the melody plays and the two
// Returns end the loop with nothing left over.
TEST_P(KeysFromTheStart, WinThroughThePlayLoop) {
  const Deal& deal = GetParam();
  HeadlessBackend fresh;
  fresh.seed = deal.seed;
  InstalledMachine installedFresh(fresh);
  setup::StartGame(game, deal.kind.size, deal.kind.doubleSided);
  const Verdict verdict = solver.SolveStart(game);
  if (deal.kind.doubleSided && verdict == Verdict::CannotBeWon) GTEST_SKIP() << "dealt again in play";
  ASSERT_EQ(verdict, Verdict::Won);
  EXPECT_GT(solver.tips(), 0);
  TypeSolution(fresh, solver);
  PlayLoop(game);
  EXPECT_TRUE(IsWon(game));
  EXPECT_EQ(fresh.keysWaiting(), 0u);
  EXPECT_EQ(PitchesFrom(fresh, 0), kMelody) << "a key refused, or no melody";
}

INSTANTIATE_TEST_SUITE_P(AllGames, KeysFromTheStart, ::testing::ValuesIn(Deals(kStartSeeds)));

class SolverPropertyTest : public SolverTest, public ::testing::WithParamInterface<GameKind> {};

// Both ways of winning are used on the deals above: single-sided boards are won by the search
// for short solutions (the strip method takes over the few it gives up on), double-sided ones
// by a brief search that the strip method finishes.
TEST_P(SolverPropertyTest, TheSearchWinsSingleSidedDealsAndTheStripMethodDoubleSidedOnes) {
  const GameKind kind = GetParam();
  uint64_t searched = 0;
  for (uint64_t seed = 1; seed <= kStartSeeds; ++seed) {
    HeadlessBackend fresh;
    fresh.seed = seed;
    InstalledMachine installedFresh(fresh);
    setup::StartGame(game, kind.size, kind.doubleSided);
    const Verdict verdict = solver.SolveStart(game);
    if (!kind.doubleSided || verdict != Verdict::CannotBeWon) {  // else dealt again in play
      ASSERT_EQ(verdict, Verdict::Won) << "seed " << seed;
      searched += solver.searched();
    }
    if (kind.doubleSided ? searched < seed : searched > 0) return;
  }
  if (kind.doubleSided) {
    ADD_FAILURE() << "the strip method finished none";
  } else {
    ADD_FAILURE() << "the search won none";
  }
}

// The deals below take over from the middle of a game with the Cursor off the Gap too.
TEST_P(SolverPropertyTest, SomeRandomKeysLeaveTheCursorOffTheGap) {
  const GameKind kind = GetParam();
  for (uint64_t seed = 1; seed <= kMiddleSeeds; ++seed) {
    HeadlessBackend fresh;
    fresh.seed = seed;
    InstalledMachine installedFresh(fresh);
    setup::StartGame(game, kind.size, kind.doubleSided);
    TypeRandomKeys(fresh, seed);
    bool offGap = false, watched = false;
    PlayWatch watch([&](const GameState&, const CellPosition& gap, const CellPosition& cursor) {
      if (fresh.keysWaiting() != 0 || watched) return;
      watched = true;
      offGap = !(gap == cursor);
    });
    PlayTypedKeys(game, &watch);
    ASSERT_TRUE(watched) << "seed " << seed;
    if (offGap) return;
  }
  ADD_FAILURE() << "no position had the Cursor off the Gap";
}

INSTANTIATE_TEST_SUITE_P(AllGames, SolverPropertyTest, ::testing::ValuesIn(kGameKinds));

class KeysFromTheMiddleOfAGame : public SolverTest, public ::testing::WithParamInterface<Deal> {};

// From the middle of a game: random tips and Cursor moves first (the Cursor often ends on a
// neighbour of the Gap), then the solver takes over from the loop's own Gap and Cursor.
TEST_P(KeysFromTheMiddleOfAGame, Win) {
  const Deal& deal = GetParam();
  HeadlessBackend fresh;
  fresh.seed = deal.seed;
  InstalledMachine installedFresh(fresh);
  setup::StartGame(game, deal.kind.size, deal.kind.doubleSided);
  TypeRandomKeys(fresh, deal.seed);
  bool solved = false;
  Verdict verdict = Verdict::Failed;
  size_t tonesBefore = 0;
  PlayWatch watch([&](const GameState&, const CellPosition& gap, const CellPosition& cursor) {
    if (fresh.keysWaiting() != 0 || solved) return;
    solved = true;
    tonesBefore = fresh.tones().size();
    verdict = solver.Solve(game, gap, cursor);
    if (verdict == Verdict::Won) TypeSolution(fresh, solver);
  });
  PlayLoop(game, &watch);
  ASSERT_TRUE(solved);
  if (verdict == Verdict::CannotBeWon) GTEST_SKIP() << "the position cannot be won";
  ASSERT_EQ(verdict, Verdict::Won);
  EXPECT_TRUE(IsWon(game));
  EXPECT_EQ(fresh.keysWaiting(), 0u);
  EXPECT_EQ(PitchesFrom(fresh, tonesBefore), kMelody) << "a key refused, or no melody";
}

INSTANTIATE_TEST_SUITE_P(AllGames, KeysFromTheMiddleOfAGame, ::testing::ValuesIn(Deals(kMiddleSeeds)));

class KeysNearTheWin : public SolverTest, public ::testing::WithParamInterface<Deal> {};

// Near the end: a won position (a dealt board played to its win), then 1 to 60 random tips; the
// keys win from there. A corridor that the solver retried once came back turned round and had
// it tip stones that do not touch the Gap, so here every solution is played through the loop.
TEST_P(KeysNearTheWin, WinPositionsAFewTipsFromWon) {
  constexpr int kPositionsPerBoard = 15;
  constexpr int kMostRandomTips = 60;
  const Deal& deal = GetParam();
  GameState won;
  {
    HeadlessBackend dealer;
    dealer.seed = deal.seed;
    InstalledMachine installedDealer(dealer);
    setup::StartGame(won, deal.kind.size, deal.kind.doubleSided);
    if (solver.SolveStart(won) != Verdict::Won) GTEST_SKIP() << "a double-sided deal dealt again";
    TypeSolution(dealer, solver);
    PlayLoop(won);
    ASSERT_TRUE(IsWon(won));
  }
  int positions = 0;
  std::mt19937 random(static_cast<uint32_t>(deal.seed));
  for (int walk = 0; walk < kPositionsPerBoard; ++walk) {
    HeadlessBackend fresh;
    InstalledMachine installedFresh(fresh);
    GameState position = won;
    const int randomTips = 1 + static_cast<int>(random() % kMostRandomTips);
    const CellPosition gap = TipAtRandom(position, GapOf(position), randomTips, random);
    const std::string what = std::to_string(randomTips) + " random tips";
    ASSERT_EQ(solver.Solve(position, gap, gap), Verdict::Won) << what;
    if (solver.keys().empty()) {
      EXPECT_TRUE(IsWon(position)) << what;
      continue;
    }
    StartPlayAt(position, gap);
    TypeSolution(fresh, solver);
    EXPECT_TRUE(PlayTypedKeys(position)) << what << ": the keys ran out";
    ExpectWonThroughThePlayLoop(position, fresh, 0, what);
    ++positions;
  }
  EXPECT_GT(positions, 0);
}

INSTANTIATE_TEST_SUITE_P(AllGames, KeysNearTheWin, ::testing::ValuesIn(Deals(kNearTheWinSeeds)));

// Boards on which the solver once answered Won with keys the play loop refused (a corridor tried
// again after the Gap had walked about came back turned round): the first deal of a run.
TEST_F(SolverTest, BoardsOnceWonWithRefusedKeysAreWon) {
  struct Case {
    const char* name;
    BoardSize size;
    bool doubleSided;
    uint64_t seed;
  };
  const Case cases[] = {{"Mini, --seed 19412", BoardSize::Mini, false, 19412},
                        {"Mini double-sided, --seed 46259", BoardSize::Mini, true, 46259}};
  for (const Case& c : cases) {
    HeadlessBackend fresh;
    fresh.seed = c.seed;
    InstalledMachine installedFresh(fresh);
    setup::StartGame(game, c.size, c.doubleSided);
    ASSERT_EQ(solver.SolveStart(game), Verdict::Won) << c.name;
    TypeSolution(fresh, solver);
    EXPECT_TRUE(PlayTypedKeys(game)) << c.name << ": the keys ran out";
    ExpectWonThroughThePlayLoop(game, fresh, 0, c.name);
  }
}

}  // namespace

namespace {

// Stone kinds for hand-made boards: the colour a stone shows in an Up cell and in a Down cell.
struct Kind {
  StoneColour inUp, inDown;
  int stones;
};

// A DoubleSided Mini board of these stones, laid on the cells in their order, the Gap on the
// start cell; corners left red, right blue, top green.
void LayStones(GameState& game, const std::vector<Kind>& kinds) {
  game.DoubleSidedFlag = true;
  game.LeftCornerColour = StoneColour::Red;
  game.RightCornerColour = StoneColour::Blue;
  game.TopCornerColour = StoneColour::Green;
  size_t kind = 0;
  int laid = 0;
  const BoardGeometry& board = GeometryOf(BoardSize::Mini);
  for (int16_t row = 1; row <= board.rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(BoardSize::Mini, row); ++column) {
      if (column == board.startCell.column && row == board.startCell.row) continue;
      const bool up = OrientationOf(column, row) == Orientation::Up;
      const Kind& stone = kinds.at(kind);
      game.FrontBoard.at(column, row) = up ? stone.inUp : stone.inDown;
      game.BackBoard.at(column, row) = up ? stone.inDown : stone.inUp;
      if (++laid == stone.stones) ++kind, laid = 0;
    }
  }
  setup::PutGapAt(game, BoardSize::Mini, board.startCell.column, board.startCell.row);
}

// Left Down cells take (yellow, red), top Up cells (green, yellow), the right region
// (blue, blue); red in Up cells and green in Down cells come only from (red, green) stones, one
// too few for the left region's 14 Up cells and the top region's 10 Down cells together,
// though enough for each alone.
const std::vector<Kind> kOneShort = {
    {StoneColour::Blue, StoneColour::Blue, 24}, {StoneColour::Yellow, StoneColour::Red, 10}, {StoneColour::Green, StoneColour::Yellow, 14}, {StoneColour::Red, StoneColour::Green, 23}, {StoneColour::Yellow, StoneColour::Yellow, 25}};

TEST_F(SolverTest, BoardsThatCannotBeWonAreRefusedWithTheCount) {
  struct Case {
    const char* name;
    std::vector<Kind> kinds;
    const char* reason;
  };
  const Case cases[] = {
      {"no stone shows a corner colour", {{StoneColour::Yellow, StoneColour::Yellow, 96}},
       "the left region's Up cells need 14 stones that show red in an Up cell; only 0 exist"},
      {"two regions share too few stones", kOneShort,
       "the left region's Up cells and the top region's Down cells need 24 stones that show red in an Up cell "
       "or green in a Down cell; only 23 exist"},
  };
  for (const Case& c : cases) {
    LayStones(game, c.kinds);
    EXPECT_FALSE(CanBeWon(game)) << c.name;
    const CellPosition start = GeometryOf(BoardSize::Mini).startCell;
    ASSERT_EQ(solver.Solve(game, start, start), Verdict::CannotBeWon) << c.name;
    EXPECT_EQ(DescribeShortage(solver.shortage(), game), c.reason) << c.name;
    EXPECT_TRUE(solver.keys().empty()) << c.name;
  }
}

// With one stone more of the shared kind the same board has not a stone to spare in those
// regions, and is won.
TEST_F(SolverTest, ABoardWithNoStoneToSpareIsWon) {
  std::vector<Kind> kinds = kOneShort;
  kinds[3].stones += 1;
  kinds[4].stones -= 1;
  LayStones(game, kinds);
  ASSERT_TRUE(CanBeWon(game));
  ASSERT_EQ(solver.SolveStart(game), Verdict::Won);
  TypeSolution(machine, solver);
  game.Size = BoardSize::Mini;
  PlayLoop(game);
  EXPECT_TRUE(IsWon(game));
  EXPECT_EQ(PitchesFrom(machine, 0), kMelody);
}

// The left region's last cell (8, 1) is the Gap and the red stone for it lies next to it in the
// centre: one tip wins, from wherever the Cursor is.
TEST_F(SolverTest, APositionOneTipFromWinningIsWonInOneTip) {
  struct Case {
    const char* cursor;
    int16_t column;
    std::vector<uint8_t> keys;
  };
  const Case cases[] = {
      {"on the Gap", 8, {0, 77, 13}},
      {"on the stone", 9, {13}},
      {"on the other neighbour", 7, {0, 77, 0, 77, 13}},
  };
  for (const Case& c : cases) {
    setup::FillCells(game.FrontBoard, BoardSize::Mini, StoneColour::Yellow);
    game.DoubleSidedFlag = false;
    game.LeftCornerColour = StoneColour::Red;
    game.RightCornerColour = StoneColour::Blue;
    game.TopCornerColour = StoneColour::Green;
    for (int16_t row = 1; row <= GeometryOf(BoardSize::Mini).rows; ++row) {
      for (int16_t column = 1; column <= CellsInRow(BoardSize::Mini, row); ++column) {
        const Region region = RegionOf(BoardSize::Mini, column, row);
        const StoneColour colours[] = {StoneColour::Red, StoneColour::Blue, StoneColour::Green, StoneColour::Yellow};
        game.FrontBoard.at(column, row) = colours[static_cast<int>(region)];
      }
    }
    game.FrontBoard.at(9, 1) = StoneColour::Red;
    setup::PutGapAt(game, BoardSize::Mini, 8, 1);
    const CellPosition gap = CellAt(BoardSize::Mini, 8, 1);
    ASSERT_EQ(solver.Solve(game, gap, CellAt(BoardSize::Mini, c.column, 1)), Verdict::Won) << c.cursor;
    EXPECT_EQ(solver.tips(), 1) << c.cursor;
    EXPECT_EQ(std::vector<uint8_t>(solver.keys().begin(), solver.keys().end()), c.keys) << c.cursor;
  }
}

TEST_F(SolverTest, AWonPositionNeedsNoKeys) {
  setup::StartGame(game, BoardSize::Mini, false);
  for (int16_t row = 1; row <= GeometryOf(BoardSize::Mini).rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(BoardSize::Mini, row); ++column) {
      const Region region = RegionOf(BoardSize::Mini, column, row);
      if (region != Region::Centre) game.FrontBoard.at(column, row) = CornerColourOf(game, region);
    }
  }
  EXPECT_EQ(solver.SolveStart(game), Verdict::Won);
  EXPECT_TRUE(solver.keys().empty());
  EXPECT_EQ(solver.tips(), 0);
}

TEST_F(SolverTest, PositionsThatAreNotTheGamesAreNotSolved) {
  setup::StartGame(game, BoardSize::Mini, true);
  const CellPosition start = GeometryOf(BoardSize::Mini).startCell;
  GameState twoGaps = game;
  twoGaps.FrontBoard.at(1, 1) = StoneColour::Gap;
  EXPECT_EQ(solver.Solve(twoGaps, start, start), Verdict::Failed);
  EXPECT_EQ(solver.Solve(game, CellAt(BoardSize::Mini, 1, 1), CellAt(BoardSize::Mini, 1, 1)), Verdict::Failed)
      << "the Gap is not where the board has it";
  EXPECT_EQ(solver.Solve(game, start, CellAt(BoardSize::Mini, 1, 1)), Verdict::Failed) << "Cursor far from the Gap";
}

}  // namespace
