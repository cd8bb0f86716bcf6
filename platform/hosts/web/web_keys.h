// The keyboard of the web page: a browser key event (its `code`, its `key` and the modifiers)
// turned into the PC's key bytes by the PC's table (platform/machine/pc_keyboard.h), and
// whether the page or the browser gets the key.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/machine/key_queue.h"

// The modifier keys held, and NumLock, as the page reports them.
namespace key_modifier {
constexpr unsigned kShift = 1;
constexpr unsigned kCtrl = 2;
constexpr unsigned kAlt = 4;
constexpr unsigned kMeta = 8;
constexpr unsigned kAltGraph = 16;  // some systems report AltGr as Ctrl+Alt as well
constexpr unsigned kNumLock = 32;
}  // namespace key_modifier

// Who the key belongs to. The page keeps the keys the game reads from the browser (F1 must
// not open the browser's help, F5 not reload, the arrows not scroll).
enum class KeyVerdict : uint8_t {
  Browser = 0,           // not the game's: the browser acts on it as usual
  Game = 1,              // the game's: its bytes (if any) are queued
  ToggleFullscreen = 2,  // Alt+Enter: the page toggles full screen
};

// One rule per kind of key, as the native window has them:
// - the key, by its place (`code`, or by `key` where the browser gives no place), gives the
//   bytes a PC gives for it and the modifiers: function, cursor, Return, Esc, Backspace and Tab
//   keys always, letters, digits and punctuation with Alt;
// - otherwise a printable character comes from `key`, so the keyboard layout decides it (';'
//   and 'B' work on every layout), as code page 437; one that code page 437 lacks gives nothing;
// - Alt+Enter toggles full screen, its repeats give nothing;
// - with Ctrl (AltGr apart) or Meta held, and F11 and F12, the key is the browser's (its
//   shortcuts stay), as are keys without a meaning here (Shift alone, dead keys, media keys);
//   but Ctrl+Z and Ctrl+Y (by the letter the layout gives) are the game's, 26 and 25, its undo
//   and redo.
KeyVerdict TranslateKeyDown(std::string_view code, std::string_view key, unsigned modifiers, bool repeat,
                            KeyQueue& keys);
