// Tipping a stone into the Gap, single-sided and DoubleSided.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/geometry.h"
#include "game/tip.h"
#include "tests/game/game_setup.h"
#include "tests/support/headless_fixture.h"

namespace {

using TipCodesTest = HeadlessTest;

struct TipCase {
  std::string name;
  uint8_t size;
  bool doubleSided;
  std::pair<int16_t, int16_t> gap, cursor;
  StoneColour front, back;  // of the stone under the Cursor
};

const std::vector<TipCase> kTips = {
    {"MiniSingleIntoUpGap", kMini, false, {7, 4}, {8, 3}, kRed, kBlue},
    {"MaxiSingleIntoDownGap", kMaxi, false, {10, 5}, {9, 6}, kBlue, kGreen},
    {"MiniDoubleTurnsOver", kMini, true, {7, 4}, {6, 4}, kRed, kBlue},
    {"MaxiDoubleTurnsOver", kMaxi, true, {10, 5}, {11, 5}, kYellow, kGreen},
    {"MiniDoubleSameBothSides", kMini, true, {1, 2}, {1, 1}, kGreen, kGreen},
};

void PrintTo(const TipCase& c, std::ostream* out) { *out << c.name; }

class TipTest : public HeadlessTest, public ::testing::WithParamInterface<TipCase> {
 protected:
  // A board of yellow stones with blue backs, the Gap and one chosen stone beside it, drawn;
  // the Cursor's white outline on that stone.
  void SetUp() override {
    const TipCase& c = GetParam();
    size = c.size;
    game.DoubleSidedFlag = c.doubleSided ? 1 : 0;
    setup::FillCells(game.FrontBoard, size, kYellow);
    setup::FillCells(game.BackBoard, size, kBlue);
    gap = CellAt(size, c.gap.first, c.gap.second);
    cursor = CellAt(size, c.cursor.first, c.cursor.second);
    game.FrontBoard.at(gap.column, gap.row) = kGapColour;
    game.BackBoard.at(gap.column, gap.row) = kGapColour;
    game.FrontBoard.at(cursor.column, cursor.row) = c.front;
    game.BackBoard.at(cursor.column, cursor.row) = c.back;
    game.CursorOrientation = OrientationOf(cursor.column, cursor.row);
    const bool up = game.CursorOrientation == kUp;
    (up ? DrawUpStone : DrawDownStone)(cursor.x, cursor.y, ScreenColourOf(c.front), size);
    if (c.doubleSided) {
      (up ? DrawUpMark : DrawDownMark)(cursor.x, cursor.y, ScreenColourOf(c.back), size);
    }
    (up ? DrawUpOutline : DrawDownOutline)(cursor.x, cursor.y, kWhite, size);
  }
  uint8_t ColourAt(const ScreenPoint& point) const { return Pixel(point.x, point.y); }
  void ExpectShown(const CellPosition& cell, StoneColour front, StoneColour mark) {
    const uint8_t orientation = OrientationOf(cell.column, cell.row);
    EXPECT_EQ(ColourAt(setup::StoneProbe(orientation, cell.x, cell.y)), ScreenColourOf(front));
    EXPECT_EQ(ColourAt(setup::MarkProbe(orientation, cell.x, cell.y)), ScreenColourOf(mark));
  }

