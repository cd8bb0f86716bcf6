// The two screens in memory: the 640 x 480 graphics buffer and the 80 x 25 text cells.
//
// Both backends keep one Screen; the platform operations write it and the backend shows it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/pc/palette.h"
#include "platform/platform.h"

enum class DisplayMode : uint8_t { Text, Graphics };

// One text cell: a code page 437 character, its text colour (0-15) and background (0-7).
struct TextCell {
  uint8_t code = ' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool operator==(const TextCell&) const = default;
};

struct Screen {
  DisplayMode mode = DisplayMode::Text;

  // Graphics screen: one palette index per pixel, row by row from the top left.
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
  uint8_t drawColour = palette::kWhite;
  uint16_t textFont = 1;  // the stroked font (1) or the bitmap one (0), always written horizontally
  uint16_t textSize = 1;  // of the stroked font

  // Text screen: cells row by row; the cursor and colours of the next write, all from 1.
  std::array<TextCell, kTextColumns * kTextRows> cells{};
  uint8_t cursorColumn = 1;
  uint8_t cursorRow = 1;
  uint8_t textForeground = palette::kLightGrey;  // light grey on black, as a PC console starts
  uint8_t textBackground = palette::kBlack;

  // The pixel (x, y) from 0 and the cell (column, row) from 1; both on the screen.
  uint8_t& Pixel(int x, int y) { return pixels[PixelIndex(x, y)]; }
  const uint8_t& Pixel(int x, int y) const { return pixels[PixelIndex(x, y)]; }
  TextCell& Cell(int column, int row) { return cells[CellIndex(column, row)]; }
  const TextCell& Cell(int column, int row) const { return cells[CellIndex(column, row)]; }

 private:
  static size_t PixelIndex(int x, int y) { return static_cast<size_t>(y * kScreenWidth + x); }
  static size_t CellIndex(int column, int row) { return static_cast<size_t>((row - 1) * kTextColumns + (column - 1)); }
};

// What a change touched: on the graphics screen a rectangle of pixels, on the text screen one
// of cells, from (left, top) to (right, bottom), counted from 0, the ends excluded. Empty when
// nothing shown changed (the text cursor moved: the frame pacer follows it by itself).
struct ScreenArea {
  DisplayMode screen = DisplayMode::Text;
  int left = 0, top = 0, right = 0, bottom = 0;

  bool Empty() const { return left >= right || top >= bottom; }
  // The rectangle from (x1, y1) to (x2, y2), both corners included, cut to the graphics screen.
  static ScreenArea OfPixels(int x1, int y1, int x2, int y2);
  // The cells of text row `row` from column `first` to column `last`, all from 1.
  static ScreenArea OfTextRun(int row, int first, int last);
  static ScreenArea AllCells() { return ScreenArea{DisplayMode::Text, 0, 0, kTextColumns, kTextRows}; }
  // Grows to hold `other` too (of the same screen).
  void Add(const ScreenArea& other);
};

// Sets the pixels of the Bresenham line from (x1, y1) to (x2, y2), both end points included,
// dropping those off the screen.
void RasteriseLine(Screen& screen, int x1, int y1, int x2, int y2, uint8_t colour);
