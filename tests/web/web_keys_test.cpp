// The web page's key translation: each kind of key, and which keys stay the browser's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosts/web/web_keys.h"

namespace {

using namespace key_modifier;

struct KeyCase {
  std::string code;  // KeyboardEvent.code
  std::string key;   // KeyboardEvent.key
  unsigned modifiers;
  bool repeat;
  KeyVerdict verdict;
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Drain(KeyQueue& keys) {
  std::vector<uint8_t> bytes;
  while (!keys.Empty()) bytes.push_back(keys.Take().byte);
  return bytes;
}

TEST(TranslateKeyDown, GivesThePcBytesAndTheVerdictOfEveryKindOfKey) {
  const KeyCase cases[] = {
      // Characters come from the layout: ';' is Shift+Comma on a German keyboard, 'B' Shift+KeyB.
      {"Comma", ";", kShift, false, KeyVerdict::Game, {59}},
      {"Semicolon", ";", 0, false, KeyVerdict::Game, {59}},
      {"KeyB", "B", kShift, false, KeyVerdict::Game, {66}},
      {"KeyB", "b", 0, true, KeyVerdict::Game, {98}},
      {"Space", " ", 0, false, KeyVerdict::Game, {32}},
      {"Quote", "\xC3\xA4", 0, false, KeyVerdict::Game, {0x84}},           // ä is in code page 437
      {"KeyQ", "@", kCtrl | kAlt | kAltGraph, false, KeyVerdict::Game, {64}},  // AltGr+Q, German layout
      {"KeyE", "\xE2\x82\xAC", kAltGraph, false, KeyVerdict::Game, {}},    // € is not: kept, gives nothing
      {"", "x", 0, false, KeyVerdict::Game, {120}},                         // no place given
      {"Numpad8", "8", kNumLock, false, KeyVerdict::Game, {56}},
      // Keys with a character code, and the PC's codes with Shift and Alt.
      {"Enter", "Enter", 0, false, KeyVerdict::Game, {13}},
      {"NumpadEnter", "Enter", 0, false, KeyVerdict::Game, {13}},
      {"Escape", "Escape", 0, false, KeyVerdict::Game, {27}},
      {"Backspace", "Backspace", 0, false, KeyVerdict::Game, {8}},
      {"Tab", "Tab", 0, false, KeyVerdict::Game, {9}},
      {"Tab", "Tab", kShift, false, KeyVerdict::Game, {0, 15}},
      {"KeyB", "b", kAlt, false, KeyVerdict::Game, {0, 48}},
      // Extended keys: 0 and the scan code.
      {"F1", "F1", 0, false, KeyVerdict::Game, {0, 59}},
      {"F3", "F3", 0, false, KeyVerdict::Game, {0, 61}},
      {"F5", "F5", 0, false, KeyVerdict::Game, {0, 63}},
      {"F8", "F8", 0, false, KeyVerdict::Game, {0, 66}},
      {"F10", "F10", 0, false, KeyVerdict::Game, {0, 68}},
      {"F1", "F1", kShift, false, KeyVerdict::Game, {0, 84}},
      {"ArrowUp", "ArrowUp", 0, false, KeyVerdict::Game, {0, 72}},
      {"ArrowLeft", "ArrowLeft", 0, true, KeyVerdict::Game, {0, 75}},
      {"ArrowRight", "ArrowRight", kShift, false, KeyVerdict::Game, {0, 77}},
      {"ArrowDown", "ArrowDown", 0, false, KeyVerdict::Game, {0, 80}},
      {"Numpad8", "ArrowUp", 0, false, KeyVerdict::Game, {0, 72}},  // the keypad with NumLock off
      {"", "ArrowDown", 0, false, KeyVerdict::Game, {0, 80}},       // no place given
      {"Home", "Home", 0, false, KeyVerdict::Game, {0, 71}},
      {"PageUp", "PageUp", 0, false, KeyVerdict::Game, {0, 73}},
      {"End", "End", 0, false, KeyVerdict::Game, {0, 79}},
      {"PageDown", "PageDown", 0, false, KeyVerdict::Game, {0, 81}},
      {"Insert", "Insert", 0, false, KeyVerdict::Game, {0, 82}},
      {"Delete", "Delete", 0, false, KeyVerdict::Game, {0, 83}},
      // Alt+Enter is the page's full screen; its repeats do nothing.
      {"Enter", "Enter", kAlt, false, KeyVerdict::ToggleFullscreen, {}},
      {"NumpadEnter", "Enter", kAlt, false, KeyVerdict::ToggleFullscreen, {}},
      {"Enter", "Enter", kAlt, true, KeyVerdict::Game, {}},
      // Ctrl+Z and Ctrl+Y, by the layout's letter (German: Z where US has Y), undo and redo.
      {"KeyZ", "z", kCtrl, false, KeyVerdict::Game, {26}},
      {"KeyY", "z", kCtrl, false, KeyVerdict::Game, {26}},
      {"KeyY", "Y", kCtrl | kShift, false, KeyVerdict::Game, {25}},
      {"KeyZ", "z", kCtrl | kMeta, false, KeyVerdict::Browser, {}},
      // The browser's: its shortcuts, F11 and F12, and keys that mean nothing here.
      {"KeyR", "r", kCtrl, false, KeyVerdict::Browser, {}},
      {"F5", "F5", kCtrl, false, KeyVerdict::Browser, {}},
      {"KeyL", "l", kMeta, false, KeyVerdict::Browser, {}},
      {"F11", "F11", 0, false, KeyVerdict::Browser, {}},
      {"F12", "F12", kShift, false, KeyVerdict::Browser, {}},
      {"ShiftLeft", "Shift", kShift, false, KeyVerdict::Browser, {}},
      {"AudioVolumeUp", "AudioVolumeUp", 0, false, KeyVerdict::Browser, {}},
      {"", "Unidentified", 0, false, KeyVerdict::Browser, {}},
      {"", "", 0, false, KeyVerdict::Browser, {}},
  };
  for (const KeyCase& c : cases) {
    KeyQueue keys;
    EXPECT_EQ(TranslateKeyDown(c.code, c.key, c.modifiers, c.repeat, keys), c.verdict) << c.code << " '" << c.key << "'";
    EXPECT_EQ(Drain(keys), c.bytes) << c.code << " '" << c.key << "'";
  }
}

TEST(TranslateKeyDown, KeepsHundredsOfKeysTypedAheadInOrder) {
  KeyQueue keys;
  std::vector<uint8_t> expected;
  for (int i = 0; i < 300; ++i) {
    if (i % 3 == 0) {
      TranslateKeyDown("F2", "F2", 0, false, keys);
      expected.insert(expected.end(), {0, 60});
    } else {
      const char character = static_cast<char>('a' + i % 26);
      TranslateKeyDown("", std::string(1, character), 0, false, keys);
      expected.push_back(static_cast<uint8_t>(character));
    }
  }
  EXPECT_EQ(Drain(keys), expected);
}

}  // namespace
