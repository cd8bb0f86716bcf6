// The game's icon, drawn with its own stone drawing on the headless machine: a small triangle
// board of Maxi stones (three corner stones, stones in all four colours, the gap under the
// white cursor), transparent around the board, scaled to the icon's size with nearest-pixel
// scaling.
#include "tools/icons.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "draw/stones.h"
#include "rules/board.h"
#include "rules/geometry.h"
#include "platform/machine/compose.h"
#include "platform/pc/palette.h"
#include "platform/hosts/headless/headless.h"
#include "platform/platform.h"

namespace {

// The board of an icon: the triangles along its side, by the icon's size. Below 48 pixels three
// a side would leave stones of a pixel or two, so the small icons show two a side.
struct BoardOfIcon {
  int fromPixels;
  int sides;
};
constexpr BoardOfIcon kBoardsOfIcons[] = {{48, 3}, {1, 2}};

int SidesOfIcon(int pixels) {
  for (const BoardOfIcon& board : kBoardsOfIcons) {
    if (pixels >= board.fromPixels) return board.sides;
  }
  return kBoardsOfIcons[std::size(kBoardsOfIcons) - 1].sides;
}

// Free pixels left at least on each side of the board.
constexpr int kMargin = 1;

// Where the small board lies on the graphics screen: the left end of its base and the base's y.
constexpr int kBoardLeft = 20;
constexpr int kBoardBase = 400;

// The four stone colours in the order the cells take them, after the corners.
constexpr StoneColour kStonePattern[] = {StoneColour::Green, StoneColour::Red, StoneColour::Yellow, StoneColour::Blue};

// A cell of the small board: row 0 is the bottom, `index` counts the row's triangles from the
// left (even: Up, odd: Down).
struct IconCell {
  int row;
  int index;
  int16_t x;
  int16_t y;
  Orientation orientation;
};

std::vector<IconCell> CellsOfBoard(int sides) {
  const BoardGeometry& maxi = GeometryOf(BoardSize::Maxi);
  std::vector<IconCell> cells;
  for (int row = 0; row < sides; ++row) {
    const int triangles = 2 * (sides - row) - 1;
    for (int index = 0; index < triangles; ++index) {
      const int x = kBoardLeft + maxi.halfWidth * (row + index + 1);
      const int y = kBoardBase - maxi.halfHeight - maxi.rowHeight * row;
      cells.push_back({row, index, static_cast<int16_t>(x), static_cast<int16_t>(y),
                       index % 2 == 0 ? Orientation::Up : Orientation::Down});
    }
  }
  return cells;
}

// The colour of each cell: red, blue and yellow in the three corners, the gap in the middle of
// the bottom row (its Down cell nearest the middle), the four colours in turn elsewhere.
StoneColour ColourOfCell(const IconCell& cell, int sides) {
  const int lastIndex = 2 * (sides - cell.row) - 2;
  if (cell.row == 0 && cell.index == 0) return StoneColour::Red;
  if (cell.row == 0 && cell.index == lastIndex) return StoneColour::Blue;
  if (cell.row == sides - 1) return StoneColour::Yellow;
  const int middle = sides - 1;
  if (cell.row == 0 && cell.index == (middle % 2 == 1 ? middle : middle - 1)) return StoneColour::Gap;
  return kStonePattern[static_cast<size_t>(cell.index + 3 * cell.row) % std::size(kStonePattern)];
}

// The icon's cells are the Maxi board's size.
void DrawStone(const IconCell& cell, uint8_t colour) {
  DrawStone(cell.orientation, cell.x, cell.y, colour, BoardSize::Maxi);
}

void DrawOutline(const IconCell& cell, uint8_t colour) {
  DrawOutline(cell.orientation, cell.x, cell.y, colour, BoardSize::Maxi);
}

constexpr size_t kBytesPerPixel = 4;
constexpr uint8_t kOpaque = 0xFF;

// Where the pixel (x, y) of a picture `width` pixels wide begins among its RGBA bytes.
size_t RgbaAt(int x, int y, int width) { return kBytesPerPixel * static_cast<size_t>(y * width + x); }

// The board in RGBA, cropped to its outline; outside the board is transparent.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // R, G, B, A bytes per pixel, row by row
};

