// The title bar with the game's name in the four stone colours, and the end-of-game wipe.
#include "draw/title.h"

#include <string_view>

#include "platform/pc/palette.h"
#include "platform/platform.h"

namespace {

struct TitleBar {
  int16_t left, top, right, bottom;
  int16_t colour;
};
constexpr TitleBar kTitleBar{27, 50, 134, 75, palette::kLightRed};

struct TitlePiece {
  std::string_view text;
  uint16_t colour;
  int16_t x, y;
};
// The name in the stone colours red, green, yellow and blue, written over the bar in order.
constexpr TitlePiece kTitlePieces[] = {
    {"PEL", palette::kRed, 30, 50},
    {"LA", palette::kGreen, 62, 50},
    {"RU", palette::kYellow, 87, 50},
    {"NE", palette::kBlue, 111, 50},
};
constexpr uint16_t kTitleTextSize = 2;

}  // namespace

void FillRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  SetDrawColour(static_cast<uint16_t>(colour));
  int y = y1;
  // The test follows the line, so y2 < y1 still draws the line at y1.
  do {
    DrawLine(x1, static_cast<int16_t>(y), x2, static_cast<int16_t>(y));
    ++y;
  } while (y <= y2);
}

void DrawTitle() {
  FillRectangle(kTitleBar.left, kTitleBar.top, kTitleBar.right, kTitleBar.bottom,
                kTitleBar.colour);
  SelectTextStyle(kTriplexFont, kHorizontal, kTitleTextSize);
  for (const TitlePiece& piece : kTitlePieces) {
    SetDrawColour(piece.colour);
    DrawText(piece.x, piece.y, piece.text);
  }
}

ScreenBox TitleBox() { return {kTitleBar.left, kTitleBar.top, kTitleBar.right, kTitleBar.bottom}; }

void WipeScreen() {
  // One beyond the last column and row: the line drawing clips what falls outside.
  FillRectangle(0, 0, kScreenWidth, kScreenHeight, palette::kBlack);
}
