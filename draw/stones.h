// The triangle primitives of the board picture: outlines, the outline grid, stones, back marks.
#pragma once

#include <cstdint>

// The outline of one triangle centred at (x, y), drawn with three lines.
void DrawUpOutline(int16_t x, int16_t y, uint16_t colour, uint8_t size);
void DrawDownOutline(int16_t x, int16_t y, uint16_t colour, uint8_t size);

// The outlines of every triangle of the board, the three CornerStones included.
void DrawGrid(uint8_t colour, uint8_t size);

// A filled stone inside the outline of the cell centred at (x, y).
void DrawUpStone(int16_t x, int16_t y, uint8_t colour, uint8_t size);
void DrawDownStone(int16_t x, int16_t y, uint8_t colour, uint8_t size);

// The small filled triangle over a stone centred at (x, y) that shows its back colour.
void DrawUpMark(int16_t x, int16_t y, uint8_t colour, uint8_t size);
void DrawDownMark(int16_t x, int16_t y, uint8_t colour, uint8_t size);
