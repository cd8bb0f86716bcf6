// The win test over the three CornerRegions, found by the region lookup.
#include "rules/win.h"

#include "rules/geometry.h"

StoneColour CornerColourOf(const GameState& game, Region region) {
  switch (region) {
    case Region::Left: return game.LeftCornerColour;
    case Region::Right: return game.RightCornerColour;
    case Region::Top: return game.TopCornerColour;
    case Region::Centre: break;
  }
  return StoneColour::Gap;
}

int StonesAtHome(const GameState& game, Region region) {
  // Asked before every key: only the region's own cells are looked at.
  const BoardGeometry& board = GeometryOf(game.Size);
  const StoneColour colour = CornerColourOf(game, region);
  int home = 0;
  for (int16_t row = 1; row <= board.rows; ++row) {
    const ColumnSpan columns = RegionColumns(game.Size, region, row);
    for (int16_t column = columns.first; column <= columns.last; ++column) home += game.FrontBoard.at(column, row) == colour;
  }
  return home;
}

bool IsWon(const GameState& game) {
  // Any order of the cells gives the same answer: the test changes nothing and stops at the
  // first region cell that does not hold its corner's colour. The centre is not looked at.
  const BoardGeometry& board = GeometryOf(game.Size);
  for (int16_t row = 1; row <= board.rows; ++row) {
    const int16_t cells = CellsInRow(game.Size, row);
    for (int16_t column = 1; column <= cells; ++column) {
      const Region region = RegionOf(game.Size, column, row);
      if (region == Region::Centre) continue;
      if (game.FrontBoard.at(column, row) != CornerColourOf(game, region)) return false;
    }
  }
  return true;
}
