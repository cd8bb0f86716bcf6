// The command line: accepted options and the ones refused with the usage line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/options.h"

namespace {

CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "pellarune");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(OptionsTest, AcceptedOptionsSetTheWindowAndTheSeed) {
  const CommandLine none = Parse({});
  EXPECT_EQ(none.action, CommandLine::Action::Play);
  EXPECT_EQ(none.window.scale, 0);
  EXPECT_FALSE(none.window.seed.has_value());

  const CommandLine all = Parse({"--scale", "3", "--fullscreen", "--mute", "--seed=18446744073709551615"});
  EXPECT_EQ(all.action, CommandLine::Action::Play);
  EXPECT_EQ(all.window.scale, 3);
  EXPECT_TRUE(all.window.fullscreen);
  EXPECT_TRUE(all.window.mute);
  EXPECT_EQ(all.window.seed, 18446744073709551615u);

  EXPECT_EQ(Parse({"--scale=8", "--seed", "0"}).window.seed, 0u);
  EXPECT_EQ(Parse({"--help"}).action, CommandLine::Action::ShowHelp);
  EXPECT_FALSE(none.settings.demoKeysPerSecond.has_value());
  EXPECT_EQ(Parse({"--demo"}).settings.demoKeysPerSecond, 30);
  EXPECT_EQ(Parse({"--demo-speed", "1000", "--demo"}).settings.demoKeysPerSecond, 1000);
  EXPECT_EQ(Parse({"--demo", "--demo-speed=1"}).settings.demoKeysPerSecond, 1);
  EXPECT_EQ(Parse({"--version"}).action, CommandLine::Action::ShowVersion);
  EXPECT_EQ(none.settings.helpLanguage, HelpLanguage::German);
  EXPECT_EQ(Parse({"--lang", "en"}).settings.helpLanguage, HelpLanguage::English);
  EXPECT_EQ(Parse({"--lang=en", "--lang=de"}).settings.helpLanguage, HelpLanguage::German);
  EXPECT_FALSE(none.languageGiven);
  EXPECT_TRUE(Parse({"--lang=de"}).languageGiven);
  EXPECT_FALSE(none.window.stoneMarks);
  EXPECT_TRUE(Parse({"--marks"}).window.stoneMarks);
  EXPECT_FALSE(none.startAnew);
  EXPECT_TRUE(Parse({"--new", "--seed", "3"}).startAnew);
  EXPECT_FALSE(none.settings.original);
  EXPECT_TRUE(Parse({"--original", "--seed", "3"}).settings.original);
}

TEST(OptionsTest, BadValuesAndUnknownOptionsAreRefused) {
  const std::vector<std::vector<const char*>> refused = {
      {"--scale", "0"}, {"--scale", "99"}, {"--scale", "2x"}, {"--scale"},
      {"--seed", "-1"}, {"--seed", "99999999999999999999"}, {"--seed", "x"}, {"--seed", ""},
      {"--seed", "+5"}, {"--frobnicate"}, {"extra"}, {"--mute=yes"},
      {"--demo", "--demo-speed", "0"}, {"--demo", "--demo-speed", "1001"}, {"--demo", "--demo-speed"},
      {"--demo-speed", "30"}, {"--demo=yes"}, {"--lang", "fr"}, {"--lang", "EN"}, {"--lang"}, {"--lang="},
      {"--original=1"},
  };
  for (const auto& args : refused) {
    const CommandLine line = Parse(args);
    EXPECT_EQ(line.action, CommandLine::Action::Refuse) << args[0] << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(line.problem.empty());
  }
}

}  // namespace

// What a refusal says of the argument: quoted, cut short, control bytes escaped.
TEST(OptionsTest, RefusalsShowTheArgumentSafely) {
  const std::string longValue(128 * 1024, '7');
  const struct {
    std::vector<const char*> args;
    const char* problem;
  } kRefusals[] = {
      {{""}, "an empty argument is no option"},
      {{"--colour"}, "unknown option '--colour'"},
      {{"\x1b]0;owned\x07"}, "unknown option '\\x1b]0;owned\\x07'"},
      {{"--scale", "\x1b[2J"}, "--scale takes a whole number from 1 to 8, not '\\x1b[2J'"},
      {{"--seed", longValue.c_str()},
       "--seed takes a whole number from 0 to 18446744073709551615, not '7777777777777777777777777777777777777777...'"},
      {{"--demo-speed=it's"}, "--demo-speed takes a whole number of keys a second from 1 to 1000, not 'it\\x27s'"},
      {{"--lang"}, "--lang needs a language"},
      {{"--scale"}, "--scale needs a number"},
  };
  for (const auto& refusal : kRefusals) {
    const CommandLine line = Parse(refusal.args);
    EXPECT_EQ(line.action, CommandLine::Action::Refuse);
    EXPECT_EQ(line.problem, refusal.problem);
  }
}
