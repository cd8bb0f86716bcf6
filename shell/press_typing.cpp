// From a press to the key bytes a player would type for it: on the menu here, on the board
// through the board's own presses (game/press_keys).
#include "shell/press_typing.h"

#include <optional>
#include <string_view>

#include "game/press_keys.h"
#include "platform/pc/key_codes.h"
#include "rules/win.h"
#include "shell/menu.h"

namespace {
constexpr std::string_view kGiveUpQuestion = "Give up this game?";
}  // namespace

PressTyping::PressTyping(const GameState& game, AskTwice* asking) : game_(game), asking_(asking) {}

void PressTyping::BeforeKey(const GameState&, const CellPosition& gap, const CellPosition& cursor) {
  gap_ = gap;
  cursor_ = cursor;
}

PressBytes PressTyping::KeysOf(const PointerPress& press) {
  PressBytes keys;
  if (press.secondary) {
    // Only a game in play is given up.
    if (GraphicsShown() && !IsWon(game_) && (!asking_ || asking_->Answered(kGiveUpQuestion))) keys.Add(kKeyEscape);
    return keys;
  }
  if (press.onText == GraphicsShown()) return keys;  // made on the other screen
  if (press.onText) {
    if (const std::optional<uint8_t> key = MenuKeyAt(press.x, press.y)) {
      keys.Add(kExtendedKeyPrefix);
      keys.Add(*key);
    }
    return keys;
  }
  // The play loop leaves a won board behind only to play the melody and read the two lines.
  if (IsWon(game_)) {
    keys.Add(kKeyReturn);
    return keys;
  }
  return PlayPressKeys(game_, gap_, cursor_, press.x, press.y);
}