Picture DrawBoard(int sides) {
  const std::vector<IconCell> cells = CellsOfBoard(sides);

  // Which pixels belong to the board: on each pixel row, from the first to the last pixel of
  // the cells' outlines drawn in white (the board is a triangle, so nothing lies between
  // that is not the board).
  HeadlessBackend shape;
  {
    const InstalledMachine installed(shape);
    for (const IconCell& cell : cells) DrawOutline(cell, palette::kWhite);
  }
  const Screen& outlines = shape.screen();

  // The board as the game draws it: stones on black, the cursor's white outline on the gap.
  HeadlessBackend machine;
  {
    const InstalledMachine installed(machine);
    for (const IconCell& cell : cells) {
      const StoneColour colour = ColourOfCell(cell, sides);
      if (colour != StoneColour::Gap) DrawStone(cell, ScreenColourOf(colour));
    }
    for (const IconCell& cell : cells) {
      if (ColourOfCell(cell, sides) == StoneColour::Gap) DrawOutline(cell, palette::kWhite);
    }
  }
  const Screen& screen = machine.screen();

  const BoardGeometry& maxi = GeometryOf(BoardSize::Maxi);
  const int left = kBoardLeft;
  const int top = kBoardBase - maxi.rowHeight * sides;
  Picture picture;
  picture.width = 2 * maxi.halfWidth * sides + 1;
  picture.height = maxi.rowHeight * sides + 1;
  picture.rgba.assign(RgbaAt(0, picture.height, picture.width), 0);  // transparent
  for (int y = 0; y < picture.height; ++y) {
    const int screenY = top + y;
    int first = picture.width;
    int last = -1;
    for (int x = 0; x < picture.width; ++x) {
      if (outlines.Pixel(left + x, screenY) != palette::kBlack) {
        first = std::min(first, x);
        last = x;
      }
    }
    for (int x = first; x <= last; ++x) {
      const uint32_t argb = kVgaPalette[screen.Pixel(left + x, screenY)];
      uint8_t* pixel = &picture.rgba[RgbaAt(x, y, picture.width)];
      pixel[0] = static_cast<uint8_t>(argb >> 16);
      pixel[1] = static_cast<uint8_t>(argb >> 8);
      pixel[2] = static_cast<uint8_t>(argb);
      pixel[3] = kOpaque;
    }
  }
  return picture;
}

// The picture scaled by nearest pixel to `room` pixels wide at most, centred on a square of
// `pixels`, transparent or opaque black: a whole multiple where it fits, so that every pixel
// stays a square.
std::vector<uint8_t> FitIcon(const Picture& picture, int pixels, int room, bool opaque) {
  const int whole = room / picture.width;
  const double scale = whole >= 1 ? whole : static_cast<double>(room) / picture.width;
  const int width = static_cast<int>(picture.width * scale);
  const int height = static_cast<int>(picture.height * scale);
  const int left = (pixels - width) / 2;
  const int top = (pixels - height) / 2;
  std::vector<uint8_t> icon(RgbaAt(0, pixels, pixels), 0);
  if (opaque) {
    for (size_t alpha = kBytesPerPixel - 1; alpha < icon.size(); alpha += kBytesPerPixel) icon[alpha] = kOpaque;
  }
  for (int y = 0; y < height; ++y) {
    const int fromY = std::min(picture.height - 1, static_cast<int>(y / scale));
    for (int x = 0; x < width; ++x) {
      const int fromX = std::min(picture.width - 1, static_cast<int>(x / scale));
      const size_t to = RgbaAt(left + x, top + y, pixels);
      const size_t from = RgbaAt(fromX, fromY, picture.width);
      if (picture.rgba[from + kBytesPerPixel - 1] == 0) continue;  // around the board: the square shows
      std::copy_n(&picture.rgba[from], kBytesPerPixel, &icon[to]);
    }
  }
  return icon;
}

}  // namespace

std::optional<int> IconSize(const char* text) {
  char* end = nullptr;
  const long pixels = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || pixels < 1 || pixels > kLargestIcon) return std::nullopt;
  return static_cast<int>(pixels);
}

std::vector<uint8_t> DrawIcon(int pixels) {
  return FitIcon(DrawBoard(SidesOfIcon(pixels)), pixels, pixels - 2 * kMargin, false);
}

std::vector<uint8_t> DrawMaskableIcon(int pixels) {
  // The board's box, 60 % of the side wide and 4/5 as high, has its corners within the circle
  // of 80 % that a launcher's mask always keeps.
  constexpr int kBoardPercent = 60;
  return FitIcon(DrawBoard(SidesOfIcon(pixels)), pixels, pixels * kBoardPercent / 100, true);
}
