// The help screen: the rules in a green box beside the menu.
#pragma once

#include <span>
#include <string>
#include <optional>
#include <string_view>

// The language of the rules: the original's German, or our English translation. A language is
// a name here and a row of the table in help.cpp, with its lines.
enum class HelpLanguage { German, English };
// The original's, and the default.
inline constexpr HelpLanguage kOriginalHelpLanguage = HelpLanguage::German;
// The language of every locale we have no rules for, and of the untranslated C locale.
inline constexpr HelpLanguage kUntranslatedHelpLanguage = HelpLanguage::English;

// What the command line and the page know of a language.
struct HelpLanguageName {
  HelpLanguage language;
  std::string_view code;  // its --lang value
  std::string_view name;  // in English
};
// Every language, the original's first.
std::span<const HelpLanguageName> HelpLanguages();
// The language of --lang value `code`, if there is one.
std::optional<HelpLanguage> HelpLanguageOfCode(std::string_view code);
// The rules' language for a player whose locale is set by these environment variables (their
// values, empty when unset), by the usual precedence: the first set of LC_ALL, LC_MESSAGES and
// LANG is the locale; LANGUAGE, a list of languages by preference ("de:en"), comes before it
// unless the locale is C or POSIX, the untranslated locale, which speaks English. German for a
// German locale, English for every other.
struct LocaleVariables {
  std::string_view language, lcAll, lcMessages, lang;
};
HelpLanguage HelpLanguageOfLocale(const LocaleVariables& variables);
// The rules' language for a list of languages by preference, separated by ':' or ',' (LANGUAGE,
// a browser's languages): the first one of ours ("de", "de_AT.UTF-8", "de-CH"), else English.
HelpLanguage HelpLanguageOfPreferences(std::string_view preferences);

// The --lang values and their languages, for a message: "de (German, the original's rules) or
// en (English)".
std::string HelpLanguageChoices();

// Draws the rules in the left 52 columns, in `language` (the original's German unless the run
// was told otherwise); the cursor ends at (77, 16).
void ShowHelpScreen(HelpLanguage language = kOriginalHelpLanguage);
