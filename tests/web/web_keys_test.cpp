// The web page's key translation: each kind of key, and which keys stay the browser's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/web_keys.h"

namespace {

using namespace key_modifier;

struct KeyCase {
  std::string key;
  unsigned modifiers;
  bool repeat;
  KeyVerdict verdict;
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Drain(KeyQueue& keys) {
  std::vector<uint8_t> bytes;
  while (!keys.Empty()) bytes.push_back(keys.Pop());
  return bytes;
}

TEST(TranslateKeyDown, GivesThePcBytesAndTheVerdictOfEveryKindOfKey) {
  const KeyCase cases[] = {
      // Characters come from the key's value, so ';' and 'B' work on any layout.
      {";", 0, false, KeyVerdict::Game, {59}},
      {"B", kShift, false, KeyVerdict::Game, {66}},
      {"b", 0, true, KeyVerdict::Game, {98}},
      {" ", 0, false, KeyVerdict::Game, {32}},
      {"\xC3\xA4", 0, false, KeyVerdict::Game, {0x84}},         // ä is in code page 437
      {"@", kCtrl | kAlt | kAltGraph, false, KeyVerdict::Game, {64}},  // AltGr+Q on a German layout
      {"\xE2\x82\xAC", kAltGraph, false, KeyVerdict::Game, {}},  // € is not: kept, gives nothing
      // Keys with a character code.
      {"Enter", 0, false, KeyVerdict::Game, {13}},
      {"Escape", 0, false, KeyVerdict::Game, {27}},
      {"Backspace", 0, false, KeyVerdict::Game, {8}},
      {"Tab", 0, false, KeyVerdict::Game, {9}},
      {"Tab", kShift, false, KeyVerdict::Game, {0, 15}},
      // Extended keys: 0 and the scan code.
      {"F1", 0, false, KeyVerdict::Game, {0, 59}},
      {"F3", 0, false, KeyVerdict::Game, {0, 61}},
      {"F5", 0, false, KeyVerdict::Game, {0, 63}},
      {"F8", 0, false, KeyVerdict::Game, {0, 66}},
      {"F10", 0, false, KeyVerdict::Game, {0, 68}},
      {"ArrowUp", 0, false, KeyVerdict::Game, {0, 72}},
      {"ArrowLeft", 0, true, KeyVerdict::Game, {0, 75}},
      {"ArrowRight", kShift, false, KeyVerdict::Game, {0, 77}},
      {"ArrowDown", 0, false, KeyVerdict::Game, {0, 80}},
      {"Home", 0, false, KeyVerdict::Game, {0, 71}},
      {"PageUp", 0, false, KeyVerdict::Game, {0, 73}},
      {"End", 0, false, KeyVerdict::Game, {0, 79}},
      {"PageDown", 0, false, KeyVerdict::Game, {0, 81}},
      {"Insert", 0, false, KeyVerdict::Game, {0, 82}},
      {"Delete", 0, false, KeyVerdict::Game, {0, 83}},
      // Alt+Enter is the page's full screen; its repeats do nothing.
      {"Enter", kAlt, false, KeyVerdict::ToggleFullscreen, {}},
      {"Enter", kAlt, true, KeyVerdict::Game, {}},
      // The browser's: its shortcuts, F11 and F12, and keys that mean nothing here.
      {"r", kCtrl, false, KeyVerdict::Browser, {}},
      {"F5", kCtrl, false, KeyVerdict::Browser, {}},
      {"l", kMeta, false, KeyVerdict::Browser, {}},
      {"ArrowLeft", kAlt, false, KeyVerdict::Browser, {}},
      {"F11", 0, false, KeyVerdict::Browser, {}},
      {"F12", 0, false, KeyVerdict::Browser, {}},
      {"Shift", kShift, false, KeyVerdict::Browser, {}},
      {"Dead", 0, false, KeyVerdict::Browser, {}},
      {"Unidentified", 0, false, KeyVerdict::Browser, {}},
      {"", 0, false, KeyVerdict::Browser, {}},
  };
  for (const KeyCase& c : cases) {
    KeyQueue keys;
    EXPECT_EQ(TranslateKeyDown(c.key, c.modifiers, c.repeat, keys), c.verdict) << "key '" << c.key << "'";
    EXPECT_EQ(Drain(keys), c.bytes) << "key '" << c.key << "'";
  }
}

TEST(TranslateKeyDown, KeepsHundredsOfKeysTypedAheadInOrder) {
  KeyQueue keys;
  std::vector<uint8_t> expected;
  for (int i = 0; i < 300; ++i) {
    if (i % 3 == 0) {
      TranslateKeyDown("F2", 0, false, keys);
      expected.insert(expected.end(), {0, 60});
    } else {
      const char character = static_cast<char>('a' + i % 26);
      TranslateKeyDown(std::string(1, character), 0, false, keys);
      expected.push_back(static_cast<uint8_t>(character));
    }
  }
  EXPECT_EQ(Drain(keys), expected);
}

}  // namespace
