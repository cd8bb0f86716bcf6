// Outlines, the grid, filled stones and back marks, drawn as lines on the graphics screen.
//
// A filled shape is a run of nested outlines that shrink by one pixel per pass, followed by one
// pixel at the centre; drawn again in colour 0 it erases itself.
#include "draw/stones.h"

#include <optional>

#include "platform/pc/palette.h"
#include "rules/board.h"
#include "rules/geometry.h"
#include "platform/platform.h"

namespace {

// Half width and half height of a shape (of its first pass, for the filled ones).
struct ShapeSize {
  int16_t width;
  int16_t height;
};

// Per board size, in the order of BoardSize::Index: Mini, Maxi.
constexpr ShapeSize kOutline[] = {{25, 20}, {20, 16}};
constexpr ShapeSize kUpStone[] = {{24, 18}, {18, 14}};
constexpr ShapeSize kDownStone[] = {{23, 19}, {18, 15}};
constexpr ShapeSize kUpMark[] = {{6, 4}, {4, 2}};
constexpr ShapeSize kDownMark[] = {{6, 5}, {4, 3}};

const ShapeSize& SizeFor(const ShapeSize (&table)[2], BoardSize size) { return table[size.Index()]; }

// Where the lines of one pass lie relative to the centre, for a pass of half height h: the
// horizontal side at y + sign*h + sideOffset, the apex at y - sign*h + apexOffset.
struct PassShape {
  int sign;  // +1 for Up shapes (side below the apex), -1 for Down shapes
  int sideOffset;
  int apexOffset;
};

constexpr PassShape kUpOutlinePass{+1, 0, 0};
constexpr PassShape kDownOutlinePass{-1, 0, 0};
constexpr PassShape kUpStonePass{+1, 1, 0};
constexpr PassShape kDownStonePass{-1, 1, 0};
constexpr PassShape kUpMarkPass{+1, 4, 3};
constexpr PassShape kDownMarkPass{-1, -2, -3};

// The three lines of one triangle: up the left side to the apex, down to the right end of the
// horizontal side, and back along it.
void DrawTriangleLines(int x, int y, int w, int h, const PassShape& shape) {
  const auto sideY = static_cast<int16_t>(y + shape.sign * h + shape.sideOffset);
  const auto apexY = static_cast<int16_t>(y - shape.sign * h + shape.apexOffset);
  const auto left = static_cast<int16_t>(x - w);
  const auto right = static_cast<int16_t>(x + w);
  const auto apexX = static_cast<int16_t>(x);
  DrawLine(left, sideY, apexX, apexY);
  DrawLine(apexX, apexY, right, sideY);
  DrawLine(right, sideY, left, sideY);
}

void DrawOutlineLines(int16_t x, int16_t y, uint16_t colour, BoardSize size, const PassShape& shape) {
  const ShapeSize& outline = SizeFor(kOutline, size);
  SetDrawColour(colour);
  DrawTriangleLines(x, y, outline.width, outline.height, shape);
}

void DrawFilled(int16_t x, int16_t y, uint8_t colour, const ShapeSize& first,
                const PassShape& shape) {
  int w = first.width;
  int h = first.height;
  // The last passes run h below zero and so turn the shape over around the centre; they
  // belong to the fill like every other pass.
  do {
    SetDrawColour(colour);
    DrawTriangleLines(x, y, w, h, shape);
    --w;
    --h;
  } while (w != 0);
  PlotPixel(x, y, colour);
}

// ---- Stone marks for colour-blind players: a black shape per colour on every stone and back --

// Where a mark's shape lies from a cell's centre, and its half size, per orientation and board
// size: on a stone clear of its back's small triangle (above it on an Up stone, below it on a
// Down one), on a back inside that triangle.
struct MarkPlace {
  int16_t dy;
  int16_t half;
};
constexpr MarkPlace kUpStoneMark[] = {{-8, 3}, {-6, 2}};
constexpr MarkPlace kDownStoneMark[] = {{8, 3}, {6, 2}};
constexpr MarkPlace kUpBackMark[] = {{5, 1}, {4, 1}};
constexpr MarkPlace kDownBackMark[] = {{-4, 1}, {-3, 1}};

struct ColourShape {
  uint8_t colour;
  StoneMarkShape shape;
};
constexpr ColourShape kColourShapes[] = {
    {palette::kRed, StoneMarkShape::Bar},
    {palette::kGreen, StoneMarkShape::Post},
    {palette::kBlue, StoneMarkShape::Plus},
    {palette::kYellow, StoneMarkShape::Cross},
};

void DrawShape(StoneMarkShape shape, int16_t x, int16_t y, int16_t half, uint8_t colour) {
  const auto left = static_cast<int16_t>(x - half), right = static_cast<int16_t>(x + half);
  const auto top = static_cast<int16_t>(y - half), bottom = static_cast<int16_t>(y + half);
  SetDrawColour(colour);
  if (shape == StoneMarkShape::Bar || shape == StoneMarkShape::Plus) DrawLine(left, y, right, y);
  if (shape == StoneMarkShape::Post || shape == StoneMarkShape::Plus) DrawLine(x, top, x, bottom);
  if (shape == StoneMarkShape::Cross) {
    DrawLine(left, top, right, bottom);
    DrawLine(left, bottom, right, top);
  }
}

void DrawColourMark(int16_t x, int16_t y, uint8_t colour, const MarkPlace& place) {
  if (!StoneMarksOn()) return;
  if (const std::optional<StoneMarkShape> shape = StoneMarkShapeOf(colour)) {
    DrawShape(*shape, x, static_cast<int16_t>(y + place.dy), place.half, palette::kBlack);
  }
}

const MarkPlace& PlaceFor(const MarkPlace (&table)[2], BoardSize size) { return table[size.Index()]; }

}  // namespace

