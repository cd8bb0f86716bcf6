// The invariants of a game in play, checked from the board and the play loop's positions.
#include "tests/support/board_invariants.h"

#include <array>

#include "rules/geometry.h"

namespace {

bool OnItsCentre(BoardSize size, const CellPosition& p) {
  return IsCell(size, p.column, p.row) && CellAt(size, p.column, p.row) == p;
}

}  // namespace

std::string BrokenPlayInvariant(const GameState& game, const CellPosition& gap, const CellPosition& cursor) {
  const BoardSize size = game.Size;
  const bool doubleSided = game.DoubleSidedFlag;
  if (!OnItsCentre(size, gap)) return "the Gap is not a cell at its centre";
  if (!OnItsCentre(size, cursor)) return "the Cursor is not a cell at its centre";

  const BoardGeometry& board = GeometryOf(size);
  std::array<int, 5> front{}, back{};
  for (int16_t row = 1; row <= board.rows; ++row) {
    const int16_t cells = CellsInRow(size, row);
    for (int16_t column = 1; column <= cells; ++column) {
      const StoneColour f = game.FrontBoard.at(column, row);
      const StoneColour b = game.BackBoard.at(column, row);
      if (f != StoneColour::Gap && !IsStoneColour(f)) return "a front colour outside 0 to 4";
      ++front[static_cast<size_t>(f)];
      const bool isGap = column == gap.column && row == gap.row;
      if ((f == StoneColour::Gap) != isGap) return "a front 0 that is not the Gap, or a Gap that is not 0";
      if (doubleSided) {
        if (b != StoneColour::Gap && !IsStoneColour(b)) return "a back colour outside 0 to 4";
        ++back[static_cast<size_t>(b)];
        if ((b == StoneColour::Gap) != isGap) return "a back 0 that is not the Gap";
      }
    }
  }
  for (size_t colour = static_cast<size_t>(StoneColour::Red); colour <= static_cast<size_t>(StoneColour::Green); ++colour) {
    const int count = doubleSided ? front[colour] + back[colour] : front[colour];
    const int expected = doubleSided ? 2 * board.stonesPerColour : board.stonesPerColour;
    if (count != expected) return "colour " + std::to_string(colour) + " has " + std::to_string(count);
  }

  if (cursor != gap) {
    bool neighbour = false;
    for (Side side : {Side::Left, Side::Right, Side::Horizontal}) {
      CellPosition across{};
      neighbour = neighbour || (EdgeNeighbour(size, gap.column, gap.row, side, across) && across == cursor);
    }
    if (!neighbour) return "the Cursor is neither on the Gap nor next to it";
  }
  if (game.CursorOrientation != OrientationOf(cursor.column, cursor.row)) {
    return "CursorOrientation is not the Cursor's cell's";
  }
  return {};
}
