// The PC's key table: a key and its modifiers in, the BIOS's bytes out.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/machine/pc_keyboard.h"

void PrintTo(const PcKeyCodes& codes, std::ostream* out) {
  switch (codes.kind) {
    case PcKeyCodes::Kind::FromText: *out << "text"; break;
    case PcKeyCodes::Kind::Nothing: *out << "nothing"; break;
    case PcKeyCodes::Kind::Character: *out << "character " << int{codes.code}; break;
    case PcKeyCodes::Kind::Extended: *out << "0, " << int{codes.code}; break;
  }
}

namespace {

using Kind = PcKeyCodes::Kind;

constexpr PcKeyCodes kText{Kind::FromText, 0};
constexpr PcKeyCodes kNothing{Kind::Nothing, 0};
// The codes counted up in the tests below, 0 to 255 each.
PcKeyCodes Char(int code) { return {Kind::Character, static_cast<uint8_t>(code)}; }
PcKeyCodes Ext(int scan) { return {Kind::Extended, static_cast<uint8_t>(scan)}; }

constexpr PcModifiers kPlain{};
constexpr PcModifiers kShift{.shift = true};
constexpr PcModifiers kCtrl{.ctrl = true};
constexpr PcModifiers kAlt{.alt = true};
constexpr PcModifiers kAltGr{.altGr = true};
constexpr PcModifiers kNumLock{.numLock = true};

PcKey Offset(PcKey first, int by) { return static_cast<PcKey>(static_cast<int>(first) + by); }

// Runs of keys whose codes count up: F1-F10 in every column, the letters' Ctrl codes in the
// alphabet's order and their Alt codes in the keyboard's rows, the digits' Alt codes.
TEST(PcKeyboard, RunsOfKeysCountUp) {
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("F" + std::to_string(i + 1));
    const PcKey key = Offset(PcKey::F1, i);
    EXPECT_EQ(PcKeyPress(key, kPlain), Ext(59 + i));
    EXPECT_EQ(PcKeyPress(key, kShift), Ext(84 + i));
    EXPECT_EQ(PcKeyPress(key, kCtrl), Ext(94 + i));
    EXPECT_EQ(PcKeyPress(key, kAlt), Ext(104 + i));
  }
  struct Row {
    std::string letters;
    PcKey first;
    uint8_t firstScan;
  };
  for (const Row& row : {Row{"QWERTYUIOP", PcKey::KeyQ, 16}, Row{"ASDFGHJKL", PcKey::KeyA, 30},
                         Row{"ZXCVBNM", PcKey::KeyZ, 44}}) {
    for (size_t i = 0; i < row.letters.size(); ++i) {
      SCOPED_TRACE(std::string(1, row.letters[i]));
      const PcKey key = Offset(row.first, static_cast<int>(i));
      EXPECT_EQ(PcKeyPress(key, kCtrl), Char(row.letters[i] - 'A' + 1));
      EXPECT_EQ(PcKeyPress(key, kAlt), Ext(row.firstScan + static_cast<int>(i)));
      EXPECT_EQ(PcKeyPress(key, PcModifiers{.shift = true, .ctrl = true}), Char(row.letters[i] - 'A' + 1));
      EXPECT_EQ(PcKeyPress(key, kPlain), kText);
      EXPECT_EQ(PcKeyPress(key, kShift), kText);
    }
  }
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("digit key " + std::to_string(i + 1));
    EXPECT_EQ(PcKeyPress(Offset(PcKey::Digit1, i), kAlt), Ext(120 + i));
  }
}

struct Case {
  std::string what;
  PcKey key;
  PcModifiers modifiers;
  PcKeyCodes codes;
};