std::optional<StoneMarkShape> StoneMarkShapeOf(uint8_t colour) {
  for (const ColourShape& entry : kColourShapes) {
    if (entry.colour == colour) return entry.shape;
  }
  return std::nullopt;
}

ScreenPoint StoneMarkCentre(Orientation orientation, bool back, int16_t x, int16_t y, BoardSize size) {
  const bool up = orientation == Orientation::Up;
  const MarkPlace& place = PlaceFor(back ? (up ? kUpBackMark : kDownBackMark) : (up ? kUpStoneMark : kDownStoneMark), size);
  return {x, static_cast<int16_t>(y + place.dy)};
}

int16_t StoneMarkHalf(bool back, BoardSize size) {
  return PlaceFor(back ? kUpBackMark : kUpStoneMark, size).half;
}

void ShowStoneMark(Orientation orientation, bool back, int16_t x, int16_t y, uint8_t colour, BoardSize size) {
  const std::optional<StoneMarkShape> shape = StoneMarkShapeOf(colour);
  if (!shape) return;
  const ScreenPoint centre = StoneMarkCentre(orientation, back, x, y, size);
  DrawShape(*shape, centre.x, centre.y, StoneMarkHalf(back, size), StoneMarksOn() ? palette::kBlack : colour);
}

void DrawUpOutline(int16_t x, int16_t y, uint16_t colour, BoardSize size) {
  DrawOutlineLines(x, y, colour, size, kUpOutlinePass);
}

void DrawDownOutline(int16_t x, int16_t y, uint16_t colour, BoardSize size) {
  DrawOutlineLines(x, y, colour, size, kDownOutlinePass);
}

void DrawGrid(uint8_t colour, BoardSize size) {
  const BoardGeometry& board = GeometryOf(size);
  const int halfStep = board.halfWidth;
  const int step = 2 * halfStep;
  int x = board.leftCorner.x;
  int rowEnd = board.rightCorner.x;
  int y = board.leftCorner.y;
  // Row by row from the bottom: the row's first Up outline, then Up and the Down before it
  // up to the row's last Up; each row starts half a step further right and ends half a step
  // further left, until only the top CornerStone is left.
  do {
    const int rowStart = x;
    DrawUpOutline(static_cast<int16_t>(x), static_cast<int16_t>(y), colour, size);
    do {
      x += step;
      DrawUpOutline(static_cast<int16_t>(x), static_cast<int16_t>(y), colour, size);
      DrawDownOutline(static_cast<int16_t>(x - halfStep), static_cast<int16_t>(y), colour, size);
    } while (x != rowEnd);
    x = rowStart + halfStep;
    rowEnd -= halfStep;
    y -= board.rowHeight;
  } while (rowEnd != x);
  DrawUpOutline(static_cast<int16_t>(x), static_cast<int16_t>(y), colour, size);
}

void DrawUpStone(int16_t x, int16_t y, uint8_t colour, BoardSize size) {
  DrawFilled(x, y, colour, SizeFor(kUpStone, size), kUpStonePass);
}

void DrawDownStone(int16_t x, int16_t y, uint8_t colour, BoardSize size) {
  DrawFilled(x, y, colour, SizeFor(kDownStone, size), kDownStonePass);
}

void DrawUpMark(int16_t x, int16_t y, uint8_t colour, BoardSize size) {
  DrawFilled(x, y, colour, SizeFor(kUpMark, size), kUpMarkPass);
}

void DrawDownMark(int16_t x, int16_t y, uint8_t colour, BoardSize size) {
  DrawFilled(x, y, colour, SizeFor(kDownMark, size), kDownMarkPass);
}

void DrawOutline(Orientation orientation, int16_t x, int16_t y, uint16_t colour, BoardSize size) {
  (orientation == Orientation::Up ? DrawUpOutline : DrawDownOutline)(x, y, colour, size);
}

void DrawStone(Orientation orientation, int16_t x, int16_t y, uint8_t colour, BoardSize size) {
  const bool up = orientation == Orientation::Up;
  (up ? DrawUpStone : DrawDownStone)(x, y, colour, size);
  DrawColourMark(x, y, colour, PlaceFor(up ? kUpStoneMark : kDownStoneMark, size));
}

void DrawMark(Orientation orientation, int16_t x, int16_t y, uint8_t colour, BoardSize size) {
  const bool up = orientation == Orientation::Up;
  (up ? DrawUpMark : DrawDownMark)(x, y, colour, size);
  DrawColourMark(x, y, colour, PlaceFor(up ? kUpBackMark : kDownBackMark, size));
}
