// The main menu: the program's start-up, its menu screen and key loop, and its exit.
#pragma once

#include <cstdint>

#include "rules/board.h"

// The colours every caller draws the menu box in: white on blue.
constexpr uint8_t kMenuBoxBackground = 1;
constexpr uint8_t kMenuBoxForeground = 15;
// Where the text cursor rests after the menu or the help screen: on the menu box's blank row,
// under the digit of "f8".
constexpr uint8_t kRestColumn = 77;
constexpr uint8_t kRestRow = 16;

// The last key code the menu loop read, 0 to 255.
extern uint16_t MenuKey;

// Clears the text screen and draws the title block and the menu box in the given colours;
// leaves the cursor at (77, 16).
void ShowMenuScreen(uint8_t boxBackground, uint8_t boxForeground);

// The whole program on the installed platform: start-up, menu loop until F8, exit. Returns
// the exit code: 0 after F8 or a closed window, 1 when a game found no graphics screen.
int RunPellarune(GameState& game);
