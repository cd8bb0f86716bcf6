// Board generation with scripted draws: colours, counts, the Gap on the start cell, the Cursor.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/generate.h"
#include "rules/geometry.h"
#include "tests/game/game_setup.h"
#include "tests/support/headless_fixture.h"

namespace {

using GenerationTest = HeadlessTest;

constexpr auto kUntouched = static_cast<StoneColour>(9);

// Draws 0, 1, 2, 3, 0, 1, ... : exactly the stones needed, with no redraw.
std::vector<uint16_t> Cycle(int count, int offset = 0) {
  std::vector<uint16_t> draws;
  for (int i = 0; i < count; ++i) draws.push_back(static_cast<uint16_t>((i + offset) % 4));
  return draws;
}

// The colour the cycle gave a cell, counting the cells in filling order.
StoneColour CycleColour(BoardSize size, int16_t column, int16_t row, int offset = 0) {
  int index = 0;
  for (int16_t r = 1; r < row; ++r) index += CellsInRow(size, r);
  index += column - 1;
  constexpr StoneColour kByDraw[] = {StoneColour::Red, StoneColour::Blue, StoneColour::Yellow, StoneColour::Green};
  return kByDraw[(index + offset) % 4];
}

class GenerateTest : public HeadlessTest, public ::testing::WithParamInterface<BoardSize> {
 protected:
  // Marks every entry of both grids so that writes outside the size's cells show.
  void MarkGrids() {
    for (int16_t column = 1; column <= kGridColumns; ++column) {
      for (int16_t row = 1; row <= kGridRows; ++row) {
        game.FrontBoard.at(column, row) = kUntouched;
        game.BackBoard.at(column, row) = kUntouched;
      }
    }
  }
  void ExpectOnlyCellsWritten(const Board& grid, BoardSize size) {
    for (int16_t column = 1; column <= kGridColumns; ++column) {
      for (int16_t row = 1; row <= kGridRows; ++row) {
        if (!IsCell(size, column, row)) {
          EXPECT_EQ(grid.at(column, row), kUntouched);
        }
      }
    }
  }
};

// The front: each cell in filling order takes the next draw's colour; the stone the filling
// put on the start cell moves to the last cell, the start cell is the Gap with the Cursor's
// white outline, and exactly Q stones of each colour are on the board.
TEST_P(GenerateTest, FrontBoardFromCyclingDraws) {
  const BoardSize size = GetParam();
  const BoardGeometry& board = GeometryOf(size);
  const CellPosition& start = board.startCell;
  const CellPosition& last = board.lastCell;
  MarkGrids();
  machine.scriptedRandom = Cycle(4 * board.stonesPerColour);


  game.Size = size;
  GenerateFrontBoard(game);

  const StoneColour moved = CycleColour(size, start.column, start.row);
  for (int16_t row = 1; row <= board.rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
      SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
      StoneColour expected = CycleColour(size, column, row);
      if (column == start.column && row == start.row) expected = StoneColour::Gap;
      if (column == last.column && row == last.row) expected = moved;
      EXPECT_EQ(game.FrontBoard.at(column, row), expected);
      // Each stone is on the screen in its colour; the Gap is black.
      const CellPosition cell = CellAt(size, column, row);
      const ScreenPoint probe = setup::StoneProbe(OrientationOf(column, row), cell.x, cell.y);
      EXPECT_EQ(Pixel(probe.x, probe.y), ScreenColourOf(expected));
    }
  }
  const int q = board.stonesPerColour;
  EXPECT_EQ(setup::CountColours(game.FrontBoard, size), (std::array<int, 5>{1, q, q, q, q}));
  // One draw below 4 per stone, none for the last cell, no redraw.
  EXPECT_EQ(machine.randomBounds(), std::vector<uint16_t>(static_cast<size_t>(4 * q), 4));
  ExpectOnlyCellsWritten(game.FrontBoard, size);
  EXPECT_EQ(game.CursorX, start.x);
  EXPECT_EQ(game.CursorY, start.y);
  // The Cursor: a white outline of the start cell's shape around a black centre.
  EXPECT_EQ(Pixel(start.x, start.y), palette::kBlack);
  const ScreenPoint side = setup::HorizontalSideMiddle(size, start);
  EXPECT_EQ(Pixel(side.x, side.y), palette::kWhite);
  const int apexY = board.startOrientation == Orientation::Up ? start.y - board.halfHeight
                                                  : start.y + board.halfHeight;
  EXPECT_EQ(Pixel(start.x, apexY), palette::kWhite);
}

