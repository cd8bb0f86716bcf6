// The keyboard: SDL key and text events turned into the PC's key bytes.
#pragma once

#include <SDL.h>

#include "platform/machine/key_queue.h"

// What a keyboard event asks of the window itself.
enum class WindowRequest { None, ToggleFullscreen };

// Turns SDL keyboard events into key bytes by the PC's table (platform/machine/pc_keyboard.h),
// one clear rule for each kind of key:
// - a key press gives the bytes of its key and modifiers on a PC: function, cursor, Return,
//   Esc, Backspace and Tab keys always; letters, digits, punctuation and Space with Ctrl or
//   (left) Alt, by their place on the keyboard;
// - otherwise a printable character comes from text input, in the user's keyboard layout, as
//   code page 437 (characters it lacks are dropped): typed without Ctrl and Alt, or with AltGr
//   (the right Alt key); so do the keypad's digits while NumLock or Shift, not both, is on;
// - so a press never gives both: text input that follows a press which gave its own bytes (or
//   none, as Ctrl+1 does) is dropped, up to the next press;
// - Alt+Enter (AltGr too) asks for full screen, on the press alone, and that Enter, repeats
//   included, gives no key.
class KeyTranslator {
 public:
  // Adds the key bytes of `event` to `keys`; any other kind of event is ignored.
  WindowRequest Translate(const SDL_Event& event, KeyQueue& keys);

 private:
  // The Enter keys (main and keypad) held since they made an Alt+Enter.
  bool returnSwallowed_ = false;
  bool keypadEnterSwallowed_ = false;
  // The latest key press gave its own bytes, so the text it brings is not typed.
  bool pressGaveItsCodes_ = false;
};
