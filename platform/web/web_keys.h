// The keyboard of the web page: a browser key event (its `key` value and modifiers) turned
// into the PC's key bytes, and whether the page or the browser gets the key.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/key_queue.h"

// The modifier keys held, as the page reports them.
namespace key_modifier {
constexpr unsigned kShift = 1;
constexpr unsigned kCtrl = 2;
constexpr unsigned kAlt = 4;
constexpr unsigned kMeta = 8;
constexpr unsigned kAltGraph = 16;  // characters typed with AltGr come with Ctrl and Alt on some systems
}  // namespace key_modifier

// Who the key belongs to. The page keeps the keys the game reads from the browser (F1 must
// not open the browser's help, F5 not reload, the arrows not scroll).
enum class KeyVerdict : uint8_t {
  Browser = 0,           // not the game's: the browser acts on it as usual
  Game = 1,              // the game's, its bytes (if any) are queued
  ToggleFullscreen = 2,  // Alt+Enter: the page toggles full screen
};

// One rule per kind of key, as the native window has them:
// - a printable character (a `key` of one character) gives its code page 437 code, whatever
//   the keyboard layout; one that code page 437 lacks is kept from the browser but gives nothing;
// - Enter (13), Escape (27), Backspace (8) and Tab (9) give their code, Shift+Tab 0 and 15;
// - F1-F10, the arrows, Home, End, PageUp, PageDown, Insert and Delete give 0 and their scan
//   code (the keypad's too, which the browser names so while NumLock is off);
// - Alt+Enter toggles full screen, its repeats give nothing;
// - with Ctrl or Meta held (AltGr apart), with Alt held (Alt+Enter apart), and F11 and F12,
//   the key is the browser's, as are keys without a meaning here (Shift alone, dead keys).
KeyVerdict TranslateKeyDown(std::string_view key, unsigned modifiers, bool repeat, KeyQueue& keys);
