// The menu screen, the menu keys, start-up and exit on the headless machine.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/menu.h"
#include "tests/support/headless_fixture.h"
#include "platform/platform.h"

namespace {

// One run of cells of the expected menu screen; a missing foreground means any.
struct CellRun {
  int row;
  int column;
  int background;
  std::optional<int> foreground;
  std::string text;
};

const std::string kTop = "\xC9" + std::string(19, '\xCD') + "\xBB";
const std::string kBottom = "\xC8" + std::string(19, '\xCD') + "\xBC";
std::string Framed(const std::string& inner) { return "\xBA" + inner + "\xBA"; }

const std::vector<CellRun> kMenuScreen = {
    {4, 59, 7, std::nullopt, std::string(21, ' ')},
    {5, 59, 7, 4, "    "},
    {5, 63, 7, 4, "PEL"},
    {5, 66, 7, 2, "LA"},
    {5, 68, 7, 14, "RU"},
    {5, 70, 7, 1, "NE "},
    {5, 73, 7, 0, "1.0    "},
    {6, 59, 7, std::nullopt, std::string(21, ' ')},
    {8, 59, 1, 15, kTop},
    {9, 59, 1, 15, Framed(std::string(19, ' '))},
    {10, 59, 1, 15, Framed(" info           f1 ")},
    {11, 59, 1, 15, Framed(" minipellarune  f2 ")},
    {12, 59, 1, 15, Framed(" maxipellarune  f3 ")},
    {13, 59, 1, 15, Framed(" doublesided    f4 ")},
    {14, 59, 1, 15, Framed(" maxidouble     f5 ")},
    {15, 59, 1, 15, Framed(" quit           f8 ")},
    {16, 59, 1, 15, Framed(std::string(19, ' '))},
    {17, 59, 1, 15, kBottom},
};

class MenuTest : public HeadlessTest {
 protected:
  // Runs the whole program on the typed keys; the script ends it if F8 never comes.
  int Run() { return RunPellarune(game); }

  // Checks every cell of the screen against the runs; all other cells blank on black.
  void ExpectScreen(const std::vector<CellRun>& runs) {
    std::set<std::pair<int, int>> covered;  // (column, row)
    for (const auto& run : runs) {
      for (size_t i = 0; i < run.text.size(); ++i) {
        const int column = run.column + static_cast<int>(i);
        const TextCell& cell = machine.screen().Cell(column, run.row);
        SCOPED_TRACE("cell (" + std::to_string(column) + ", " + std::to_string(run.row) + ")");
        EXPECT_EQ(cell.code, static_cast<uint8_t>(run.text[i]));
        EXPECT_EQ(cell.background, run.background);
        if (run.foreground) {
          EXPECT_EQ(cell.foreground, *run.foreground);
        }
        covered.insert({column, run.row});
      }
    }
    for (int row = 1; row <= kTextRows; ++row) {
      for (int column = 1; column <= kTextColumns; ++column) {
        if (covered.count({column, row})) continue;
        const TextCell& cell = machine.screen().Cell(column, row);
        ASSERT_EQ(cell.code, ' ') << "(" << column << ", " << row << ")";
        ASSERT_EQ(cell.background, 0) << "(" << column << ", " << row << ")";
      }
    }
  }

