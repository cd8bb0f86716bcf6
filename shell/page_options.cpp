// What the web page asks of the program before it starts it: whether the command line takes an
// option from the page's address, and the help's languages, so that the page keeps no copy of
// the options' rules.
#include <emscripten/emscripten.h>

#include <string>

#include "shell/help.h"
#include "shell/options.h"

namespace {
constexpr int kOptionTextBytes = 256;
char g_optionText[kOptionTextBytes];
}  // namespace

extern "C" {

// Where the page writes an option as "--name=value" (UTF-8, with its terminating 0), and how
// many bytes it holds.
EMSCRIPTEN_KEEPALIVE char* pellarune_option_text() { return g_optionText; }
EMSCRIPTEN_KEEPALIVE int pellarune_option_text_bytes() { return kOptionTextBytes; }

// Why the command line would refuse the option written there, in words that follow
// "pellarune: "; empty when it takes it.
EMSCRIPTEN_KEEPALIVE const char* pellarune_option_refusal() {
  static std::string refusal;
  // --demo-speed is refused without --demo, which comes along and changes nothing else.
  const char* const argv[] = {"pellarune", "--demo", g_optionText};
  const CommandLine line = ParseCommandLine(3, argv);
  refusal = line.action == CommandLine::Action::Refuse ? line.problem : std::string();
  return refusal.c_str();
}

// The help's languages, the default first: a line of "code name" for each.
EMSCRIPTEN_KEEPALIVE const char* pellarune_help_languages() {
  static std::string lines;
  lines.clear();
  for (const HelpLanguageName& language : HelpLanguages()) {
    lines += std::string(language.code) + " " + std::string(language.name) + "\n";
  }
  return lines.c_str();
}

// The --lang value of the rules for the browser's languages by preference, written where the
// options are, ':' between them.
EMSCRIPTEN_KEEPALIVE const char* pellarune_language_of_browser() {
  const HelpLanguage language = HelpLanguageOfPreferences(g_optionText);
  for (const HelpLanguageName& name : HelpLanguages()) {
    if (name.language == language) return name.code.data();
  }
  return "";
}

}  // extern "C"
