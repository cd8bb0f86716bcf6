// The command line: the options a Linux game is expected to have.
#pragma once

#include <string>

#include "platform/machine.h"

struct CommandLine {
  enum class Action { Play, ShowHelp, ShowVersion, Refuse };
  Action action = Action::Play;
  MachineOptions window;
  std::string problem;  // why the command line was refused
};

// Reads the arguments after the program name. Anything it does not know is refused.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The one-line summary of the options.
extern const char* const kUsage;