  uint8_t size = kMini;
  CellPosition gap{}, cursor{};
};

// The stone lands in the Gap in the Gap's shape, showing its back in a DoubleSided game with
// its old front as the mark; its old cell is the new Gap, black inside its white outline.
// Tipped back, it is as it was.
TEST_P(TipTest, StoneTipsIntoTheGapAndBack) {
  const TipCase& c = GetParam();
  const uint8_t cursorShape = game.CursorOrientation;
  const StoneColour shownFront = c.doubleSided ? c.back : c.front;
  const StoneColour shownMark = c.doubleSided ? c.front : shownFront;
  const auto frontCounts = setup::CountColours(game.FrontBoard, size);

  CellPosition livingGap = gap;
  TipStone(game, livingGap, cursor, size);

  EXPECT_EQ(livingGap, cursor);
  EXPECT_EQ(game.CursorOrientation, cursorShape);
  EXPECT_EQ(game.FrontBoard.at(gap.column, gap.row), shownFront);
  EXPECT_EQ(game.FrontBoard.at(cursor.column, cursor.row), kGapColour);
  if (c.doubleSided) {
    EXPECT_EQ(game.BackBoard.at(gap.column, gap.row), c.front);
    EXPECT_EQ(game.BackBoard.at(cursor.column, cursor.row), kGapColour);
  } else {
    EXPECT_EQ(setup::CountColours(game.FrontBoard, size), frontCounts);
    EXPECT_EQ(game.BackBoard.at(cursor.column, cursor.row), c.back);  // not looked at
  }
  ExpectShown(gap, shownFront, shownMark);
  ExpectShown(cursor, kGapColour, kGapColour);
  const ScreenPoint side = setup::HorizontalSideMiddle(size, cursor);
  EXPECT_EQ(ColourAt(side), kWhite);

  // Back again: the Cursor steps onto the stone just tipped and tips it into its first cell.
  CellPosition backCursor = gap;
  game.CursorOrientation = OrientationOf(gap.column, gap.row);
  TipStone(game, livingGap, backCursor, size);
  EXPECT_EQ(livingGap, gap);
  EXPECT_EQ(game.FrontBoard.at(cursor.column, cursor.row), c.front);
  EXPECT_EQ(game.FrontBoard.at(gap.column, gap.row), kGapColour);
  if (c.doubleSided) {
    EXPECT_EQ(game.BackBoard.at(cursor.column, cursor.row), c.back);
  }
  ExpectShown(cursor, c.front, c.doubleSided ? c.back : c.front);
  ExpectShown(gap, kGapColour, kGapColour);
}

INSTANTIATE_TEST_SUITE_P(Tips, TipTest, ::testing::ValuesIn(kTips),
                         [](const auto& test) { return test.param.name; });

// A code outside 1 to 4 on the side that would come to the front makes the tip do nothing;
// in a DoubleSided game a bad front only leaves out the mark.
TEST_F(TipCodesTest, TipOfAnUnknownColour) {
  struct Case {
    bool doubleSided;
    StoneColour front, back;
    bool tips;
  };
  for (const Case& c : {Case{false, kGapColour, kRed, false}, Case{false, 5, kRed, false},
                        Case{true, kRed, kGapColour, false}, Case{true, kRed, 7, false},
                        Case{true, kGapColour, kGreen, true}}) {
    SCOPED_TRACE(std::to_string(c.doubleSided) + " " + std::to_string(c.front) + " " +
                 std::to_string(c.back));
    machine.screen().pixels.fill(0);
    game.DoubleSidedFlag = c.doubleSided;
    setup::FillCells(game.FrontBoard, kMini, kYellow);
    setup::FillCells(game.BackBoard, kMini, kYellow);
    CellPosition gap = CellAt(kMini, 7, 4);
    const CellPosition cursor = CellAt(kMini, 8, 3);
    game.FrontBoard.at(7, 4) = kGapColour;
    game.BackBoard.at(7, 4) = kGapColour;
    game.FrontBoard.at(8, 3) = c.front;
    game.BackBoard.at(8, 3) = c.back;
    game.CursorOrientation = kDown;
    const Board front = game.FrontBoard;

    TipStone(game, gap, cursor, kMini);

    if (!c.tips) {
      EXPECT_EQ(gap, CellAt(kMini, 7, 4));
      EXPECT_EQ(LitPixels(), 0);
      for (int16_t row = 1; row <= 9; ++row) {
        for (int16_t column = 1; column <= CellsInRow(kMini, row); ++column) {
          EXPECT_EQ(game.FrontBoard.at(column, row), front.at(column, row));
        }
      }
    } else {
      EXPECT_EQ(gap, cursor);
      EXPECT_EQ(game.FrontBoard.at(7, 4), c.back);
      EXPECT_EQ(game.BackBoard.at(7, 4), c.front);
      // No mark: the whole new stone is in its front colour.
      const ScreenPoint mark = setup::MarkProbe(kUp, 301, 306);
      EXPECT_EQ(Pixel(mark.x, mark.y), ScreenColourOf(c.back));
    }
  }
}

}  // namespace
