// One frame of the display as the monitor shows it: 640 x 480 pixels of either screen, one
// 32-bit word a pixel, in the pixel order the display wants.
//
// The window shows exactly this frame, and tests and screenshots render the same, so what the
// player sees can be checked pixel by pixel without a display.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/machine/screen.h"

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;
// Where the pixel (x, y) of a frame is kept, row by row; the pixel must be on the frame.
constexpr size_t FrameIndex(int x, int y) { return static_cast<size_t>(y * kFrameWidth + x); }
// The text screen has 25 rows of 16 scanlines: 400 lines, which the monitor spreads over the
// frame's 480 rows.
constexpr int kTextScanlines = 400;
// The cursor is an underline: the bottom two scanlines of its cell.
constexpr int kCursorFirstScanline = 14;

// How a pixel's colour lies in its 32-bit word.
enum class PixelOrder {
  Argb,       // the value 0xAARRGGBB (a window's ARGB8888 texture)
  RgbaBytes,  // the bytes R, G, B, A in memory, whatever the machine's byte order (a canvas's ImageData)
};

// The 16 colours of the VGA palette as ARGB8888, opaque.
extern const std::array<uint32_t, 16> kVgaPalette;

// The palette colour `colour` (0-15) as a pixel word in `order`.
uint32_t PaletteWord(uint8_t colour, PixelOrder order);

// The text scanline (0-399) that frame row `y` (0-479) shows: the nearest one, so that every
// six frame rows show five scanlines, the third of them twice.
int TextScanlineOfFrameRow(int y);

// A rectangle of the frame: `width` by `height` pixels from (x, y).
struct FrameRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  int Area() const { return Empty() ? 0 : width * height; }
  bool operator==(const FrameRect&) const = default;
};
constexpr FrameRect kWholeFrame{0, 0, kFrameWidth, kFrameHeight};

// Renders the screen in its current mode into `out` (kFramePixels words in `order`, row by
// row). In text mode the cursor underline is drawn, in its cell's text colour, when
// `cursorVisible`.
void ComposeFrame(const Screen& screen, bool cursorVisible, PixelOrder order, uint32_t* out);
// Renders only the pixels inside `rect` into `out` (the whole frame's words), as ComposeFrame
// renders them: enough where nothing else changed.
void ComposeFrameRect(const Screen& screen, bool cursorVisible, FrameRect rect, PixelOrder order, uint32_t* out);

// The frame rectangle that shows the text cells from (column, row) to (endColumn, endRow),
// counted from 0, the ends excluded.
FrameRect FrameRectOfCells(int column, int row, int endColumn, int endRow);
// The frame rectangle of the cursor's underline in the cell (column, row), counted from 1.
FrameRect FrameRectOfCursor(int column, int row);
