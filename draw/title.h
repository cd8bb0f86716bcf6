// The game screen's title, the filled rectangle it stands on, and the wipe at a game's end.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Horizontal lines from y1 down to y2, each from x1 to x2; the line at y1 is always drawn.
void FillRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
// The game's name in four coloured pieces on a light red bar, top left on the game screen.
void DrawTitle();
// Where the title lies: its bar, which the name is written on.
ScreenBox TitleBox();
// Blackens the whole graphics screen, line by line from the top.
void WipeScreen();
