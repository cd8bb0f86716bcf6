// Rendering a Screen into one frame of pixel words: the graphics pixels, or the text cells in the 8 x 16 font.
#include "platform/machine/compose.h"

#include <algorithm>
#include <cstring>

#include "platform/machine/text_font.h"

const std::array<uint32_t, 16> kVgaPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

namespace {

constexpr uint8_t kColourMask = 15;
static_assert(kFrameWidth == kScreenWidth && kFrameHeight == kScreenHeight);
static_assert(kTextColumns * kGlyphWidth == kFrameWidth && kTextRows * kGlyphHeight == kTextScanlines);

// The palette as words whose bytes in memory are R, G, B, A.
std::array<uint32_t, 16> RgbaBytePalette() {
  std::array<uint32_t, 16> palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    const uint32_t argb = kVgaPalette[i];
    const uint8_t bytes[4] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                              static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
    std::memcpy(&palette[i], bytes, sizeof bytes);
  }
  return palette;
}

const std::array<uint32_t, 16>& PaletteIn(PixelOrder order) {
  static const std::array<uint32_t, 16> rgbaBytes = RgbaBytePalette();
  return order == PixelOrder::Argb ? kVgaPalette : rgbaBytes;
}

void ComposeGraphics(const Screen& screen, const std::array<uint32_t, 16>& palette, FrameRect rect, uint32_t* out) {
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const uint8_t* pixel = &screen.Pixel(rect.x, y);
    uint32_t* word = out + y * kFrameWidth + rect.x;
    for (int x = 0; x < rect.width; ++x) word[x] = palette[pixel[x] & kColourMask];
  }
}

void ComposeText(const Screen& screen, bool cursorVisible, const std::array<uint32_t, 16>& palette, FrameRect rect,
                 uint32_t* out) {
  const int cursorColumn = screen.cursorColumn - 1;
  const int cursorRow = screen.cursorRow - 1;
  const int right = rect.x + rect.width;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const int scanline = TextScanlineOfFrameRow(y);
    const int row = scanline / kGlyphHeight;
    const int line = scanline % kGlyphHeight;
    const bool cursorLine = cursorVisible && row == cursorRow && line >= kCursorFirstScanline;
    uint32_t* pixel = out + y * kFrameWidth;
    // Cell by cell, each from the rectangle's left edge or its own to the rectangle's right
    // edge or its own.
    for (int x = rect.x; x < right;) {
      const int column = x / kGlyphWidth;
      const int cellEnd = std::min(right, (column + 1) * kGlyphWidth);
      const TextCell& cell = screen.Cell(column + 1, row + 1);
      const uint32_t ink = palette[cell.foreground & kColourMask];
      const uint32_t paper = palette[cell.background & kColourMask];
      const uint8_t bits = cursorLine && column == cursorColumn ? 0xFF : kTextFont[cell.code][line];
      for (; x < cellEnd; ++x) pixel[x] = (bits & (0x80 >> (x % kGlyphWidth))) ? ink : paper;
    }
  }
}

// The first frame row that shows the text scanline (0 to kTextScanlines), and kFrameHeight
// after the last.
int FirstFrameRowOfScanline(int scanline) {
  static const std::array<int, kTextScanlines + 1> first = [] {
    std::array<int, kTextScanlines + 1> rows{};
    rows.fill(kFrameHeight);
    for (int y = kFrameHeight - 1; y >= 0; --y) rows[static_cast<size_t>(TextScanlineOfFrameRow(y))] = y;
    return rows;
  }();
  return first[static_cast<size_t>(scanline)];
}

// The frame rectangle of the columns from `column` to `endColumn` and the text scanlines from
// `scanline` to `endScanline`.
FrameRect FrameRectOfScanlines(int column, int scanline, int endColumn, int endScanline) {
  const int top = FirstFrameRowOfScanline(scanline);
  return FrameRect{column * kGlyphWidth, top, (endColumn - column) * kGlyphWidth,
                   FirstFrameRowOfScanline(endScanline) - top};
}

}  // namespace

uint32_t PaletteWord(uint8_t colour, PixelOrder order) { return PaletteIn(order)[colour & kColourMask]; }

int TextScanlineOfFrameRow(int y) { return (2 * y + 1) * kTextScanlines / (2 * kFrameHeight); }

FrameRect FrameRectOfCells(int column, int row, int endColumn, int endRow) {
  return FrameRectOfScanlines(column, row * kGlyphHeight, endColumn, endRow * kGlyphHeight);
}

FrameRect FrameRectOfCursor(int column, int row) {
  return FrameRectOfScanlines(column - 1, (row - 1) * kGlyphHeight + kCursorFirstScanline, column, row * kGlyphHeight);
}

void ComposeFrameRect(const Screen& screen, bool cursorVisible, FrameRect rect, PixelOrder order, uint32_t* out) {
  if (screen.mode == DisplayMode::Graphics) {
    ComposeGraphics(screen, PaletteIn(order), rect, out);
  } else {
    ComposeText(screen, cursorVisible, PaletteIn(order), rect, out);
  }
}

void ComposeFrame(const Screen& screen, bool cursorVisible, PixelOrder order, uint32_t* out) {
  ComposeFrameRect(screen, cursorVisible, kWholeFrame, order, out);
}
