// Composing the frame the window shows: text cells in the font, the cursor, the graphics palette.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/machine/compose.h"
#include "platform/machine/text_font.h"

namespace {

class ComposeTest : public ::testing::Test {
 protected:
  uint32_t At(int x, int y) const { return frame[FrameIndex(x, y)]; }
  void Compose(bool cursorVisible) { ComposeFrame(screen, cursorVisible, PixelOrder::Argb, frame.data()); }
  TextCell& Cell(int column, int row) { return screen.Cell(column, row); }

  // Frame rows that show text row `row` (from 1), found row by row.
  std::vector<int> FrameRowsOf(int row) const {
    std::vector<int> rows;
    for (int y = 0; y < kFrameHeight; ++y) {
      if (TextScanlineOfFrameRow(y) / kGlyphHeight == row - 1) rows.push_back(y);
    }
    return rows;
  }

  Screen screen;
  std::vector<uint32_t> frame = std::vector<uint32_t>(kFramePixels, 0x12345678);
};

TEST_F(ComposeTest, ThePaletteIsTheVgaOne) {
  const uint32_t expected[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                                 0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(kVgaPalette[i], expected[i]) << i;
}

TEST_F(ComposeTest, GraphicsPixelsShowTheirPaletteColours) {
  screen.mode = DisplayMode::Graphics;
  for (uint8_t colour = 0; colour < 16; ++colour) screen.Pixel(colour * 39, colour * 29) = colour;
  screen.pixels.back() = 12;
  Compose(true);
  for (uint8_t colour = 0; colour < 16; ++colour) EXPECT_EQ(At(colour * 39, colour * 29), kVgaPalette[colour]);
  EXPECT_EQ(At(kFrameWidth - 1, kFrameHeight - 1), kVgaPalette[12]);
  int black = 0;
  for (uint32_t pixel : frame) black += pixel == kVgaPalette[0];
  EXPECT_EQ(black, kFramePixels - 16);  // no cursor on the graphics screen
}

// A browser canvas takes the bytes R, G, B, A in memory: the same frame, pixel for pixel.
TEST_F(ComposeTest, RgbaBytesHoldTheSameColoursInCanvasOrder) {
  Cell(1, 1) = TextCell{'A', 14, 1};
  screen.cursorRow = 25;
  for (DisplayMode mode : {DisplayMode::Text, DisplayMode::Graphics}) {
    screen.mode = mode;
    for (uint8_t colour = 0; colour < 16; ++colour) screen.Pixel(colour * 37, colour * 31) = colour;
    Compose(true);
    std::vector<uint32_t> canvas(kFramePixels);
    ComposeFrame(screen, true, PixelOrder::RgbaBytes, canvas.data());
    for (size_t i = 0; i < canvas.size(); ++i) {
      uint8_t bytes[4];
      std::memcpy(bytes, &canvas[i], sizeof bytes);
      const uint32_t argb = frame[i];
      const uint8_t expected[4] = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
      ASSERT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0) << "pixel " << i;
    }
    // And the cursor's row alone, as a change there redraws it.
    const FrameRect rows = FrameRectOfCells(0, 24, kTextColumns, 25);
    std::vector<uint32_t> row(kFramePixels, 0);
    ComposeFrameRect(screen, true, rows, PixelOrder::RgbaBytes, row.data());
    EXPECT_TRUE(std::equal(row.begin() + rows.y * kFrameWidth, row.begin() + (rows.y + rows.height) * kFrameWidth,
                           canvas.begin() + rows.y * kFrameWidth));
  }
  EXPECT_EQ(PaletteWord(14, PixelOrder::Argb), kVgaPalette[14]);
}

TEST_F(ComposeTest, FrameRowsShowTheNearestScanline) {
  EXPECT_EQ(TextScanlineOfFrameRow(0), 0);
  EXPECT_EQ(TextScanlineOfFrameRow(kFrameHeight - 1), kTextScanlines - 1);
  std::vector<int> shown(kTextScanlines, 0);
  for (int y = 0; y < kFrameHeight; ++y) {
    const int scanline = TextScanlineOfFrameRow(y);
    ASSERT_GE(scanline, 0);
    ASSERT_LT(scanline, kTextScanlines);
    if (y > 0) {
      EXPECT_LE(scanline - TextScanlineOfFrameRow(y - 1), 1);
    }
    ++shown[static_cast<size_t>(scanline)];
  }
  for (size_t s = 0; s < shown.size(); ++s) EXPECT_TRUE(shown[s] == 1 || shown[s] == 2) << s;
}

TEST_F(ComposeTest, ACellShowsItsGlyphInItsColours) {
  Cell(3, 2) = TextCell{'A', 14, 1};
  Cell(4, 2) = TextCell{219, 4, 0};
  screen.cursorColumn = 70;
  screen.cursorRow = 20;
  Compose(false);
  const int left = 2 * kGlyphWidth;
  for (int y : FrameRowsOf(2)) {
    const int line = TextScanlineOfFrameRow(y) % kGlyphHeight;
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool ink = kTextFont['A'][line] & (0x80 >> x);
      EXPECT_EQ(At(left + x, y), kVgaPalette[ink ? 14 : 1]) << x << "," << y;
      EXPECT_EQ(At(left + kGlyphWidth + x, y), kVgaPalette[4]);  // the full block in red
      EXPECT_EQ(At(left - 1, y), kVgaPalette[0]);                  // a blank cell, grey on black
    }
  }
}