  void ExpectCursorAt(int column, int row) {
    EXPECT_EQ(machine.screen().cursorColumn, column);
    EXPECT_EQ(machine.screen().cursorRow, row);
  }
};

TEST_F(MenuTest, StartUpShowsTheMenuInTextModeWithTheCursorUnderF8) {
  game.DoubleSidedFlag = true;
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(machine.keysExhausted);
  EXPECT_EQ(machine.screen().mode, DisplayMode::Text);
  EXPECT_FALSE(game.DoubleSidedFlag);
  ExpectScreen(kMenuScreen);
  ExpectCursorAt(77, 16);
  EXPECT_EQ(machine.screen().textForeground, 15);
  EXPECT_EQ(machine.screen().textBackground, 1);
}

TEST_F(MenuTest, KeysWithoutAnActionLeaveTheMenuAsItIs) {
  // F6, F7, F9, F10, the arrows, Esc, Return, and a leading 0 alone.
  for (uint8_t scan : std::initializer_list<uint8_t>{64, 65, 67, 68, 72, 75, 77, 80}) machine.TypeExtended(scan);
  machine.TypeCharacters("\x1b\rab1");
  machine.TypeKey(0);
  const size_t typed = machine.keysWaiting();
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(machine.keysExhausted);
  ExpectScreen(kMenuScreen);
  ExpectCursorAt(77, 16);
  EXPECT_TRUE(machine.tones().empty());
  // Every byte was read, the 0 of each extended key on its own.
  EXPECT_EQ(typed, 8u * 2 + 6);
  EXPECT_EQ(machine.keysRead(), typed);
}

TEST_F(MenuTest, F8AndCapitalBQuitLeavingABlankBlackScreen) {
  for (const bool useCharacter : {false, true}) {
    SCOPED_TRACE(useCharacter ? "B" : "F8");
    HeadlessBackend fresh;
    InstalledMachine installedFresh(fresh);
    if (useCharacter) {
      fresh.TypeCharacters("B");
    } else {
      fresh.TypeExtended(66);
    }
    fresh.TypeCharacters("never read");
    EXPECT_EQ(RunPellarune(game), 0);
    EXPECT_FALSE(fresh.keysExhausted);
    EXPECT_EQ(fresh.keysWaiting(), 10u);
    const Screen& screen = fresh.screen();
    for (const TextCell& cell : screen.cells) {
      ASSERT_EQ(cell, (TextCell{' ', 15, 0}));
    }
    EXPECT_EQ(screen.cursorColumn, 1);
    EXPECT_EQ(screen.cursorRow, 1);
    EXPECT_EQ(screen.textForeground, 15);
    EXPECT_EQ(screen.textBackground, 0);
  }
}

TEST_F(MenuTest, F8RightAfterTheHelpScreenQuits) {
  machine.TypeExtended(59);
  machine.TypeExtended(66);
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(machine.keysExhausted);
  EXPECT_EQ(machine.screen().Cell(1, 1), (TextCell{' ', 15, 0}));
}

// What start-up leaves on the text screen just before the menu clears it.
struct RegistrationCase {
  bool failDisplay;
  bool failFont;
  std::string message;
};

TEST_F(MenuTest, FailedRegistrationsWriteTheirMessagesAndStartUpGoesOn) {
  const RegistrationCase cases[] = {
      {true, false, "EGA/VGA-Fehler"},
      {false, true, "Triplex-Fehler"},
      {true, true, "EGA/VGA-FehlerTriplex-Fehler"},
      {false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    HeadlessBackend fresh;
    InstalledMachine installedFresh(fresh);
    fresh.failDisplay = c.failDisplay;
    fresh.failFont = c.failFont;
    // The menu clears the messages at once: look at the text screen as OpenGraphics finds it.
    std::string firstRow;
    bool seen = false;
    testing::internal::CaptureStderr();
    fresh.onOpenGraphics = [&] {
      seen = true;
      for (int column = 1; column <= static_cast<int>(c.message.size()) + 1; ++column) {
        firstRow += static_cast<char>(fresh.screen().Cell(column, 1).code);
      }
      EXPECT_EQ(fresh.screen().Cell(1, 1).foreground, 7);
    };
    EXPECT_EQ(RunPellarune(game), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(seen);
    EXPECT_EQ(firstRow, c.message + " ");
    EXPECT_EQ(errors.find("EGA/VGA-Fehler") != std::string::npos, c.failDisplay);
    EXPECT_EQ(errors.find("Triplex-Fehler") != std::string::npos, c.failFont);
    EXPECT_TRUE(fresh.keysExhausted);  // the menu came up and waited for keys
  }
}

TEST_F(MenuTest, WithoutAGraphicsScreenTheMenuWorksAndAGameEndsTheProgramWithCode1) {
  machine.failOpenGraphics = true;
  machine.TypeExtended(59);  // help still works
  machine.TypeExtended(60);  // a game cannot start
  machine.TypeCharacters("never read");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(), 1);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "pellarune: no graphics screen\n");
  EXPECT_EQ(machine.screen().mode, DisplayMode::Text);
  EXPECT_EQ(TextRow(1, 1, 7), "Grafik-");
  EXPECT_EQ(machine.keysWaiting(), 10u);
}

}  // namespace
