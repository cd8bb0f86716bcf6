// The player's settings as a small text file, read, set aside when damaged, and written whole.
#include "platform/machine/player_settings.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr size_t kMostSettingsBytes = 4096;
constexpr int kLargestScale = 8;

// The settings' lines: a name and where its value lives.
struct Switch {
  std::string_view name;
  bool PlayerSettings::*value;
};
constexpr Switch kSwitches[] = {
    {"sound", &PlayerSettings::sound},
    {"fullscreen", &PlayerSettings::fullscreen},
    {"marks", &PlayerSettings::stoneMarks},
};
constexpr std::string_view kScale = "scale";

bool ReadSwitch(std::string_view value, bool& on) {
  if (value != "on" && value != "off") return false;
  on = value == "on";
  return true;
}

bool ReadLine(std::string_view line, PlayerSettings& settings) {
  const size_t blank = line.find(' ');
  if (blank == line.npos) return false;
  const std::string_view name = line.substr(0, blank);
  const std::string_view value = line.substr(blank + 1);
  for (const Switch& setting : kSwitches) {
    if (name == setting.name) return ReadSwitch(value, settings.*setting.value);
  }
  if (name != kScale) return false;
  int scale = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
  if (error != std::errc() || end != value.data() + value.size() || scale < 0 || scale > kLargestScale) return false;
  settings.scale = scale;
  return true;
}

}  // namespace

std::string SettingsText(const PlayerSettings& settings) {
  std::string text;
  for (const Switch& setting : kSwitches) {
    text += std::string(setting.name) + (settings.*setting.value ? " on\n" : " off\n");
  }
  text += std::string(kScale) + " " + std::to_string(settings.scale) + "\n";
  return text;
}

std::optional<PlayerSettings> ReadSettingsText(std::string_view text) {
  PlayerSettings settings;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == text.npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(0, end);
    if (!line.empty() && !ReadLine(line, settings)) return std::nullopt;
    text.remove_prefix(end + 1);
  }
  return settings;
}

SettingsKeeper::SettingsKeeper(KeptStore* store) {
  if (!store) return;
  std::string why;
  if (!store->Claim(kRecordName, why)) {
    std::fprintf(stderr, "pellarune: settings are not kept: %s\n", why.c_str());
    return;
  }
  store_ = store;
  std::optional<std::string> bytes;
  std::optional<PlayerSettings> read;
  if (store->Read(bytes, kMostSettingsBytes, why)) {
    if (!bytes) return;
    read = ReadSettingsText(*bytes);
    if (read) {
      kept_ = *read;
      return;
    }
    why = "is damaged";
  }
  std::string setAsideWhy;
  const std::string aside = store->SetAside(setAsideWhy);
  if (aside.empty()) {
    std::fprintf(stderr, "pellarune: the settings file %s and cannot be set aside (%s): the defaults hold\n",
                 why.c_str(), setAsideWhy.c_str());
  } else {
    std::fprintf(stderr, "pellarune: the settings file %s: set aside as %s, the defaults hold\n", why.c_str(),
                 aside.c_str());
  }
}

void SettingsKeeper::Change(const std::function<void(PlayerSettings&)>& change) {
  PlayerSettings changed = kept_;
  change(changed);
  if (changed == kept_) return;
  kept_ = changed;
  std::string why;
  if (store_ && !store_->Write(SettingsText(kept_), why)) {
    std::fprintf(stderr, "pellarune: the settings are not kept: %s\n", why.c_str());
  }
}
