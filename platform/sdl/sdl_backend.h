// The real machine: an SDL2 window for both screens, SDL audio for the speaker, the keyboard.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"

struct SdlOptions {
  int scale = 0;                  // window scale 1-8; 0 picks 2 when the desktop has room, else 1
  bool fullscreen = false;        // start in full screen (Alt+Enter toggles)
  bool mute = false;              // no audio device is opened
  std::optional<uint64_t> seed;   // games use seeds derived from it instead of the clock
};

// Opens the window (and the audio device, unless muted). Returns null and fills `error` when
// no window can be opened; a missing audio device only leaves the game silent, with one line on
// standard error.
std::unique_ptr<Backend> OpenSdlBackend(const SdlOptions& options, std::string& error);
