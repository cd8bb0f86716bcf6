// The help screen, cell by cell, beside the menu.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "shell/help.h"
#include "shell/menu.h"
#include "tests/support/headless_fixture.h"

namespace {

// The rules as the player reads them (UTF-8 here, code page 437 on the screen).
const std::vector<std::string> kRules = {
    "                    Pellarune                     ",
    "",
    " Ziel: Ordnen Sie die 3-eckigen Steine so, daß    ",
    "       4 gleichfarbige 3-Ecke entstehen. Wohin,   ",
    "       zeigen Ihnen die unverrückbaren Ecken.     ",
    "",
    " Strg: Benutzen Sie die Cursortasten um das       ",
    "       weiße Auswahldreieck zu positionieren.     ",
    "       Mit der Returntaste können Sie dann das    ",
    "       gewählte 3-Eck in die Lücke kippen. Mit    ",
    "       Esc verlassen Sie das Spiel vorzeitig.     ",
    "",
    " Vers: Das Spiel bietet die Möglichkeit mit 4x24  ",
    "       oder aber mit 4x48 Steinen zu spielen.     ",
    "       Double bedeutet, hinter die Steine wird    ",
    "       nochmals eine Anfangssituation als Schat-  ",
    "       ten gesetzt, der beim Wenden nach vorne    ",
    "       kommt.Die Kombination ändert sich je Spiel.",
    "",
    " Ende: Das Spiel endet, wenn die drei äußeren     ",
    "       3-Ecke gesetzt sind, mit einer Melodie.    ",
    "       Bestätigen Sie dann mit 2xReturn.          ",
    "",
};

// The rule on text row `row` (2 to 24, inside the box).
const std::string& RuleOnRow(int row) { return kRules[static_cast<size_t>(row - 2)]; }

// The four German letters of the text in code page 437; blank lines are 50 blanks.
std::string Cp437Line(const std::string& utf8) {
  if (utf8.empty()) return std::string(50, ' ');
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const std::string pair = utf8.substr(i, 2);
    if (pair == "ä") { out += '\x84'; ++i; }
    else if (pair == "ö") { out += '\x94'; ++i; }
    else if (pair == "ü") { out += '\x81'; ++i; }
    else if (pair == "ß") { out += '\xE1'; ++i; }
    else out += utf8[i];
  }
  return out;
}

class HelpTest : public HeadlessTest {};

TEST_F(HelpTest, DrawsEveryCellOfTheGreenBoxAndLeavesTheCursorInTheMenuBox) {
  ShowMenuScreen(1, 15);
  const Screen before = machine.screen();
  ShowHelpScreen();
  const Screen& after = machine.screen();

  const std::string border(50, '\xCD');
  std::vector<std::string> expected = {"\xC9" + border + "\xBB"};
  for (const auto& line : kRules) {
    const std::string cp437 = Cp437Line(line);
    ASSERT_EQ(cp437.size(), 50u) << line;
    expected.push_back("\xBA" + cp437 + "\xBA");
  }
  expected.push_back("\xC8" + border + "\xBC");
  ASSERT_EQ(expected.size(), 25u);

  for (int row = 1; row <= kTextRows; ++row) {
    EXPECT_EQ(TextRow(row, 1, 52), expected[static_cast<size_t>(row - 1)]) << "row " << row;
    for (int column = 1; column <= 52; ++column) {
      ASSERT_EQ(after.Cell(column, row).foreground, 2) << column << ", " << row;
      ASSERT_EQ(after.Cell(column, row).background, 0) << column << ", " << row;
    }
    for (int column = 53; column <= kTextColumns; ++column) {
      ASSERT_EQ(after.Cell(column, row), before.Cell(column, row)) << column << ", " << row;
    }
  }
  EXPECT_EQ(after.cursorColumn, 77);
  EXPECT_EQ(after.cursorRow, 16);
  EXPECT_EQ(after.textForeground, 2);
  EXPECT_EQ(after.textBackground, 0);
}

TEST_F(HelpTest, TheGermanLettersAreTheirCodePage437Codes) {
  ShowHelpScreen();
  EXPECT_EQ(machine.screen().Cell(47, 4).code, 225);  // daß
  EXPECT_EQ(machine.screen().Cell(30, 10).code, 148);  // können
  EXPECT_EQ(machine.screen().Cell(12, 11).code, 132);  // gewählte
  EXPECT_EQ(machine.screen().Cell(32, 6).code, 129);  // unverrückbaren
}

TEST_F(HelpTest, SemicolonAndF1ShowTheHelpBesideTheMenuAsOftenAsAsked) {
  machine.TypeCharacters(";");
  machine.TypeExtended(59);
  Screen afterFirst;
  machine.beforeKeyRead = [&](uint64_t read) {
    if (read == 1) afterFirst = machine.screen();
  };
  EXPECT_EQ(RunPellarune(game), 0);
  EXPECT_EQ(TextRow(2, 22, 30), "Pellarune");
  EXPECT_EQ(TextRow(11, 61, 73), "minipellarune");
  EXPECT_EQ(afterFirst.cells, machine.screen().cells);
}

