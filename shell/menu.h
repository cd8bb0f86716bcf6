// The main menu: the program's start-up, its menu screen and key loop, and its exit.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/palette.h"
#include "rules/board.h"
#include "shell/session.h"

// The colours every caller draws the menu box in: white on blue.
constexpr uint8_t kMenuBoxBackground = palette::kBlue;
constexpr uint8_t kMenuBoxForeground = palette::kWhite;
// Where the text cursor rests after the menu or the help screen: on the menu box's blank row,
// under the digit of "f8".
constexpr uint8_t kRestColumn = 77;
constexpr uint8_t kRestRow = 16;

// The menu key of the entry whose line holds text cell (column, row) of the menu screen (the
// box's width, bars included); none elsewhere.
std::optional<uint8_t> MenuKeyAt(int column, int row);

// Clears the text screen and draws the title block and the menu box in the given colours;
// leaves the cursor at (77, 16).
void ShowMenuScreen(uint8_t boxBackground, uint8_t boxForeground);

// The whole program on the installed platform: start-up, menu loop until F8, exit, with the
// session's settings and parts. Returns the exit code: 0 after F8 or a closed window, 1 when a
// game found no graphics screen.
int RunPellarune(Session& session);
// The same with a session of its own: nothing kept, no demo, the original's settings.
int RunPellarune(GameState& game);
