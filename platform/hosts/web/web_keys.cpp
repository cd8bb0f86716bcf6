// The translation of browser key events into PC key bytes.
#include "platform/hosts/web/web_keys.h"

#include <array>
#include <optional>

#include "platform/machine/cp437.h"
#include "platform/machine/pc_keyboard.h"

namespace {

// The browser's KeyboardEvent.code of every PcKey, in the order of the enum.
constexpr std::array<std::string_view, kPcKeyCount> kCodeNames = {
    "Escape", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Backquote", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9", "Digit0",
    "Minus", "Equal", "Backspace",
    "Tab", "KeyQ", "KeyW", "KeyE", "KeyR", "KeyT", "KeyY", "KeyU", "KeyI", "KeyO", "KeyP", "BracketLeft",
    "BracketRight", "Enter",
    "KeyA", "KeyS", "KeyD", "KeyF", "KeyG", "KeyH", "KeyJ", "KeyK", "KeyL", "Semicolon", "Quote", "Backslash",
    "IntlBackslash", "KeyZ", "KeyX", "KeyC", "KeyV", "KeyB", "KeyN", "KeyM", "Comma", "Period", "Slash",
    "Space",
    "Insert", "Delete", "Home", "End", "PageUp", "PageDown", "ArrowUp", "ArrowLeft", "ArrowDown", "ArrowRight",
    "NumpadDivide", "NumpadMultiply", "NumpadSubtract", "NumpadAdd", "NumpadEnter",
    "Numpad7", "Numpad8", "Numpad9", "Numpad4", "Numpad5", "Numpad6", "Numpad1", "Numpad2", "Numpad3", "Numpad0",
    "NumpadDecimal",
};
static_assert(kCodeNames.back() == "NumpadDecimal");

std::optional<PcKey> KeyNamed(std::string_view name) {
  for (size_t i = 0; i < kCodeNames.size(); ++i) {
    if (kCodeNames[i] == name) return static_cast<PcKey>(i);
  }
  return std::nullopt;
}

// The one character that `key` is, if it is one (a key name such as "Shift" is more than one).
std::optional<char32_t> SingleCharacter(std::string_view key) {
  if (key.empty()) return std::nullopt;
  size_t at = 0;
  const char32_t character = NextUtf8Character(key, at);
  if (at != key.size() || character < U' ') return std::nullopt;
  return character;
}

constexpr uint8_t kCtrlZ = 26, kCtrlY = 25;

}  // namespace

KeyVerdict TranslateKeyDown(std::string_view code, std::string_view key, unsigned modifiers, bool repeat,
                            KeyQueue& keys) {
  using namespace key_modifier;
  const PcModifiers held{(modifiers & kShift) != 0, (modifiers & kCtrl) != 0, (modifiers & kAlt) != 0,
                         (modifiers & kAltGraph) != 0, (modifiers & kNumLock) != 0};
  // The key by its place; a browser that gives none (some virtual keyboards) names it by `key`.
  std::optional<PcKey> place = KeyNamed(code);
  if (!place && !SingleCharacter(key)) place = KeyNamed(key);

  if (!(modifiers & kMeta) && held.ctrl && !held.altGr && !held.alt) {
    // Ctrl+Z and Ctrl+Y, by the letter the layout gives: the game's undo and redo.
    const auto character = SingleCharacter(key);
    const bool undo = character == U'z' || character == U'Z', redo = character == U'y' || character == U'Y';
    if (undo || redo) {
      keys.PushCharacter(undo ? kCtrlZ : kCtrlY);
      return KeyVerdict::Game;
    }
  }
  if ((modifiers & kMeta) || (held.ctrl && !held.altGr)) return KeyVerdict::Browser;
  if (place == PcKey::F11 || place == PcKey::F12) return KeyVerdict::Browser;
  if ((place == PcKey::Enter || place == PcKey::NumpadEnter) && (held.alt || held.altGr)) {
    return repeat ? KeyVerdict::Game : KeyVerdict::ToggleFullscreen;
  }

  const PcKeyCodes codes = place ? PcKeyPress(*place, held) : PcKeyCodes{PcKeyCodes::Kind::FromText, 0};
  if (codes.kind != PcKeyCodes::Kind::FromText) {
    PushKeyCodes(codes, keys);
    return KeyVerdict::Game;
  }
  const auto character = SingleCharacter(key);
  if (!character) return place ? KeyVerdict::Game : KeyVerdict::Browser;
  if (const auto cp437 = UnicodeToCp437(*character)) keys.PushCharacter(*cp437);
  return KeyVerdict::Game;
}
