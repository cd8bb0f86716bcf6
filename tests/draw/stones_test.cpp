// The triangle primitives drawn pixel by pixel on the headless screen, against reference lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/stones.h"
#include "rules/geometry.h"
#include "tests/draw/reference_drawing.h"
#include "tests/support/headless_fixture.h"

namespace {

using reference::Line;
using reference::PixelSet;

using StoneTest = HeadlessTest;

using FilledPrimitive = void (*)(int16_t, int16_t, uint8_t, BoardSize);
using OutlinePrimitive = void (*)(int16_t, int16_t, uint16_t, BoardSize);

// The three lines of one pass of a filled shape at half width w and half height h.
using PassLines = std::vector<Line> (*)(int x, int y, int w, int h);

std::vector<Line> UpStonePass(int x, int y, int w, int h) {
  return {{x - w, y + h + 1, x, y - h}, {x, y - h, x + w, y + h + 1},
          {x + w, y + h + 1, x - w, y + h + 1}};
}
std::vector<Line> DownStonePass(int x, int y, int w, int h) {
  return {{x - w, y - h + 1, x, y + h}, {x, y + h, x + w, y - h + 1},
          {x + w, y - h + 1, x - w, y - h + 1}};
}
std::vector<Line> UpMarkPass(int x, int y, int w, int h) {
  return {{x - w, y + h + 4, x, y - h + 3}, {x, y - h + 3, x + w, y + h + 4},
          {x + w, y + h + 4, x - w, y + h + 4}};
}
std::vector<Line> DownMarkPass(int x, int y, int w, int h) {
  return {{x - w, y - h - 2, x, y + h - 3}, {x, y + h - 3, x + w, y - h - 2},
          {x + w, y - h - 2, x - w, y - h - 2}};
}

// All passes of a filled shape, w from w0 down to 1 with h falling alongside.
std::vector<std::vector<Line>> Passes(PassLines pass, int x, int y, int w0, int h0) {
  std::vector<std::vector<Line>> passes;
  for (int w = w0, h = h0; w > 0; --w, --h) passes.push_back(pass(x, y, w, h));
  return passes;
}

// The lines the primitive asked for, in order, all in one colour, and then its pixels.
struct Recorded {
  std::vector<Line> lines;
  std::vector<Line> pixels;
  bool oneColour = true;
};
Recorded RecordedCalls(const HeadlessBackend& machine, uint8_t colour) {
  Recorded recorded;
  for (const DrawCall& call : machine.drawCalls) {
    (call.pixel ? recorded.pixels : recorded.lines).push_back({call.x1, call.y1, call.x2, call.y2});
    recorded.oneColour = recorded.oneColour && call.colour == colour;
  }
  return recorded;
}

std::vector<Line> Flatten(const std::vector<std::vector<Line>>& passes) {
  std::vector<Line> lines;
  for (const auto& pass : passes) lines.insert(lines.end(), pass.begin(), pass.end());
  return lines;
}

// One filled primitive at one size: its first pass's dimensions and the extent of what it
// covers around the centre (left, top, right, bottom offsets).
struct FilledCase {
  std::string name;
  FilledPrimitive draw;
  PassLines pass;
  BoardSize size;
  int w0, h0;
  int left, top, right, bottom;
};

const std::vector<FilledCase> kFilledCases = {
    {"MiniUpStone", DrawUpStone, UpStonePass, BoardSize::Mini, 24, 18, -24, -18, 24, 19},
    {"MaxiUpStone", DrawUpStone, UpStonePass, BoardSize::Maxi, 18, 14, -18, -14, 18, 15},
    {"MiniDownStone", DrawDownStone, DownStonePass, BoardSize::Mini, 23, 19, -23, -18, 23, 19},
    {"MaxiDownStone", DrawDownStone, DownStonePass, BoardSize::Maxi, 18, 15, -18, -14, 18, 15},
    {"MiniUpMark", DrawUpMark, UpMarkPass, BoardSize::Mini, 6, 4, -6, -1, 6, 8},
    // The closing pixel sits just above this mark's apex, on the centre.
    {"MaxiUpMark", DrawUpMark, UpMarkPass, BoardSize::Maxi, 4, 2, -4, 0, 4, 6},
    {"MiniDownMark", DrawDownMark, DownMarkPass, BoardSize::Mini, 6, 5, -6, -7, 6, 2},
    {"MaxiDownMark", DrawDownMark, DownMarkPass, BoardSize::Maxi, 4, 3, -4, -5, 4, 0},
};

void PrintTo(const FilledCase& c, std::ostream* out) { *out << c.name; }

class StoneFillTest : public HeadlessTest,
                            public ::testing::WithParamInterface<FilledCase> {};

// Each filled primitive lights exactly the pixels of its passes and the centre pixel, in its
// colour, within the extent its first pass gives; drawn again in colour 0 it leaves black.
TEST_P(StoneFillTest, DrawsItsPassesAndErasesInBlack) {
  const FilledCase& c = GetParam();
  constexpr int x = 301, y = 306;
  constexpr uint8_t colour = 14;
  const std::vector<Line> lines = Flatten(Passes(c.pass, x, y, c.w0, c.h0));
  ASSERT_EQ(lines.size(), static_cast<size_t>(3 * c.w0));

  machine.recordDrawing = true;
  c.draw(x, y, colour, c.size);
  const Recorded recorded = RecordedCalls(machine, colour);
  EXPECT_EQ(recorded.lines, lines);  // every pass, every line, in order
  EXPECT_EQ(recorded.pixels, (std::vector<Line>{{x, y, x, y}}));
  EXPECT_TRUE(recorded.oneColour);
  EXPECT_TRUE(machine.drawCalls.back().pixel);  // the centre pixel comes last
  const PixelSet lit = reference::LitPixels(machine.screen());
  EXPECT_EQ(lit, reference::Render(lines, {{x, y, x, y}}));
  EXPECT_EQ(lit, reference::PixelsOfColour(machine.screen(), colour));
  EXPECT_EQ(machine.screen().drawColour, colour);
  int left = x, right = x, top = y, bottom = y;
  for (int index : lit.indices) {
    left = std::min(left, index % kScreenWidth);
    right = std::max(right, index % kScreenWidth);
    top = std::min(top, index / kScreenWidth);
    bottom = std::max(bottom, index / kScreenWidth);
  }
  EXPECT_EQ(left - x, c.left);
  EXPECT_EQ(right - x, c.right);
  EXPECT_EQ(top - y, c.top);
  EXPECT_EQ(bottom - y, c.bottom);

  c.draw(x, y, 0, c.size);
  EXPECT_EQ(LitPixels(), 0);
  EXPECT_EQ(machine.screen().drawColour, 0);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, StoneFillTest, ::testing::ValuesIn(kFilledCases),
                         [](const auto& test) { return test.param.name; });

// The worked example of a Mini Up stone: 24 passes from the first to the last listed here.
TEST_F(StoneTest, MiniUpStoneAtRowTwoCell) {
  const auto passes = Passes(UpStonePass, 101, 386, 24, 18);
  ASSERT_EQ(passes.size(), 24u);
  EXPECT_EQ(passes.front(),
            (std::vector<Line>{{77, 405, 101, 368}, {101, 368, 125, 405}, {125, 405, 77, 405}}));
  EXPECT_EQ(passes.back(),
            (std::vector<Line>{{100, 382, 101, 391}, {101, 391, 102, 382}, {102, 382, 100, 382}}));

  DrawUpStone(101, 386, 4, BoardSize::Mini);
  for (auto [px, py] : {std::pair{77, 405}, {101, 368}, {125, 405}, {100, 382}, {101, 391},
                        {102, 382}, {101, 386}}) {
    EXPECT_EQ(Pixel(px, py), 4) << px << "," << py;
  }
  EXPECT_EQ(reference::LitPixels(machine.screen()),
            reference::Render(Flatten(passes), {{101, 386, 101, 386}}));
}

// The worked example of a Maxi Down mark: 4 passes, the first from (297, 329) over (301, 334)
// to (305, 329), then the centre pixel.
TEST_F(StoneTest, MaxiDownMarkAtStartCell) {
  const auto passes = Passes(DownMarkPass, 301, 334, 4, 3);
  ASSERT_EQ(passes.size(), 4u);
  EXPECT_EQ(passes.front(),
            (std::vector<Line>{{297, 329, 301, 334}, {301, 334, 305, 329}, {305, 329, 297, 329}}));

  DrawDownMark(301, 334, 1, BoardSize::Maxi);
  for (auto [px, py] : {std::pair{297, 329}, {301, 334}, {305, 329}}) {
    EXPECT_EQ(Pixel(px, py), 1) << px << "," << py;
  }
  EXPECT_EQ(reference::LitPixels(machine.screen()),
            reference::Render(Flatten(passes), {{301, 334, 301, 334}}));
}

struct OutlineCase {
  std::string name;
  OutlinePrimitive draw;
  Orientation orientation;
  BoardSize size;
  int x, y;
  // The three corners: left and right end of the horizontal side, the apex.
  std::pair<int, int> leftEnd, rightEnd, apex;
};

const std::vector<OutlineCase> kOutlineCases = {
    {"MiniUp", DrawUpOutline, Orientation::Up, BoardSize::Mini, 101, 386, {76, 406}, {126, 406}, {101, 366}},
    {"MiniDown", DrawDownOutline, Orientation::Down, BoardSize::Mini, 101, 426, {76, 406}, {126, 406}, {101, 446}},
    {"MaxiUp", DrawUpOutline, Orientation::Up, BoardSize::Maxi, 301, 302, {281, 318}, {321, 318}, {301, 286}},
    {"MaxiDown", DrawDownOutline, Orientation::Down, BoardSize::Maxi, 301, 334, {281, 318}, {321, 318}, {301, 350}},
};

void PrintTo(const OutlineCase& c, std::ostream* out) { *out << c.name; }

class StoneOutlineTest : public HeadlessTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(StoneOutlineTest, DrawsThreeSidesAndErasesInBlack) {
  const OutlineCase& c = GetParam();
  c.draw(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 15, c.size);
  const auto [lx, ly] = c.leftEnd;
  const auto [rx, ry] = c.rightEnd;
  const auto [ax, ay] = c.apex;
  const PixelSet lit = reference::LitPixels(machine.screen());
  EXPECT_EQ(lit, reference::Render({{lx, ly, ax, ay}, {ax, ay, rx, ry}, {rx, ry, lx, ly}}));
  EXPECT_EQ(lit, reference::PixelsOfColour(machine.screen(), 15));
  EXPECT_EQ(machine.screen().drawColour, 15);
  c.draw(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 0, c.size);
  EXPECT_EQ(LitPixels(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothShapes, StoneOutlineTest, ::testing::ValuesIn(kOutlineCases),
                         [](const auto& test) { return test.param.name; });

// Every centre the grid must outline: all cells and the three CornerStones.
std::vector<Line> AllOutlines(BoardSize size) {
  const BoardGeometry& board = GeometryOf(size);
  const int a = reference::OutlineHalfWidth(size);
  const int b = reference::OutlineHalfHeight(size);
  std::vector<Line> lines;
  const auto add = [&](Orientation orientation, int x, int y) {
    for (const Line& line : reference::OutlineLines(orientation, x, y, a, b)) {
      lines.push_back(line);
    }
  };
  for (int16_t row = 1; row <= board.rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
      const CellPosition cell = CellAt(size, column, row);
      add(OrientationOf(column, row), cell.x, cell.y);
    }
  }
  for (const ScreenPoint& corner : {board.leftCorner, board.rightCorner, board.topCorner}) {
    add(Orientation::Up, corner.x, corner.y);
  }
  return lines;
}

class StoneGridTest : public HeadlessTest, public ::testing::WithParamInterface<BoardSize> {};

// The grid is the outlines of all n x n triangles, CornerStones included, in one colour, and
// drawn in black it takes every one of them away again.
TEST_P(StoneGridTest, OutlinesEveryTriangleAndErases) {
  const BoardSize size = GetParam();
  const BoardGeometry& board = GeometryOf(size);
  const std::vector<Line> lines = AllOutlines(size);
  ASSERT_EQ(lines.size(), static_cast<size_t>(3 * board.sideTriangles * board.sideTriangles));

  machine.recordDrawing = true;
  DrawGrid(14, size);
  const Recorded recorded = RecordedCalls(machine, 14);
  ASSERT_EQ(recorded.lines.size(), lines.size());
  EXPECT_TRUE(recorded.pixels.empty());
  EXPECT_TRUE(recorded.oneColour);
  // Row by row from the bottom: Up, Up, Down, Up, Down, ..., and last the top CornerStone.
  const int a = reference::OutlineHalfWidth(size);
  const int b = reference::OutlineHalfHeight(size);
  const int16_t xL = board.leftCorner.x, y1 = board.leftCorner.y;
  std::vector<Line> opening = reference::OutlineLines(Orientation::Up, xL, y1, a, b);
  for (const auto& [orientation, x] : {std::pair{Orientation::Up, xL + 2 * a}, std::pair{Orientation::Down, xL + a}}) {
    for (const Line& line : reference::OutlineLines(orientation, x, y1, a, b)) opening.push_back(line);
  }
  EXPECT_EQ(std::vector<Line>(recorded.lines.begin(), recorded.lines.begin() + 9), opening);
  const CellPosition lastUp = CellAt(size, 3, board.rows), lastDown = CellAt(size, 2, board.rows);
  std::vector<Line> closing = reference::OutlineLines(Orientation::Up, lastUp.x, lastUp.y, a, b);
  for (const Line& line : reference::OutlineLines(Orientation::Down, lastDown.x, lastDown.y, a, b)) closing.push_back(line);
  for (const Line& line : reference::OutlineLines(Orientation::Up, board.topCorner.x, board.topCorner.y, a, b)) closing.push_back(line);
  EXPECT_EQ(std::vector<Line>(recorded.lines.end() - 9, recorded.lines.end()), closing);
  const PixelSet lit = reference::LitPixels(machine.screen());
  EXPECT_EQ(lit, reference::Render(lines));
  EXPECT_EQ(lit, reference::PixelsOfColour(machine.screen(), 14));
  // The walk starts at the left CornerStone and ends at the top one.
  EXPECT_TRUE(lit.Contains(board.leftCorner.x - reference::OutlineHalfWidth(size),
                           board.leftCorner.y + reference::OutlineHalfHeight(size)));
  EXPECT_TRUE(lit.Contains(board.topCorner.x,
                           board.topCorner.y - reference::OutlineHalfHeight(size)));
  EXPECT_EQ(machine.screen().drawColour, 14);

  DrawGrid(0, size);
  EXPECT_EQ(LitPixels(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, StoneGridTest, ::testing::Values(BoardSize::Mini, BoardSize::Maxi),
                         [](const auto& test) { return test.param == BoardSize::Mini ? "Mini" : "Maxi"; });

// A stone drawn after its cell's outline lies inside it: the fill paints over some pixels of
// the slanted sides but none of the horizontal one, and no pixel falls outside the outline.
TEST_F(StoneTest, StonesStayInsideTheirOutlines) {
  struct Case {
    BoardSize size;
    int16_t column, row;
  };
  for (const Case& c : {Case{BoardSize::Mini, 1, 2}, Case{BoardSize::Mini, 2, 2}, Case{BoardSize::Maxi, 9, 6}, Case{BoardSize::Maxi, 10, 5}}) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    machine.screen().pixels.fill(0);
    const CellPosition cell = CellAt(c.size, c.column, c.row);
    const Orientation orientation = OrientationOf(c.column, c.row);
    const PixelSet outline = reference::OutlinePixels(orientation, cell.x, cell.y, c.size);
    (orientation == Orientation::Up ? DrawUpOutline : DrawDownOutline)(cell.x, cell.y, 15, c.size);
    (orientation == Orientation::Up ? DrawUpStone : DrawDownStone)(cell.x, cell.y, 4, c.size);
    const PixelSet white = reference::PixelsOfColour(machine.screen(), 15);
    const PixelSet stone = reference::PixelsOfColour(machine.screen(), 4);
    EXPECT_EQ(reference::Difference(white, outline).size(), 0u);
    // The horizontal side is beyond every pass of the fill and stays whole.
    const int b = reference::OutlineHalfHeight(c.size), a = reference::OutlineHalfWidth(c.size);
    const int sideY = orientation == Orientation::Up ? cell.y + b : cell.y - b;
    const PixelSet side = reference::Render({{cell.x - a, sideY, cell.x + a, sideY}});
    EXPECT_EQ(reference::Difference(side, white).size(), 0u);
    // Row by row, the stone lies between the outline's leftmost and rightmost pixels.
    for (int index : stone.indices) {
      const int px = index % kScreenWidth, py = index / kScreenWidth;
      int first = kScreenWidth, last = -1;
      for (int ox : outline.indices) {
        if (ox / kScreenWidth != py) continue;
        first = std::min(first, ox % kScreenWidth);
        last = std::max(last, ox % kScreenWidth);
      }
      EXPECT_TRUE(px >= first && px <= last) << px << "," << py;
    }
  }
}

// The shape of a cell of either orientation is drawn by its Up or its Down primitive, call for
// call.
TEST_F(StoneTest, ByOrientationTheUpOrTheDownPrimitive) {
  struct Case {
    const char* name;
    void (*byOrientation)(Orientation, int16_t, int16_t, uint8_t, BoardSize);
    FilledPrimitive up, down;
  };
  const auto outline = [](Orientation o, int16_t x, int16_t y, uint8_t colour, BoardSize size) {
    DrawOutline(o, x, y, colour, size);
  };
  const auto upOutline = [](int16_t x, int16_t y, uint8_t colour, BoardSize size) { DrawUpOutline(x, y, colour, size); };
  const auto downOutline = [](int16_t x, int16_t y, uint8_t colour, BoardSize size) {
    DrawDownOutline(x, y, colour, size);
  };
  const Case cases[] = {
      {"outline", outline, upOutline, downOutline},
      {"stone", DrawStone, DrawUpStone, DrawDownStone},
      {"mark", DrawMark, DrawUpMark, DrawDownMark},
  };
  machine.recordDrawing = true;
  for (const Case& c : cases) {
    for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
      for (Orientation orientation : {Orientation::Up, Orientation::Down}) {
        SCOPED_TRACE(std::string(c.name) + (orientation == Orientation::Up ? " Up" : " Down"));
        machine.drawCalls.clear();
        (orientation == Orientation::Up ? c.up : c.down)(301, 306, 4, size);
        const std::vector<DrawCall> expected = machine.drawCalls;
        machine.drawCalls.clear();
        c.byOrientation(orientation, 301, 306, 4, size);
        EXPECT_EQ(machine.drawCalls, expected);
        EXPECT_FALSE(expected.empty());
      }
    }
  }
}

}  // namespace
