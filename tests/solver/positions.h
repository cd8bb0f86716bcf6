// Positions for the solver's tests, as its searches see them: random won boards, the stone kind
// on each cell, random tips, and the fewest tips that win a position by breadth-first search.
#pragma once

#include <random>
#include <set>
#include <string>
#include <vector>

#include "rules/geometry.h"
#include "rules/win.h"
#include "solver/assignment.h"
#include "solver/board_graph.h"
#include "solver/counting.h"

namespace positions {

inline constexpr StoneColour kColours[] = {StoneColour::Red, StoneColour::Blue, StoneColour::Yellow, StoneColour::Green};

// A position as the search sees it: the stone kind on each cell and the Gap.
struct Position {
  std::vector<int8_t> kind;
  int gap = 0;
};

// A won board of random stones: each region cell a stone that shows the region's colour there,
// the centre anything, the Gap on the start cell; corners red, blue and green.
inline GameState WonBoard(BoardSize size, bool doubleSided, std::mt19937& random) {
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

inline Position PositionOf(const GameState& game) {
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
inline void Lay(const Position& position, GameState& game) {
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

inline bool Won(const GameState& game, const Position& position) {
  const BoardGraph& graph = GraphOf(game.Size);
  const Fits fits = FitsFor(game);
  for (int cell = 0; cell < graph.cells; ++cell) {
    const int kind = position.kind[cell];
    if (graph.cell[cell].region == Region::Centre) continue;
    if (kind == kNoKind || !Assignment::StoneFits(graph, fits, kind, cell)) return false;
  }
  return true;
}

inline Position Tipped(const Position& position, int stone) {
  Position next = position;
  next.kind[position.gap] = position.kind[stone];
  next.kind[stone] = kNoKind;
  next.gap = stone;
  return next;
}

// The fewest tips that win `start`, searched up to `most`; most + 1 if none is that short.
inline int ShortestWin(const GameState& game, const Position& start, int most) {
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

// `count` random tips from `position`, never straight back.
inline Position TipAtRandom(BoardSize size, Position position, int count, std::mt19937& random) {
  const BoardGraph& graph = GraphOf(size);
  int previous = kNoCell;
  for (int tip = 0; tip < count; ++tip) {
    int choices[3], found = 0;
    for (int stone : graph.cell[position.gap].next) {
      if (stone != kNoCell && stone != previous) choices[found++] = stone;
    }
    previous = position.gap;
    position = Tipped(position, choices[random() % static_cast<unsigned>(found)]);
  }
  return position;
}

struct Case {
  BoardSize size;
  bool doubleSided;
  uint32_t seed;
  int randomTips;
};

inline std::string Name(const Case& c) {
  return std::string(c.size == BoardSize::Mini ? "Mini" : "Maxi") + (c.doubleSided ? " double-sided" : "") + ", seed " +
         std::to_string(c.seed) + ", " + std::to_string(c.randomTips) + " random tips";
}

// Positions a few random tips from won boards of all four games.
inline const Case kNearWinCases[] = {
    {BoardSize::Mini, false, 1, 1}, {BoardSize::Mini, false, 2, 3}, {BoardSize::Mini, false, 3, 5},
    {BoardSize::Mini, false, 4, 7}, {BoardSize::Maxi, false, 1, 2}, {BoardSize::Maxi, false, 2, 4},
    {BoardSize::Maxi, false, 3, 6}, {BoardSize::Maxi, false, 4, 7}, {BoardSize::Mini, true, 1, 1},
    {BoardSize::Mini, true, 2, 3},  {BoardSize::Mini, true, 3, 5},  {BoardSize::Mini, true, 4, 7},
    {BoardSize::Maxi, true, 1, 2},  {BoardSize::Maxi, true, 2, 4},  {BoardSize::Maxi, true, 3, 6},
    {BoardSize::Maxi, true, 4, 7},
};

}  // namespace positions
