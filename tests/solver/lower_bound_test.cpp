// The lower bound on the tips that win a position: never more than the shortest win, which a
// breadth-first search finds for positions a few random tips from won; 0 exactly when won.
#include "solver/assignment.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "rules/geometry.h"
#include "rules/win.h"
#include "solver/board_graph.h"
#include "solver/counting.h"

namespace {

constexpr StoneColour kColours[] = {StoneColour::Red, StoneColour::Blue, StoneColour::Yellow, StoneColour::Green};

// A position as the search sees it: the stone kind on each cell and the Gap.
struct Position {
  std::vector<int8_t> kind;
  int gap = 0;
};

// A won board of random stones: each region cell a stone that shows the region's colour there,
// the centre anything, the Gap on the start cell; corners red, blue and green.
GameState WonBoard(BoardSize size, bool doubleSided, std::mt19937& random) {
  GameState game;
  game.Size = size;
  game.DoubleSidedFlag = doubleSided;
  game.LeftCornerColour = StoneColour::Red;
  game.RightCornerColour = StoneColour::Blue;
  game.TopCornerColour = StoneColour::Green;
  const BoardGeometry& board = GeometryOf(size);
  for (int16_t row = 1; row <= board.rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
      const Region region = RegionOf(size, column, row);
      StoneColour front = kColours[random() % 4];
      if (region != Region::Centre) front = CornerColourOf(game, region);
      game.FrontBoard.at(column, row) = front;
      game.BackBoard.at(column, row) = doubleSided ? kColours[random() % 4] : StoneColour::Gap;
    }
  }
  game.FrontBoard.at(board.startCell.column, board.startCell.row) = StoneColour::Gap;
  game.BackBoard.at(board.startCell.column, board.startCell.row) = StoneColour::Gap;
  return game;
}

Position PositionOf(const GameState& game) {
  const BoardGraph& graph = GraphOf(game.Size);
  Position position;
  for (int cell = 0; cell < graph.cells; ++cell) {
    const GraphCell& here = graph.cell[cell];
    position.kind.push_back(static_cast<int8_t>(StoneKindOn(game, here.column, here.row, here.orientation)));
    if (position.kind.back() == kNoKind) position.gap = cell;
  }
  return position;
}

// The grids of a position, as the game keeps them: a stone on an Up cell shows its Up colour.
void Lay(const Position& position, GameState& game) {
  const BoardGraph& graph = GraphOf(game.Size);
  for (int cell = 0; cell < graph.cells; ++cell) {
    const GraphCell& here = graph.cell[cell];
    const int kind = position.kind[cell];
    const bool up = here.orientation == Orientation::Up;
    game.FrontBoard.at(here.column, here.row) = kind == kNoKind ? StoneColour::Gap : up ? ShownInUp(kind) : ShownInDown(kind);
    game.BackBoard.at(here.column, here.row) =
        kind == kNoKind || !game.DoubleSidedFlag ? StoneColour::Gap : up ? ShownInDown(kind) : ShownInUp(kind);
  }
}

bool Won(const GameState& game, const Position& position) {
  const BoardGraph& graph = GraphOf(game.Size);
  const Fits fits = FitsFor(game);
  for (int cell = 0; cell < graph.cells; ++cell) {
    const int kind = position.kind[cell];
    if (graph.cell[cell].region == Region::Centre) continue;
    if (kind == kNoKind || !Assignment::StoneFits(graph, fits, kind, cell)) return false;
  }
  return true;
}

Position Tipped(const Position& position, int stone) {
  Position next = position;
  next.kind[position.gap] = position.kind[stone];
  next.kind[stone] = kNoKind;
  next.gap = stone;
  return next;
}

// The fewest tips that win `start`, searched up to `most`; most + 1 if none is that short.
int ShortestWin(const GameState& game, const Position& start, int most) {
  const BoardGraph& graph = GraphOf(game.Size);
  const auto key = [](const Position& position) { return std::string(position.kind.begin(), position.kind.end()); };
  std::vector<Position> layer = {start};
  std::set<std::string> seen = {key(start)};
  for (int tips = 0; tips <= most; ++tips) {
    std::vector<Position> next;
    for (const Position& position : layer) {
      if (Won(game, position)) return tips;
      for (int stone : graph.cell[position.gap].next) {
        if (stone == kNoCell) continue;
        Position tipped = Tipped(position, stone);
        if (seen.insert(key(tipped)).second) next.push_back(std::move(tipped));
      }
    }
    layer = std::move(next);
  }
  return most + 1;
}

struct Case {
  BoardSize size;
  bool doubleSided;
  uint32_t seed;
  int randomTips;
};

std::string Name(const Case& c) {
  return std::string(c.size == BoardSize::Mini ? "Mini" : "Maxi") + (c.doubleSided ? " double-sided" : "") + ", seed " +
         std::to_string(c.seed) + ", " + std::to_string(c.randomTips) + " random tips";
}

TEST(LowerBoundTest, NeverMoreThanTheShortestWin) {
  const Case cases[] = {
      {BoardSize::Mini, false, 1, 1}, {BoardSize::Mini, false, 2, 3}, {BoardSize::Mini, false, 3, 5},
      {BoardSize::Mini, false, 4, 7}, {BoardSize::Maxi, false, 1, 2}, {BoardSize::Maxi, false, 2, 4},
      {BoardSize::Maxi, false, 3, 6}, {BoardSize::Maxi, false, 4, 7}, {BoardSize::Mini, true, 1, 1},
      {BoardSize::Mini, true, 2, 3},  {BoardSize::Mini, true, 3, 5},  {BoardSize::Mini, true, 4, 7},
      {BoardSize::Maxi, true, 1, 2},  {BoardSize::Maxi, true, 2, 4},  {BoardSize::Maxi, true, 3, 6},
      {BoardSize::Maxi, true, 4, 7},
  };
  int tight = 0;
  for (const Case& c : cases) {
    std::mt19937 random(c.seed);
    GameState game = WonBoard(c.size, c.doubleSided, random);
    Position position = PositionOf(game);
    const BoardGraph& graph = GraphOf(c.size);
    int previous = kNoCell;
    for (int tip = 0; tip < c.randomTips; ++tip) {
      int choices[3], found = 0;
      for (int stone : graph.cell[position.gap].next) {
        if (stone != kNoCell && stone != previous) choices[found++] = stone;
      }
      previous = position.gap;
      position = Tipped(position, choices[random() % static_cast<unsigned>(found)]);
    }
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
