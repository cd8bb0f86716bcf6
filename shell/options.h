// The command line: the options a Linux game is expected to have.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host.h"
#include "shell/settings.h"

struct CommandLine {
  enum class Action { Play, ShowHelp, ShowVersion, Refuse };
  Action action = Action::Play;
  MachineOptions window;
  Settings settings;  // --demo (--demo-speed), --lang, --original
  // --new: a game kept from an earlier run is discarded, not resumed.
  bool startAnew = false;
  // --lang was given: the rules' language is the one it names, not the locale's.
  bool languageGiven = false;
  std::string problem;  // why the command line was refused
};

// Reads the arguments after the program name. Anything it does not know is refused.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The pace of --demo without --demo-speed, and the bounds of --demo-speed, in keys a second.
constexpr uint16_t kDefaultDemoSpeed = 30;
constexpr uint16_t kSlowestDemoSpeed = 1;
constexpr uint16_t kFastestDemoSpeed = 1000;

// The one-line summary of the options.
extern const char* const kUsage;
