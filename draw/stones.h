// The triangle primitives of the board picture: outlines, the outline grid, stones, back marks.
#pragma once

#include <cstdint>
#include <optional>

#include "rules/board.h"
#include "rules/geometry.h"

// The outline of one triangle centred at (x, y), drawn with three lines.
void DrawUpOutline(int16_t x, int16_t y, uint16_t colour, BoardSize size);
void DrawDownOutline(int16_t x, int16_t y, uint16_t colour, BoardSize size);

// The outlines of every triangle of the board, the three CornerStones included.
void DrawGrid(uint8_t colour, BoardSize size);

// A filled stone inside the outline of the cell centred at (x, y).
void DrawUpStone(int16_t x, int16_t y, uint8_t colour, BoardSize size);
void DrawDownStone(int16_t x, int16_t y, uint8_t colour, BoardSize size);

// The small filled triangle over a stone centred at (x, y) that shows its back colour.
void DrawUpMark(int16_t x, int16_t y, uint8_t colour, BoardSize size);
void DrawDownMark(int16_t x, int16_t y, uint8_t colour, BoardSize size);

// The stone marks for colour-blind players (StoneMarksOn): the black shape drawn over every
// stone and every back of a colour, the same on every host. None for a colour of no stone.
enum class StoneMarkShape { Bar, Post, Plus, Cross };  // red, green, blue, yellow
std::optional<StoneMarkShape> StoneMarkShapeOf(uint8_t colour);
// Where the shape of a cell's stone (or its back) lies, and its half size.
ScreenPoint StoneMarkCentre(Orientation orientation, bool back, int16_t x, int16_t y, BoardSize size);
int16_t StoneMarkHalf(bool back, BoardSize size);
// Draws the shape of the stone (or back) of `colour` in black where the marks are on, else in
// its colour: it goes, and the stone is as it was drawn.
void ShowStoneMark(Orientation orientation, bool back, int16_t x, int16_t y, uint8_t colour, BoardSize size);

// The outline, stone or mark of a cell of either orientation: the Up or the Down primitive; the
// stone and the mark with their colour's shape where the stone marks are on.
void DrawOutline(Orientation orientation, int16_t x, int16_t y, uint16_t colour, BoardSize size);
void DrawStone(Orientation orientation, int16_t x, int16_t y, uint8_t colour, BoardSize size);
void DrawMark(Orientation orientation, int16_t x, int16_t y, uint8_t colour, BoardSize size);
