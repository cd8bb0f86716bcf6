// The one move of the game: a stone tips over the side it shares with the Gap.
#include "game/tip.h"

#include "draw/stones.h"
#include "rules/geometry.h"

namespace {

bool IsStoneColour(StoneColour colour) { return colour >= kRed && colour <= kGreen; }

void DrawStone(uint8_t orientation, int16_t x, int16_t y, uint8_t colour, uint8_t size) {
  if (orientation == kUp) {
    DrawUpStone(x, y, colour, size);
  } else {
    DrawDownStone(x, y, colour, size);
  }
}

void DrawMark(uint8_t orientation, int16_t x, int16_t y, uint8_t colour, uint8_t size) {
  if (orientation == kUp) {
    DrawUpMark(x, y, colour, size);
  } else {
    DrawDownMark(x, y, colour, size);
  }
}

}  // namespace

void TipStone(GameState& game, CellPosition& gap, const CellPosition& cursor, uint8_t size) {
  const uint8_t cursorShape = game.CursorOrientation;
  // Edge neighbours always differ in orientation, so the stone changes its shape as it tips.
  const uint8_t gapShape = cursorShape == kUp ? kDown : kUp;
  StoneColour& cursorFront = game.FrontBoard.at(cursor.column, cursor.row);
  StoneColour& gapFront = game.FrontBoard.at(gap.column, gap.row);
  const StoneColour front = cursorFront;

  if (game.DoubleSidedFlag == 0) {
    if (!IsStoneColour(front)) return;
    DrawStone(gapShape, gap.x, gap.y, ScreenColourOf(front), size);
    DrawStone(cursorShape, cursor.x, cursor.y, kBlack, size);
    gapFront = front;
    cursorFront = kGapColour;
  } else {
    // The stone turns over: its back comes to the front, its front goes to the back mark.
    StoneColour& cursorBack = game.BackBoard.at(cursor.column, cursor.row);
    StoneColour& gapBack = game.BackBoard.at(gap.column, gap.row);
    const StoneColour back = cursorBack;
    if (!IsStoneColour(back)) return;
    DrawStone(gapShape, gap.x, gap.y, ScreenColourOf(back), size);
    DrawStone(cursorShape, cursor.x, cursor.y, kBlack, size);
    if (IsStoneColour(front)) DrawMark(gapShape, gap.x, gap.y, ScreenColourOf(front), size);
    gapFront = back;
    gapBack = front;
    cursorFront = kGapColour;
    cursorBack = kGapColour;
  }
  gap = cursor;
}
