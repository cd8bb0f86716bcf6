// The help screen: the game's name over the rules, in German or in English, in a green
// double-lined box.
#include "shell/help.h"

#include <array>
#include <iterator>
#include <string_view>

#include "platform/pc/palette.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "shell/text_box.h"

namespace {

constexpr uint8_t kBoxColumn = 1;
constexpr uint8_t kTopRow = 1;
constexpr uint8_t kFirstLineRow = 2;
constexpr uint8_t kBottomRow = 25;
constexpr int kLineWidth = 50;

constexpr int kLines = kBottomRow - kFirstLineRow;

// Rows 2 to 24, 50 characters each, in code page 437 (\x84 ä, \x94 ö, \x81 ü, \xE1 ß).
constexpr std::string_view kGermanLines[kLines] = {
    "                    Pellarune                     ",
    "                                                  ",
    " Ziel: Ordnen Sie die 3-eckigen Steine so, da\xE1    ",
    "       4 gleichfarbige 3-Ecke entstehen. Wohin,   ",
    "       zeigen Ihnen die unverr\x81""ckbaren Ecken.     ",
    "                                                  ",
    " Strg: Benutzen Sie die Cursortasten um das       ",
    "       wei\xE1""e Auswahldreieck zu positionieren.     ",
    "       Mit der Returntaste k\x94nnen Sie dann das    ",
    "       gew\x84hlte 3-Eck in die L\x81""cke kippen. Mit    ",
    "       Esc verlassen Sie das Spiel vorzeitig.     ",
    "                                                  ",
    " Vers: Das Spiel bietet die M\x94glichkeit mit 4x24  ",
    "       oder aber mit 4x48 Steinen zu spielen.     ",
    "       Double bedeutet, hinter die Steine wird    ",
    "       nochmals eine Anfangssituation als Schat-  ",
    "       ten gesetzt, der beim Wenden nach vorne    ",
    "       kommt.Die Kombination \x84ndert sich je Spiel.",
    "                                                  ",
    " Ende: Das Spiel endet, wenn die drei \x84u\xE1""eren     ",
    "       3-Ecke gesetzt sind, mit einer Melodie.    ",
    "       Best\x84tigen Sie dann mit 2xReturn.          ",
    "                                                  ",
};

// The same rules in English, laid out by the same rules: the name over four paragraphs, each
// with a four-letter label, blank lines between them.
constexpr std::string_view kEnglishLines[kLines] = {
    "                    Pellarune                     ",
    "                                                  ",
    " Goal: Arrange the triangular stones so that      ",
    "       4 triangles of one colour each are formed. ",
    "       The fixed corners show you where.          ",
    "                                                  ",
    " Keys: Use the cursor keys to position the        ",
    "       white selection triangle. With the Return  ",
    "       key you can then tip the chosen triangle   ",
    "       into the gap. With Esc you leave the game  ",
    "       early.                                     ",
    "                                                  ",
    " Mode: The game lets you play with 4x24 or else   ",
    "       with 4x48 stones. Double means that behind ",
    "       the stones a second starting position is   ",
    "       set as a shadow, which comes to the front  ",
    "       when a stone turns over. The combination   ",
    "       changes from game to game.                 ",
    "                                                  ",
    " Done: The game ends with a melody when the three ",
    "       outer triangles are complete. Then confirm ",
    "       with 2xReturn.                             ",
    "                                                  ",
};

constexpr bool AllOfWidth(const std::string_view (&lines)[kLines]) {
  for (std::string_view line : lines) {
    if (line.size() != kLineWidth) return false;
  }
  return true;
}
static_assert(AllOfWidth(kGermanLines) && AllOfWidth(kEnglishLines));

struct HelpText {
  HelpLanguageName name;
  const std::string_view (&lines)[kLines];
};
constexpr HelpText kHelpTexts[] = {
    {{HelpLanguage::German, "de", "German"}, kGermanLines},
    {{HelpLanguage::English, "en", "English"}, kEnglishLines},
};

constexpr std::array<HelpLanguageName, std::size(kHelpTexts)> Names() {
  std::array<HelpLanguageName, std::size(kHelpTexts)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kHelpTexts[i].name;
  return names;
}
constexpr auto kLanguageNames = Names();
static_assert(kLanguageNames[0].language == kOriginalHelpLanguage);

const HelpText& TextOf(HelpLanguage language) {
  for (const HelpText& text : kHelpTexts) {
    if (text.name.language == language) return text;
  }
  return kHelpTexts[0];
}

}  // namespace

std::span<const HelpLanguageName> HelpLanguages() { return kLanguageNames; }

std::optional<HelpLanguage> HelpLanguageOfCode(std::string_view code) {
  for (const HelpLanguageName& name : kLanguageNames) {
    if (name.code == code) return name.language;
  }
  return std::nullopt;
}

namespace {

// The language a locale's or a preference's name begins with: "de" of "de_DE.UTF-8@euro" and
// of "de-AT".
std::string_view LanguagePart(std::string_view name) { return name.substr(0, name.find_first_of("_.@-")); }

std::optional<HelpLanguage> FirstOfOurs(std::string_view preferences) {
  while (!preferences.empty()) {
    const size_t end = preferences.find_first_of(":,");
    if (const auto language = HelpLanguageOfCode(LanguagePart(preferences.substr(0, end)))) return language;
    preferences = end == preferences.npos ? std::string_view() : preferences.substr(end + 1);
  }
  return std::nullopt;
}

bool Untranslated(std::string_view locale) {
  const std::string_view language = LanguagePart(locale);
  return language.empty() || language == "C" || language == "POSIX";
}

}  // namespace

HelpLanguage HelpLanguageOfPreferences(std::string_view preferences) {
  return FirstOfOurs(preferences).value_or(kUntranslatedHelpLanguage);
}

HelpLanguage HelpLanguageOfLocale(const LocaleVariables& variables) {
  std::string_view locale;
  for (std::string_view value : {variables.lcAll, variables.lcMessages, variables.lang}) {
    if (!value.empty()) {
      locale = value;
      break;
    }
  }
  if (Untranslated(locale)) return kUntranslatedHelpLanguage;
  if (const auto preferred = FirstOfOurs(variables.language)) return *preferred;
  return HelpLanguageOfPreferences(locale);
}

std::string HelpLanguageChoices() {
  std::string choices;
  for (size_t i = 0; i < kLanguageNames.size(); ++i) {
    if (i > 0) choices += i + 1 == kLanguageNames.size() ? " or " : ", ";
    choices += std::string(kLanguageNames[i].code) + " (" + std::string(kLanguageNames[i].name) +
               (i == 0 ? ", the original's rules)" : ")");
  }
  return choices;
}

void ShowHelpScreen(HelpLanguage language) {
  SetTextBackground(palette::kBlack);
  SetTextForeground(palette::kGreen);
  WriteBoxTop(kBoxColumn, kTopRow, kLineWidth);
  uint8_t row = kFirstLineRow;
  for (std::string_view line : TextOf(language).lines) {
    WriteBoxLine(kBoxColumn, row++, line);
  }
  WriteBoxBottom(kBoxColumn, kBottomRow, kLineWidth);
  MoveTextCursor(kRestColumn, kRestRow);
}
