// Opening the machine the program runs on: whichever backend the program is linked with (the
// SDL2 window natively, the browser page in the web build) implements OpenMachine.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class Backend;

// What the command line asks of the machine.
struct MachineOptions {
  int scale = 0;                  // window scale 1-8; 0 picks 2 when the desktop has room, else 1
  bool fullscreen = false;        // start in full screen (Alt+Enter toggles)
  bool mute = false;              // no audio device is opened
  bool stoneMarks = false;        // --marks: a shape per colour on every stone
  std::optional<uint64_t> seed;   // games use seeds derived from it instead of the clock
  // The player's settings (the sound, full screen, the scale) are read from where the machine
  // keeps them and what the player changes is kept; the options above hold for the run.
  bool keepSettings = false;
};

// The opened machine, to be installed with an InstalledMachine; closed when it goes.
struct CloseMachine {
  void operator()(Backend* backend) const;
};
using OpenedMachine = std::unique_ptr<Backend, CloseMachine>;

// Opens the display (and the sound, unless muted). Returns null and fills `error` when there is
// no display to play on; missing sound only leaves the game silent, with one line on standard
// error.
OpenedMachine OpenMachine(const MachineOptions& options, std::string& error);
