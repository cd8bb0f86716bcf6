// The settings of a run: what the command line settled for its play.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/help.h"

// The run's settings; the session hands each part what it needs of them.
struct Settings {
  HelpLanguage helpLanguage = kOriginalHelpLanguage;  // --lang, else the locale's (not under --original)
  std::optional<uint16_t> demoKeysPerSecond;         // --demo: the computer plays every game
  // --original: every comfort off (the keys the original ignores stay ignored, nothing is
  // drawn or shown that the original does not), so that the run is the original's byte for byte.
  bool original = false;
  bool ComfortsOn() const { return !original; }
  // The comforts' own settings (the sound, the stone marks, ...) join these.
};