TEST_F(ComposeTest, TheCursorUnderlinesItsCellInItsTextColour) {
  constexpr int kColumn = 77, kRow = 16;
  Cell(kColumn, kRow) = TextCell{' ', 15, 1};
  screen.cursorColumn = kColumn;
  screen.cursorRow = kRow;
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible);
    Compose(visible);
    int underlined = 0;
    for (int y : FrameRowsOf(kRow)) {
      const bool underline = TextScanlineOfFrameRow(y) % kGlyphHeight >= kCursorFirstScanline;
      for (int x = (kColumn - 1) * kGlyphWidth; x < kColumn * kGlyphWidth; ++x) {
        EXPECT_EQ(At(x, y), kVgaPalette[visible && underline ? 15 : 1]);
      }
      underlined += underline;
      EXPECT_EQ(At(kColumn * kGlyphWidth, y), kVgaPalette[0]);  // the next cell has none
    }
    EXPECT_GE(underlined, 2);
  }
  // The graphics screen has no cursor.
  screen.mode = DisplayMode::Graphics;
  Compose(true);
  EXPECT_EQ(At((kColumn - 1) * kGlyphWidth, FrameRowsOf(kRow).back()), kVgaPalette[0]);
}

TEST_F(ComposeTest, CellsAndTheCursorLieInTheirFrameRectangles) {
  for (int row : {1, 13, 25}) {
    const FrameRect cells = FrameRectOfCells(2, row - 1, 5, row);
    const std::vector<int> expected = FrameRowsOf(row);
    EXPECT_EQ(cells, (FrameRect{2 * kGlyphWidth, expected.front(), 3 * kGlyphWidth,
                                expected.back() + 1 - expected.front()}))
        << row;
    // The cursor's rectangle: the frame rows of its underline, and only those.
    const FrameRect cursor = FrameRectOfCursor(3, row);
    EXPECT_EQ(cursor.x, 2 * kGlyphWidth);
    EXPECT_EQ(cursor.width, kGlyphWidth);
    for (int y : expected) {
      const bool underline = TextScanlineOfFrameRow(y) % kGlyphHeight >= kCursorFirstScanline;
      EXPECT_EQ(y >= cursor.y && y < cursor.y + cursor.height, underline) << row << ", frame row " << y;
    }
  }
  EXPECT_EQ(FrameRectOfCells(0, 0, kTextColumns, kTextRows), kWholeFrame);
}

TEST_F(ComposeTest, ARectangleComposedAloneIsWhatTheWholeFrameShowsThere) {
  for (int column = 1; column <= kTextColumns; ++column) Cell(column, 25) = TextCell{uint8_t('a' + column % 26), 2, 1};
  screen.cursorColumn = 10;
  screen.cursorRow = 25;
  for (size_t i = 0; i < screen.pixels.size(); i += 7) screen.pixels[i] = static_cast<uint8_t>(i % 16);
  const FrameRect rects[] = {
      kWholeFrame, FrameRectOfCells(0, 24, kTextColumns, 25), FrameRectOfCursor(10, 25),
      {3, 457, 29, 11},  // across cells, not on their edges
      {639, 0, 1, 480},  {0, 479, 640, 1},
  };
  for (DisplayMode mode : {DisplayMode::Text, DisplayMode::Graphics}) {
    screen.mode = mode;
    std::vector<uint32_t> whole(kFramePixels);
    ComposeFrame(screen, true, PixelOrder::Argb, whole.data());
    for (const FrameRect& rect : rects) {
      SCOPED_TRACE(testing::Message() << (mode == DisplayMode::Text ? "text " : "graphics ") << rect.x << ","
                                      << rect.y << " " << rect.width << "x" << rect.height);
      std::vector<uint32_t> alone(kFramePixels, 0x12345678);
      ComposeFrameRect(screen, true, rect, PixelOrder::Argb, alone.data());
      for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
          const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
          ASSERT_EQ(alone[FrameIndex(x, y)], inside ? whole[FrameIndex(x, y)] : 0x12345678u) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
