// The four games from the menu, start to finish, on the headless machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/menu.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/installed_platform.h"

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kReturn = 13;

struct MenuGame {
  uint8_t scanCode;
  const char* name;
  uint8_t size;
  bool doubleSided;
};
const MenuGame kGames[] = {
    {60, "F2 Mini", 1, false},
    {61, "F3 Maxi", 2, false},
    {62, "F4 Mini DoubleSided", 1, true},
    {63, "F5 Maxi DoubleSided", 2, true},
};

// Paints the three CornerRegions in their corner colours: a won board, wherever the Gap is
// in the centre.
void PaintCornerRegions(GameState& game, uint8_t size) {
  const int n = size == 1 ? 10 : 14;
  const int h = n / 2;
  for (int column = 1; column <= 2 * h - 2; ++column) game.FrontBoard.at(column, 1) = game.LeftCornerColour;
  for (int column = 2 * h; column <= 2 * n - 3; ++column) game.FrontBoard.at(column, 1) = game.RightCornerColour;
  for (int row = 2; row <= h; ++row) {
    for (int column = 1; column <= 2 * (h - row) + 1; ++column) game.FrontBoard.at(column, row) = game.LeftCornerColour;
    for (int column = 2 * h + 1; column <= 2 * (n - row) + 1; ++column) game.FrontBoard.at(column, row) = game.RightCornerColour;
  }
  for (int row = h + 1; row <= n - 1; ++row) {
    for (int column = 1; column <= 2 * (n - row) + 1; ++column) game.FrontBoard.at(column, row) = game.TopCornerColour;
  }
}

class GameRunTest : public HeadlessTest {
 protected:
  // Records the state of the machine at the 100 ms pause before the menu returns.
  void WatchThePause() {
    machine.onWait = [this](uint16_t ms) {
      if (ms != 100) return;
      ++pauses;
      pauseMode = machine.screen().mode;
      pauseLit = LitPixels();
      pauseText = TextRow(11, 59, 79);
    };
  }
  int pauses = 0;
  DisplayMode pauseMode = DisplayMode::Graphics;
  int pauseLit = -1;
  std::string pauseText;
};

TEST_F(GameRunTest, EscAtTheFirstKeyWipesReturnsToTextModeAndRedrawsTheMenuAfter100Ms) {
  for (const MenuGame& g : kGames) {
    SCOPED_TRACE(g.name);
    HeadlessBackend fresh;
    InstalledPlatform installedFresh(fresh);
    machine.onWait = nullptr;
    fresh.TypeExtended(g.scanCode);
    fresh.TypeKey(kEsc);
    int pausesSeen = 0;
    bool wipedBeforePause = false, blankTextAtPause = false;
    uint8_t flagDuringPlay = 9;
    fresh.beforeKeyRead = [&](uint64_t read) {
      if (read == 2) flagDuringPlay = game.DoubleSidedFlag;
    };
    fresh.onWait = [&](uint16_t ms) {
      if (ms != 100) return;
      ++pausesSeen;
      int lit = 0;
      for (uint8_t p : fresh.screen().pixels) lit += p != 0;
      wipedBeforePause = lit == 0 && fresh.screen().mode == DisplayMode::Text;
      blankTextAtPause = fresh.screen().Cell(61, 11).code == ' ';
    };
    EXPECT_EQ(RunPellarune(game), 0);
    EXPECT_TRUE(fresh.keysExhausted);  // back in the menu, waiting for keys
    EXPECT_EQ(pausesSeen, 1);
    EXPECT_TRUE(wipedBeforePause);
    EXPECT_TRUE(blankTextAtPause);
    EXPECT_EQ(flagDuringPlay, g.doubleSided ? 1 : 0);
    EXPECT_EQ(game.DoubleSidedFlag, 0);
    EXPECT_EQ(fresh.screen().mode, DisplayMode::Text);
    std::string entry;
    for (int column = 61; column <= 73; ++column) entry += static_cast<char>(fresh.screen().Cell(column, 11).code);
    EXPECT_EQ(entry, "minipellarune");
    EXPECT_EQ(fresh.screen().cursorColumn, 77);
    EXPECT_EQ(fresh.screen().cursorRow, 16);
    EXPECT_TRUE(fresh.tones().empty());
    EXPECT_EQ(game.CursorColumn, g.size == 1 ? 7 : 10);
    EXPECT_EQ(game.CursorRow, g.size == 1 ? 4 : 5);
  }
}

TEST_F(GameRunTest, AWonGamePlaysTheMelodyAndReturnsOnlyAfterTwoReturns) {
  for (const MenuGame& g : kGames) {
    SCOPED_TRACE(g.name);
    HeadlessBackend fresh;
    InstalledPlatform installedFresh(fresh);
    fresh.TypeExtended(g.scanCode);
    fresh.TypeCharacters("x");  // the first key of play finds the board won
    fresh.TypeCharacters("ab\r");  // typed during the melody: the first line
    fresh.TypeKey(kReturn);
    fresh.TypeExtended(66);  // F8, back in the menu
    std::vector<uint8_t> modesAtReads;
    fresh.beforeKeyRead = [&](uint64_t read) {
      if (read == 2) PaintCornerRegions(game, g.size);
      modesAtReads.push_back(fresh.screen().mode == DisplayMode::Graphics);
    };
    EXPECT_EQ(RunPellarune(game), 0);
    EXPECT_FALSE(fresh.keysExhausted);
    const std::vector<ToneRecord> melody = {
        {880, 0, 200}, {1320, 200, 300}, {1520, 500, 300}, {1320, 800, 400}, {880, 1200, 1000}};
    EXPECT_EQ(fresh.tones(), melody);
    // The Returns are read in graphics mode; F8 in the menu, after the 100 ms pause.
    const std::vector<uint8_t> expectedModes = {0, 0, 1, 1, 1, 1, 1, 0, 0};
    EXPECT_EQ(modesAtReads, expectedModes);
    EXPECT_EQ(fresh.nowMs(), 2200u + 100u);
  }
}

TEST_F(GameRunTest, ASingleSidedGameAfterADoubleSidedOneDoesNotTurnStonesOver) {
  machine.TypeExtended(62);
  machine.TypeKey(kEsc);
  machine.TypeExtended(60);
  // Mini start: Gap on the Up cell (7, 4); Right selects (8, 4), Return tips it.
  machine.TypeExtended(77);
  machine.TypeKey(kReturn);
  machine.TypeKey(kEsc);
  StoneColour front = 0;
  machine.beforeKeyRead = [&](uint64_t read) {
    if (read == 5) front = game.FrontBoard.at(8, 4);
    if (read == 8) {
      EXPECT_EQ(game.FrontBoard.at(7, 4), front);
      EXPECT_EQ(game.FrontBoard.at(8, 4), 0);
      EXPECT_EQ(game.DoubleSidedFlag, 0);
    }
  };
  EXPECT_EQ(RunPellarune(game), 0);
  EXPECT_NE(front, 0);
}

}  // namespace
