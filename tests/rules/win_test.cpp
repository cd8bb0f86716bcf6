// The win test over the three CornerRegions of both sizes.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "rules/geometry.h"
#include "rules/win.h"
#include "tests/game/game_setup.h"
#include "tests/support/printers.h"

namespace {

// The regions as column ranges per row: the last left column and the first right column of
// each row up to half the side; the rows above belong to the top region.
struct RegionRow {
  int16_t leftEnd, rightStart;
};
const std::vector<RegionRow> kMiniRegions = {{8, 10}, {7, 11}, {5, 11}, {3, 11}, {1, 11}};
const std::vector<RegionRow> kMaxiRegions = {{12, 14}, {11, 15}, {9, 15}, {7, 15},
                                             {5, 15},  {3, 15},  {1, 15}};

// The region of a cell by the tables.
Region TableRegion(BoardSize size, int16_t column, int16_t row) {
  const auto& rows = size == BoardSize::Mini ? kMiniRegions : kMaxiRegions;
  if (row > static_cast<int16_t>(rows.size())) return Region::Top;
  const RegionRow& bounds = rows[static_cast<size_t>(row - 1)];  // rows from 1
  if (column <= bounds.leftEnd) return Region::Left;
  if (column >= bounds.rightStart) return Region::Right;
  return Region::Centre;
}

constexpr StoneColour kLeft = StoneColour::Red, kRight = StoneColour::Blue, kTop = StoneColour::Yellow, kCentre = StoneColour::Green;

StoneColour ColourFor(Region region) {
  switch (region) {
    case Region::Left: return kLeft;
    case Region::Right: return kRight;
    case Region::Top: return kTop;
    default: return kCentre;
  }
}

class WinTest : public ::testing::TestWithParam<BoardSize> {
 protected:
  // A won board: each region in its corner's colour, the centre green with the Gap in it.
  void SetUp() override {
    size = GetParam();
    game.Size = size;
    game.LeftCornerColour = kLeft;
    game.RightCornerColour = kRight;
    game.TopCornerColour = kTop;
    ForEachCell([&](int16_t column, int16_t row, Region region) {
      game.FrontBoard.at(column, row) = ColourFor(region);
    });
    const CellPosition& start = GeometryOf(size).startCell;
    game.FrontBoard.at(start.column, start.row) = StoneColour::Gap;
  }
  template <typename Visit>
  void ForEachCell(Visit visit) {
    for (int16_t row = 1; row <= GeometryOf(size).rows; ++row) {
      for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
        visit(column, row, TableRegion(size, column, row));
      }
    }
  }
  BoardSize size = BoardSize::Mini;
  GameState game;
};

TEST_P(WinTest, RegionsOfTheirCornersColourWin) {
  int regionCells[4] = {};
  ForEachCell([&](int16_t, int16_t, Region region) { ++regionCells[int(region)]; });
  const int q = GeometryOf(size).stonesPerColour;
  ASSERT_EQ(regionCells[0], q);
  ASSERT_EQ(regionCells[1], q);
  ASSERT_EQ(regionCells[2], q);
  EXPECT_TRUE(IsWon(game));
  // Only the front counts.
  setup::FillCells(game.BackBoard, size, StoneColour::Gap);
  EXPECT_TRUE(IsWon(game));
}

// Any single region cell holding another colour, or the Gap, spoils the win; the borders
// between the regions are where the table puts them, one column apart in rows 1 and 2.
TEST_P(WinTest, EveryRegionCellCounts) {
  ForEachCell([&](int16_t column, int16_t row, Region region) {
    if (region == Region::Centre) return;
    SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
    StoneColour& cell = game.FrontBoard.at(column, row);
    const StoneColour own = cell;
    for (StoneColour wrong : {StoneColour::Gap, StoneColour::Red, StoneColour::Blue, StoneColour::Yellow, StoneColour::Green}) {
      if (wrong == own) continue;
      cell = wrong;
      EXPECT_FALSE(IsWon(game)) << "holding " << wrong;
    }
    cell = own;
  });
  EXPECT_TRUE(IsWon(game));
}

// The centre sub-triangle is never looked at: any colour, the Gap included, anywhere in it.
TEST_P(WinTest, CentreContentsDoNotMatter) {
  ForEachCell([&](int16_t column, int16_t row, Region region) {
    if (region != Region::Centre) return;
    SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
    StoneColour& cell = game.FrontBoard.at(column, row);
    for (StoneColour any : {StoneColour::Gap, StoneColour::Red, StoneColour::Blue, StoneColour::Yellow}) {
      cell = any;
      EXPECT_TRUE(IsWon(game));
    }
  });
}

// The region lookup that the win test is built on, and the regions' columns row by row, put
// every cell where the tables do.
TEST_P(WinTest, RegionLookupFollowsTheTables) {
  ForEachCell([&](int16_t column, int16_t row, Region region) {
    EXPECT_EQ(RegionOf(size, column, row), region) << column << "," << row;
    for (Region any : {Region::Left, Region::Right, Region::Top, Region::Centre}) {
      const ColumnSpan columns = RegionColumns(size, any, row);
      EXPECT_EQ(column >= columns.first && column <= columns.last, any == region)
          << column << "," << row << " in region " << static_cast<int>(any);
    }
  });
}

// The stones at home are the region's cells in its corner's colour, and no others.
TEST_P(WinTest, StonesAtHomeCountTheRegionsOwnCells) {
  int cells[kCornerRegions] = {};
  ForEachCell([&](int16_t, int16_t, Region region) {
    if (region != Region::Centre) ++cells[static_cast<int>(region)];
  });
  for (Region region : {Region::Left, Region::Right, Region::Top}) {
    EXPECT_EQ(StonesAtHome(game, region), cells[static_cast<int>(region)]) << static_cast<int>(region);
  }
  // One stone of each region in the centre's colour, and the whole centre in the left's.
  for (Region moved : {Region::Left, Region::Right, Region::Top}) {
    bool done = false;
    ForEachCell([&](int16_t column, int16_t row, Region region) {
      if (region == moved && !done) game.FrontBoard.at(column, row) = kCentre, done = true;
      if (region == Region::Centre) game.FrontBoard.at(column, row) = kLeft;
    });
    EXPECT_EQ(StonesAtHome(game, moved), cells[static_cast<int>(moved)] - 1) << static_cast<int>(moved);
  }
}

// Only the two sizes can be made, so no board of another size can reach the win test.
static_assert(!std::is_constructible_v<BoardSize, uint8_t> && !std::is_convertible_v<int, BoardSize>);

INSTANTIATE_TEST_SUITE_P(BothSizes, WinTest, ::testing::Values(BoardSize::Mini, BoardSize::Maxi),
                         [](const auto& test) { return test.param == BoardSize::Mini ? "Mini" : "Maxi"; });

}  // namespace