TEST_F(HelpTest, InEnglishTheSameBoxColoursAndLayoutHoldTheTranslation) {
  ShowMenuScreen(1, 15);
  ShowHelpScreen();
  const Screen german = machine.screen();
  ShowHelpScreen(HelpLanguage::English);
  const Screen& english = machine.screen();

  EXPECT_EQ(TextRow(2, 1, 52), "\xBA" + kRules[0] + "\xBA");
  EXPECT_EQ(TextRow(4, 1, 8), "\xBA Goal: ");
  for (int row = 1; row <= kTextRows; ++row) {
    // The border, the colours, the blank lines and all beside the box as in German.
    for (int column : {1, 52}) EXPECT_EQ(english.Cell(column, row), german.Cell(column, row)) << column << ", " << row;
    for (int column = 2; column <= 51; ++column) {
      const TextCell& cell = english.Cell(column, row);
      ASSERT_EQ(cell.foreground, 2);
      ASSERT_EQ(cell.background, 0);
      if (row == 1 || row == kTextRows) {
        ASSERT_EQ(cell, german.Cell(column, row));
      } else {
        ASSERT_TRUE(cell.code >= ' ' && cell.code < 127) << column << ", " << row;
      }
    }
    for (int column = 53; column <= kTextColumns; ++column) ASSERT_EQ(english.Cell(column, row), german.Cell(column, row));
    const std::string line = TextRow(row, 2, 51);
    const bool blankInGerman = row > 1 && row < kTextRows && RuleOnRow(row).empty();
    EXPECT_EQ(line == std::string(50, ' '), blankInGerman) << "row " << row;
    if (row < 3 || blankInGerman || row == kTextRows) continue;
    // A paragraph's first line: a blank, a four-letter label and a colon; the rest seven blanks.
    const bool first = RuleOnRow(row)[1] != ' ';
    if (first) {
      EXPECT_TRUE(std::isupper(line[1]) && std::islower(line[2]) && std::islower(line[3]) && std::islower(line[4]) &&
                  line.substr(5, 2) == ": ")
          << line;
    } else {
      EXPECT_EQ(line.substr(0, 7), std::string(7, ' ')) << line;
      EXPECT_NE(line[7], ' ') << line;
    }
  }
  EXPECT_EQ(english.cursorColumn, 77);
  EXPECT_EQ(english.cursorRow, 16);
}

TEST_F(HelpTest, TheCommandLineChoosesTheEnglishRules) {
  machine.TypeExtended(59);
  Settings english;
  english.helpLanguage = HelpLanguage::English;
  Session session(game, english);
  RunPellarune(session);
  EXPECT_EQ(TextRow(8, 2, 44), " Keys: Use the cursor keys to position the ");
}

// The locale's variables by their precedence, and the values that mean nothing or the
// untranslated locale.
TEST(HelpLanguageTest, TheLocaleChoosesTheRulesLanguage) {
  constexpr HelpLanguage de = HelpLanguage::German, en = HelpLanguage::English;
  struct Case {
    LocaleVariables variables;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    HelpLanguage expected;
  };
  const Case cases[] = {
      {{"", "", "", ""}, en},                              // nothing set: the C locale
      {{"", "", "", "de_DE.UTF-8"}, de},
      {{"", "", "", "de_AT.UTF-8@euro"}, de},
      {{"", "", "", "de"}, de},
      {{"", "", "", "en_US.UTF-8"}, en},
      {{"", "", "", "fr_FR.UTF-8"}, en},                   // a language we have no rules for
      {{"", "", "de_CH.UTF-8", "en_GB.UTF-8"}, de},        // LC_MESSAGES before LANG
      {{"", "en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"}, en},  // LC_ALL before both
      {{"", "", "", "C"}, en},
      {{"", "POSIX", "", "de_DE.UTF-8"}, en},
      {{"", "C.UTF-8", "", ""}, en},
      {{"de", "", "", "en_US.UTF-8"}, de},                 // LANGUAGE before the locale
      {{"fr:de:en", "", "", "en_US.UTF-8"}, de},           // its first language of ours
      {{"fr:it", "", "", "de_DE.UTF-8"}, de},              // none of ours: the locale's
      {{"::en_GB", "", "", "de_DE.UTF-8"}, en},            // empty entries skipped
      {{"de", "C", "", ""}, en},                           // the C locale ignores LANGUAGE
      {{"de", "", "", ""}, en},                            // and so does no locale at all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpLanguageOfLocale(c.variables), c.expected)
        << "LANGUAGE=" << c.variables.language << " LC_ALL=" << c.variables.lcAll
        << " LC_MESSAGES=" << c.variables.lcMessages << " LANG=" << c.variables.lang;
  }
}

TEST(HelpLanguageTest, TheBrowsersLanguagesChooseTheRulesLanguage) {
  EXPECT_EQ(HelpLanguageOfPreferences("de-DE:en-US"), HelpLanguage::German);
  EXPECT_EQ(HelpLanguageOfPreferences("fr-FR:en-GB:de"), HelpLanguage::English);
  EXPECT_EQ(HelpLanguageOfPreferences("fr-FR:de-CH"), HelpLanguage::German);
  EXPECT_EQ(HelpLanguageOfPreferences("ja"), HelpLanguage::English);
  EXPECT_EQ(HelpLanguageOfPreferences(""), HelpLanguage::English);
}

}  // namespace
