// The translation of browser key names into PC key bytes.
#include "platform/web/web_keys.h"

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace {

struct NamedKey {
  std::string_view name;  // the browser's KeyboardEvent.key
  uint8_t byte;
  bool extended;  // 0 and then `byte` as scan code
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", kKeyReturn, false},      {"Escape", kKeyEscape, false},     {"Backspace", kKeyBackspace, false},
    {"Tab", kKeyTab, false},           {"F1", kScanF1, true},             {"F2", kScanF2, true},
    {"F3", kScanF3, true},             {"F4", kScanF4, true},             {"F5", kScanF5, true},
    {"F6", kScanF6, true},             {"F7", kScanF7, true},             {"F8", kScanF8, true},
    {"F9", kScanF9, true},             {"F10", kScanF10, true},           {"Home", kScanHome, true},
    {"ArrowUp", kScanUp, true},        {"PageUp", kScanPageUp, true},     {"ArrowLeft", kScanLeft, true},
    {"ArrowRight", kScanRight, true},  {"End", kScanEnd, true},           {"ArrowDown", kScanDown, true},
    {"PageDown", kScanPageDown, true}, {"Insert", kScanInsert, true},     {"Delete", kScanDelete, true},
};

// The one character that `key` is, if it is one (a key name such as "Shift" is more than one).
bool SingleCharacter(std::string_view key, char32_t& character) {
  if (key.empty()) return false;
  size_t at = 0;
  character = NextUtf8Character(key, at);
  return at == key.size() && character >= U' ';
}

}  // namespace

KeyVerdict TranslateKeyDown(std::string_view key, unsigned modifiers, bool repeat, KeyQueue& keys) {
  using namespace key_modifier;
  const bool altGraph = (modifiers & kAltGraph) != 0;
  if (key == "Enter" && (modifiers & kAlt) && !altGraph) {
    return repeat ? KeyVerdict::Game : KeyVerdict::ToggleFullscreen;
  }
  if (!altGraph && (modifiers & (kCtrl | kMeta | kAlt))) return KeyVerdict::Browser;

  if (char32_t character = 0; SingleCharacter(key, character)) {
    if (const auto code = UnicodeToCp437(character)) keys.PushCharacter(*code);
    return KeyVerdict::Game;
  }
  if (key == "Tab" && (modifiers & kShift)) {
    keys.PushExtended(kScanShiftTab);
    return KeyVerdict::Game;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.name != key) continue;
    if (named.extended) {
      keys.PushExtended(named.byte);
    } else {
      keys.PushCharacter(named.byte);
    }
    return KeyVerdict::Game;
  }
  return KeyVerdict::Browser;
}
