// Parsing of the command-line options.
#include "shell/options.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/quoted.h"

const char* const kUsage =
    "usage: pellarune [--scale N] [--fullscreen] [--mute] [--marks] [--seed N] [--new] [--demo] [--demo-speed K] [--lang L] "
    "[--original] [--help] [--version]";

namespace {

constexpr int kMinScale = 1;
constexpr int kMaxScale = 8;

// The options that take a value, and what a missing value should have been.
struct ValueOption {
  std::string_view name;
  const char* value;
};
constexpr ValueOption kValueOptions[] = {
    {"--scale", "a number"},
    {"--seed", "a number"},
    {"--demo-speed", "a number"},
    {"--lang", "a language"},
};

const ValueOption* ValueOptionNamed(std::string_view name) {
  for (const ValueOption& option : kValueOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// A whole decimal number, all of the text, within [low, high].
template <typename Number>
bool ReadNumber(std::string_view text, Number low, Number high, Number& value) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  bool demo = false;
  uint16_t demoSpeed = kDefaultDemoSpeed;
  bool demoSpeedGiven = false;
  auto refuse = [&line](std::string why) {
    line.action = CommandLine::Action::Refuse;
    line.problem = std::move(why);
    return line;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    if (const ValueOption* option = ValueOptionNamed(arg)) {
      if (i + 1 >= argc) return refuse(std::string(arg) + " needs " + option->value);
      value = argv[++i];
    } else if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      if (!ValueOptionNamed(arg)) return refuse("unknown option " + Quoted(argv[i]));
    }

    if (arg.empty()) {
      return refuse("an empty argument is no option");
    } else if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::ShowHelp;
    } else if (arg == "--version") {
      line.action = CommandLine::Action::ShowVersion;
    } else if (arg == "--fullscreen") {
      line.window.fullscreen = true;
    } else if (arg == "--mute") {
      line.window.mute = true;
    } else if (arg == "--marks") {
      line.window.stoneMarks = true;
    } else if (arg == "--scale") {
      int scale = 0;
      if (!ReadNumber(value, kMinScale, kMaxScale, scale)) {
        return refuse("--scale takes a whole number from 1 to 8, not " + Quoted(value));
      }
      line.window.scale = scale;
    } else if (arg == "--seed") {
      uint64_t seed = 0;
      if (!ReadNumber<uint64_t>(value, 0, UINT64_MAX, seed)) {
        return refuse("--seed takes a whole number from 0 to 18446744073709551615, not " + Quoted(value));
      }
      line.window.seed = seed;
    } else if (arg == "--new") {
      line.startAnew = true;
    } else if (arg == "--original") {
      line.settings.original = true;
    } else if (arg == "--demo") {
      demo = true;
    } else if (arg == "--demo-speed") {
      if (!ReadNumber(value, kSlowestDemoSpeed, kFastestDemoSpeed, demoSpeed)) {
        return refuse("--demo-speed takes a whole number of keys a second from 1 to 1000, not " + Quoted(value));
      }
      demoSpeedGiven = true;
    } else if (arg == "--lang") {
      const std::optional<HelpLanguage> language = HelpLanguageOfCode(value);
      if (!language) return refuse("--lang takes " + HelpLanguageChoices() + ", not " + Quoted(value));
      line.settings.helpLanguage = *language;
      line.languageGiven = true;
    } else {
      return refuse("unknown option " + Quoted(arg));
    }
  }
  if (demoSpeedGiven && !demo) return refuse("--demo-speed sets the pace of --demo, which is missing");
  if (demo) line.settings.demoKeysPerSecond = demoSpeed;
  return line;
}
