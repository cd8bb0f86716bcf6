// The keyboard: SDL key and text events turned into the PC's key bytes.
#pragma once

#include <SDL.h>

#include "platform/key_queue.h"

// What a keyboard event asks of the window itself.
enum class WindowRequest { None, ToggleFullscreen };

// Turns SDL keyboard events into key bytes, one clear rule for each kind of key:
// - printable characters come from text input, in the user's keyboard layout, as code page
//   437 (characters it lacks are dropped);
// - Return and keypad Enter (13), Esc (27), Backspace (8) and Tab (9) come from key presses;
// - function keys, cursor keys, Ins and Del come from key presses as 0 and the PC scan code,
//   the keypad's cursor keys too while NumLock is off (with NumLock on it types digits);
// - Alt+Enter asks for full screen, on the press alone, and that Enter, repeats included,
//   gives no key.
class KeyTranslator {
 public:
  // Adds the key bytes of `event` to `keys`; any other kind of event is ignored.
  WindowRequest Translate(const SDL_Event& event, KeyQueue& keys);

 private:
  // The Enter keys (main and keypad) held since they made an Alt+Enter.
  bool returnSwallowed_ = false;
  bool keypadEnterSwallowed_ = false;
};