// The back: the same filling with marks, over a front that stays as it was.
TEST_P(GenerateTest, BackBoardFromCyclingDraws) {
  const BoardSize size = GetParam();
  const BoardGeometry& board = GeometryOf(size);
  const CellPosition& start = board.startCell;
  const CellPosition& last = board.lastCell;
  const int stones = 4 * board.stonesPerColour;
  MarkGrids();
  machine.scriptedRandom = Cycle(stones);
  const std::vector<uint16_t> backDraws = Cycle(stones, 1);
  machine.scriptedRandom.insert(machine.scriptedRandom.end(), backDraws.begin(), backDraws.end());


  game.Size = size;
  GenerateFrontBoard(game);
  const Board front = game.FrontBoard;
  GenerateBackBoard(game);

  for (int16_t row = 1; row <= board.rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
      SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
      StoneColour expected = CycleColour(size, column, row, 1);
      if (column == start.column && row == start.row) expected = StoneColour::Gap;
      if (column == last.column && row == last.row) {
        expected = CycleColour(size, start.column, start.row, 1);
      }
      EXPECT_EQ(game.BackBoard.at(column, row), expected);
      EXPECT_EQ(game.FrontBoard.at(column, row), front.at(column, row));
      // The mark in the back colour, the stone around it still in the front colour.
      const CellPosition cell = CellAt(size, column, row);
      const Orientation orientation = OrientationOf(column, row);
      const ScreenPoint mark = setup::MarkProbe(orientation, cell.x, cell.y);
      const ScreenPoint stone = setup::StoneProbe(orientation, cell.x, cell.y);
      EXPECT_EQ(Pixel(mark.x, mark.y), ScreenColourOf(expected));
      EXPECT_EQ(Pixel(stone.x, stone.y), ScreenColourOf(front.at(column, row)));
    }
  }
  const int q = board.stonesPerColour;
  EXPECT_EQ(setup::CountColours(game.BackBoard, size), (std::array<int, 5>{1, q, q, q, q}));
  ExpectOnlyCellsWritten(game.BackBoard, size);
  const ScreenPoint side = setup::HorizontalSideMiddle(size, start);
  EXPECT_EQ(Pixel(side.x, side.y), palette::kWhite);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, GenerateTest, ::testing::Values(BoardSize::Mini, BoardSize::Maxi),
                         [](const auto& test) { return test.param == BoardSize::Mini ? "Mini" : "Maxi"; });

// Row 1 takes one draw per cell whatever comes; from row 2 on a full colour is drawn again.
TEST_F(GenerationTest, FullColourIsDrawnAgainFromRowTwoOn) {
  // 24 reds fill row 1 and the first 7 cells of row 2; then red twice more, then blue.
  machine.scriptedRandom.assign(24, 0);
  machine.scriptedRandom.insert(machine.scriptedRandom.end(), {0, 0, 1});
  game.Size = BoardSize::Mini;
  GenerateFrontBoard(game);
  for (int16_t column = 1; column <= 17; ++column) EXPECT_EQ(game.FrontBoard.at(column, 1), StoneColour::Red);
  for (int16_t column = 1; column <= 7; ++column) EXPECT_EQ(game.FrontBoard.at(column, 2), StoneColour::Red);
  EXPECT_EQ(game.FrontBoard.at(8, 2), StoneColour::Blue);
  EXPECT_EQ(setup::CountColours(game.FrontBoard, BoardSize::Mini), (std::array<int, 5>{1, 24, 24, 24, 24}));
}

// With the seeded generator, whatever it draws, the counts hold and the Gap is the start cell.
TEST_F(GenerationTest, RandomBoardsKeepTheCounts) {
  for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
    for (int game_number = 0; game_number < 20; ++game_number) {
      SeedRandomFromClock();
      game.Size = size;
      GenerateFrontBoard(game);
      GenerateBackBoard(game);
      const int q = GeometryOf(size).stonesPerColour;
      const CellPosition& start = GeometryOf(size).startCell;
      EXPECT_EQ(setup::CountColours(game.FrontBoard, size), (std::array<int, 5>{1, q, q, q, q}));
      EXPECT_EQ(setup::CountColours(game.BackBoard, size), (std::array<int, 5>{1, q, q, q, q}));
      EXPECT_EQ(game.FrontBoard.at(start.column, start.row), StoneColour::Gap);
      EXPECT_EQ(game.BackBoard.at(start.column, start.row), StoneColour::Gap);
    }
  }
}

}  // namespace
