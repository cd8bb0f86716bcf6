// The player's settings that stay from one run to the next: the sound, full screen, the window's
// scale and the stone marks. Kept as one small text file (a record of a store: natively in the
// user's config folder), one "name value" line each:
//   sound on
//   fullscreen off
//   scale 2
//   marks off
// What the player changes while playing is kept at once; what the command line chose holds for
// its run alone and is never written.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/kept_store.h"

struct PlayerSettings {
  bool sound = true;
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits the desktop
  bool stoneMarks = false;
  bool operator==(const PlayerSettings&) const = default;
};

// The file's text of `settings`, and the settings of a file's text (none: it is damaged, a
// line it does not know or a value out of range). Lines left out keep their defaults.
std::string SettingsText(const PlayerSettings& settings);
std::optional<PlayerSettings> ReadSettingsText(std::string_view text);

// The kept settings of a run, in `store` (none: nothing is kept, the defaults hold).
class SettingsKeeper {
 public:
  static constexpr char kRecordName[] = "settings";

  // Reads the kept settings; a damaged file is set aside, with one line on standard error, and
  // the defaults hold.
  explicit SettingsKeeper(KeptStore* store);

  const PlayerSettings& kept() const { return kept_; }
  // The player changed a setting while playing: it is kept for the runs to come (one line on
  // standard error when it cannot be written).
  void Change(const std::function<void(PlayerSettings&)>& change);

 private:
  KeptStore* store_ = nullptr;  // claimed
  PlayerSettings kept_;
};