// Keys with codes of their own, and the rules between the modifiers.
std::vector<Case> Cases() {
  return {
      {"F11", PcKey::F11, kPlain, Ext(133)},
      {"F12", PcKey::F12, kPlain, Ext(134)},
      {"Shift+F11", PcKey::F11, kShift, Ext(135)},
      {"Shift+F12", PcKey::F12, kShift, Ext(136)},
      {"Ctrl+F11", PcKey::F11, kCtrl, Ext(137)},
      {"Ctrl+F12", PcKey::F12, kCtrl, Ext(138)},
      {"Alt+F11", PcKey::F11, kAlt, Ext(139)},
      {"Alt+F12", PcKey::F12, kAlt, Ext(140)},
      // Return, Esc, Backspace, Tab.
      {"Return", PcKey::Enter, kPlain, Char(13)},
      {"Shift+Return", PcKey::Enter, kShift, Char(13)},
      {"Ctrl+Return", PcKey::Enter, kCtrl, Char(10)},
      {"Alt+Return", PcKey::Enter, kAlt, Ext(28)},
      {"Ctrl+keypad Enter", PcKey::NumpadEnter, kCtrl, Char(10)},
      {"Alt+keypad Enter", PcKey::NumpadEnter, kAlt, Ext(166)},
      {"Esc", PcKey::Escape, kPlain, Char(27)},
      {"Ctrl+Esc", PcKey::Escape, kCtrl, Char(27)},
      {"Alt+Esc", PcKey::Escape, kAlt, Ext(1)},
      {"Backspace", PcKey::Backspace, kPlain, Char(8)},
      {"Ctrl+Backspace", PcKey::Backspace, kCtrl, Char(127)},
      {"Alt+Backspace", PcKey::Backspace, kAlt, Ext(14)},
      {"Tab", PcKey::Tab, kPlain, Char(9)},
      {"Shift+Tab", PcKey::Tab, kShift, Ext(15)},
      {"Ctrl+Tab", PcKey::Tab, kCtrl, Ext(148)},
      {"Alt+Tab", PcKey::Tab, kAlt, Ext(165)},
      // Ctrl and Alt on the punctuation and digit keys; most have no Ctrl code.
      {"Ctrl+[", PcKey::BracketLeft, kCtrl, Char(27)},
      {"Ctrl+\\", PcKey::Backslash, kCtrl, Char(28)},
      {"Ctrl+]", PcKey::BracketRight, kCtrl, Char(29)},
      {"Ctrl+6", PcKey::Digit6, kCtrl, Char(30)},
      {"Ctrl+-", PcKey::Minus, kCtrl, Char(31)},
      {"Ctrl+2, the character 0", PcKey::Digit2, kCtrl, Ext(3)},
      {"Ctrl+1", PcKey::Digit1, kCtrl, kNothing},
      {"Ctrl+=", PcKey::Equal, kCtrl, kNothing},
      {"Ctrl+;", PcKey::Semicolon, kCtrl, kNothing},
      {"Alt+-", PcKey::Minus, kAlt, Ext(130)},
      {"Alt+=", PcKey::Equal, kAlt, Ext(131)},
      {"Alt+[", PcKey::BracketLeft, kAlt, Ext(26)},
      {"Alt+]", PcKey::BracketRight, kAlt, Ext(27)},
      {"Alt+;", PcKey::Semicolon, kAlt, Ext(39)},
      {"Alt+'", PcKey::Quote, kAlt, Ext(40)},
      {"Alt+`", PcKey::Backquote, kAlt, Ext(41)},
      {"Alt+\\", PcKey::Backslash, kAlt, Ext(43)},
      {"Alt+,", PcKey::Comma, kAlt, Ext(51)},
      {"Alt+.", PcKey::Period, kAlt, Ext(52)},
      {"Alt+/", PcKey::Slash, kAlt, Ext(53)},
      {"Ctrl+Space", PcKey::Space, kCtrl, Char(32)},
      {"Alt+Space", PcKey::Space, kAlt, Char(32)},
      {"Space", PcKey::Space, kPlain, kText},
      {"the 102nd key", PcKey::IntlBackslash, kPlain, kText},
      {"Alt+the 102nd key", PcKey::IntlBackslash, kAlt, kNothing},
      // The grey cursor block.
      {"Shift+Up", PcKey::ArrowUp, kShift, Ext(72)},
      {"Shift+Home", PcKey::Home, kShift, Ext(71)},
      {"Ctrl+Left", PcKey::ArrowLeft, kCtrl, Ext(115)},
      {"Ctrl+Right", PcKey::ArrowRight, kCtrl, Ext(116)},
      {"Ctrl+End", PcKey::End, kCtrl, Ext(117)},
      {"Ctrl+PgDn", PcKey::PageDown, kCtrl, Ext(118)},
      {"Ctrl+Home", PcKey::Home, kCtrl, Ext(119)},
      {"Ctrl+PgUp", PcKey::PageUp, kCtrl, Ext(132)},
      {"Ctrl+Up", PcKey::ArrowUp, kCtrl, Ext(141)},
      {"Ctrl+Down", PcKey::ArrowDown, kCtrl, Ext(145)},
      {"Ctrl+Ins", PcKey::Insert, kCtrl, Ext(146)},
      {"Ctrl+Del", PcKey::Delete, kCtrl, Ext(147)},
      {"Alt+Home", PcKey::Home, kAlt, Ext(151)},
      {"Alt+Up", PcKey::ArrowUp, kAlt, Ext(152)},
      {"Alt+PgUp", PcKey::PageUp, kAlt, Ext(153)},
      {"Alt+Left", PcKey::ArrowLeft, kAlt, Ext(155)},
      {"Alt+Right", PcKey::ArrowRight, kAlt, Ext(157)},
      {"Alt+End", PcKey::End, kAlt, Ext(159)},
      {"Alt+Down", PcKey::ArrowDown, kAlt, Ext(160)},
      {"Alt+PgDn", PcKey::PageDown, kAlt, Ext(161)},
      {"Alt+Ins", PcKey::Insert, kAlt, Ext(162)},
      {"Alt+Del", PcKey::Delete, kAlt, Ext(163)},
      // Alt before Ctrl before Shift.
      {"Alt+Shift+B", PcKey::KeyB, {.shift = true, .alt = true}, Ext(48)},
      {"Ctrl+Alt+B", PcKey::KeyB, {.ctrl = true, .alt = true}, Ext(48)},
      {"Ctrl+Shift+F8", PcKey::F8, {.shift = true, .ctrl = true}, Ext(101)},
      {"Ctrl+Alt+Del", PcKey::Delete, {.ctrl = true, .alt = true}, Ext(163)},
      // AltGr types through the layout, also as Ctrl+Alt; on other keys it is Alt.
      {"AltGr+Q", PcKey::KeyQ, kAltGr, kText},
      {"AltGr reported with Ctrl", PcKey::KeyQ, {.ctrl = true, .altGr = true}, kText},
      {"AltGr+Shift+7", PcKey::Digit7, {.shift = true, .altGr = true}, kText},
      {"AltGr+F1", PcKey::F1, kAltGr, Ext(104)},
      {"AltGr+Left", PcKey::ArrowLeft, kAltGr, Ext(155)},
      // The keypad: cursor keys with NumLock off, digits with it on; Shift turns NumLock round.
      {"keypad 8", PcKey::Numpad8, kPlain, Ext(72)},
      {"keypad 8 with NumLock", PcKey::Numpad8, kNumLock, kText},
      {"Shift+keypad 8", PcKey::Numpad8, kShift, kText},
      {"Shift+keypad 8 with NumLock", PcKey::Numpad8, {.shift = true, .numLock = true}, Ext(72)},
      {"Ctrl+keypad 8", PcKey::Numpad8, kCtrl, Ext(141)},
      {"Ctrl+keypad 8 with NumLock", PcKey::Numpad8, {.ctrl = true, .numLock = true}, Ext(141)},
      {"Alt+keypad 8", PcKey::Numpad8, kAlt, kNothing},
      {"keypad 7", PcKey::Numpad7, kPlain, Ext(71)},
      {"keypad 0", PcKey::Numpad0, kPlain, Ext(82)},
      {"keypad .", PcKey::NumpadDecimal, kPlain, Ext(83)},
      {"keypad . with NumLock", PcKey::NumpadDecimal, kNumLock, kText},
      {"Ctrl+keypad .", PcKey::NumpadDecimal, kCtrl, Ext(147)},
      {"keypad 5", PcKey::Numpad5, kPlain, kNothing},
      {"keypad 5 with NumLock", PcKey::Numpad5, kNumLock, kText},
      {"Ctrl+keypad 5", PcKey::Numpad5, kCtrl, Ext(143)},
      {"Ctrl+keypad 9", PcKey::Numpad9, kCtrl, Ext(132)},
      {"Ctrl+keypad 1", PcKey::Numpad1, kCtrl, Ext(117)},
      {"keypad +", PcKey::NumpadAdd, kPlain, kText},
      {"Ctrl+keypad /", PcKey::NumpadDivide, kCtrl, Ext(149)},
      {"Ctrl+keypad *", PcKey::NumpadMultiply, kCtrl, Ext(150)},
      {"Ctrl+keypad -", PcKey::NumpadSubtract, kCtrl, Ext(142)},
      {"Ctrl+keypad +", PcKey::NumpadAdd, kCtrl, Ext(144)},
      {"Alt+keypad /", PcKey::NumpadDivide, kAlt, Ext(164)},
      {"Alt+keypad *", PcKey::NumpadMultiply, kAlt, Ext(55)},
      {"Alt+keypad -", PcKey::NumpadSubtract, kAlt, Ext(74)},
      {"Alt+keypad +", PcKey::NumpadAdd, kAlt, Ext(78)},
  };
}

TEST(PcKeyboard, KeysGiveTheBiosCodes) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PcKeyPress(c.key, c.modifiers), c.codes);
  }
}

TEST(PcKeyboard, PushesTheBytesOfEachKind) {
  KeyQueue keys;
  for (PcKeyCodes codes : {Char(13), Ext(72), kText, kNothing, Ext(3)}) PushKeyCodes(codes, keys);
  std::vector<uint8_t> bytes;
  while (!keys.Empty()) bytes.push_back(keys.Take().byte);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{13, 0, 72, 0, 3}));
}

}  // namespace
