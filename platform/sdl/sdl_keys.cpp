// The translation of SDL keyboard events into PC key bytes.
#include "platform/sdl/sdl_keys.h"

#include <cstdint>
#include <string_view>

#include "platform/cp437.h"

namespace {

constexpr uint8_t kReturn = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kShiftTabScan = 15;

struct ScanKey {
  SDL_Scancode key;
  uint8_t scan;  // the PC scan code that follows the 0
};

// Keys that give 0 and a scan code.
constexpr ScanKey kExtendedKeys[] = {
    {SDL_SCANCODE_F1, 59},       {SDL_SCANCODE_F2, 60},     {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},       {SDL_SCANCODE_F5, 63},     {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},       {SDL_SCANCODE_F8, 66},     {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},      {SDL_SCANCODE_F11, 133},   {SDL_SCANCODE_F12, 134},
    {SDL_SCANCODE_HOME, 71},     {SDL_SCANCODE_UP, 72},     {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_LEFT, 75},     {SDL_SCANCODE_RIGHT, 77},  {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_DOWN, 80},     {SDL_SCANCODE_PAGEDOWN, 81}, {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83},
};

// The keypad's keys while NumLock is off.
constexpr ScanKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_6, 77}, {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
};

// Keys that give one character code.
struct CharacterKey {
  SDL_Scancode key;
  uint8_t code;
};
constexpr CharacterKey kCharacterKeys[] = {
    {SDL_SCANCODE_RETURN, kReturn},       {SDL_SCANCODE_KP_ENTER, kReturn},
    {SDL_SCANCODE_ESCAPE, kEscape},       {SDL_SCANCODE_BACKSPACE, kBackspace},
    {SDL_SCANCODE_TAB, kTab},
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
    keys.PushExtended(kShiftTabScan);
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
