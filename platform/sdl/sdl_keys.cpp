// The translation of SDL keyboard events into PC key bytes.
#include "platform/sdl/sdl_keys.h"

#include <cstdint>
#include <string_view>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace {

struct ScanKey {
  SDL_Scancode key;
  uint8_t scan;  // the PC scan code that follows the 0
};

// Keys that give 0 and a scan code.
constexpr ScanKey kExtendedKeys[] = {
    {SDL_SCANCODE_F1, kScanF1},         {SDL_SCANCODE_F2, kScanF2},         {SDL_SCANCODE_F3, kScanF3},
    {SDL_SCANCODE_F4, kScanF4},         {SDL_SCANCODE_F5, kScanF5},         {SDL_SCANCODE_F6, kScanF6},
    {SDL_SCANCODE_F7, kScanF7},         {SDL_SCANCODE_F8, kScanF8},         {SDL_SCANCODE_F9, kScanF9},
    {SDL_SCANCODE_F10, kScanF10},       {SDL_SCANCODE_F11, kScanF11},       {SDL_SCANCODE_F12, kScanF12},
    {SDL_SCANCODE_HOME, kScanHome},     {SDL_SCANCODE_UP, kScanUp},         {SDL_SCANCODE_PAGEUP, kScanPageUp},
    {SDL_SCANCODE_LEFT, kScanLeft},     {SDL_SCANCODE_RIGHT, kScanRight},   {SDL_SCANCODE_END, kScanEnd},
    {SDL_SCANCODE_DOWN, kScanDown},     {SDL_SCANCODE_PAGEDOWN, kScanPageDown}, {SDL_SCANCODE_INSERT, kScanInsert},
    {SDL_SCANCODE_DELETE, kScanDelete},
};

// The keypad's keys while NumLock is off.
constexpr ScanKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_7, kScanHome},   {SDL_SCANCODE_KP_8, kScanUp},     {SDL_SCANCODE_KP_9, kScanPageUp},
    {SDL_SCANCODE_KP_4, kScanLeft},   {SDL_SCANCODE_KP_6, kScanRight},  {SDL_SCANCODE_KP_1, kScanEnd},
    {SDL_SCANCODE_KP_2, kScanDown},   {SDL_SCANCODE_KP_3, kScanPageDown}, {SDL_SCANCODE_KP_0, kScanInsert},
    {SDL_SCANCODE_KP_PERIOD, kScanDelete},
};

// Keys that give one character code.
struct CharacterKey {
  SDL_Scancode key;
  uint8_t code;
};
constexpr CharacterKey kCharacterKeys[] = {
    {SDL_SCANCODE_RETURN, kKeyReturn},    {SDL_SCANCODE_KP_ENTER, kKeyReturn},
    {SDL_SCANCODE_ESCAPE, kKeyEscape},    {SDL_SCANCODE_BACKSPACE, kKeyBackspace},
    {SDL_SCANCODE_TAB, kKeyTab},
};

void TypeText(std::string_view utf8, KeyQueue& keys) {
  for (size_t at = 0; at < utf8.size();) {
    if (const auto code = UnicodeToCp437(NextUtf8Character(utf8, at))) keys.PushCharacter(*code);
  }
}

}  // namespace

WindowRequest KeyTranslator::Translate(const SDL_Event& event, KeyQueue& keys) {
  if (event.type == SDL_TEXTINPUT) {
    TypeText(event.text.text, keys);
    return WindowRequest::None;
  }
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return WindowRequest::None;

  const SDL_Scancode key = event.key.keysym.scancode;
  const uint16_t mod = event.key.keysym.mod;
  const bool isEnter = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
  bool& swallowed = key == SDL_SCANCODE_KP_ENTER ? keypadEnterSwallowed_ : returnSwallowed_;
  if (event.type == SDL_KEYUP) {
    if (isEnter) swallowed = false;
    return WindowRequest::None;
  }

  if (isEnter && (swallowed || (mod & KMOD_ALT))) {
    const bool firstPress = !swallowed && !event.key.repeat;
    swallowed = true;
    return firstPress ? WindowRequest::ToggleFullscreen : WindowRequest::None;
  }
  if (key == SDL_SCANCODE_TAB && (mod & KMOD_SHIFT)) {
    keys.PushExtended(kScanShiftTab);
    return WindowRequest::None;
  }
  for (const CharacterKey& k : kCharacterKeys) {
    if (k.key == key) {
      keys.PushCharacter(k.code);
      return WindowRequest::None;
    }
  }
  for (const ScanKey& k : kExtendedKeys) {
    if (k.key == key) {
      keys.PushExtended(k.scan);
      return WindowRequest::None;
    }
  }
  if (!(mod & KMOD_NUM)) {
    for (const ScanKey& k : kKeypadKeys) {
      if (k.key == key) {
        keys.PushExtended(k.scan);
        return WindowRequest::None;
      }
    }
  }
  return WindowRequest::None;
}
