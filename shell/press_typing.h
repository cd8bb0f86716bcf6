// Typing for presses of the pointer: the keys a player would type for a press on the menu, on
// a stone next to the Gap (game/press_keys), or after a won game.
#pragma once

#include "game/play_loop.h"
#include "platform/platform.h"
#include "rules/board.h"
#include "shell/asking.h"

// Turns presses into keys as the run's press translator (the session keeps one for the whole
// run), each when its turn to be read comes, from the state at that moment; it follows every play loop to know
// where the Gap and the Cursor stand.
// - The text screen (the menu, with the help beside it or not): a press on an entry's line
//   gives its function key; elsewhere nothing. The help screen is left, as with keys, only by
//   what leaves the menu: its entries stay beside it.
// - The game screen: during play PlayPressKeys; after a won game's melody Return.
// - A secondary press (the right button, the page's Give up) gives Esc during play; with
//   `asking` only when it answers the question "Give up this game?" that the one before asked
//   (a single one gives nothing up). Elsewhere nothing.
// A press made on one screen and read on the other (tapped ahead of a switch) gives nothing.
class PressTyping final : public PressTranslator, public PlayObserver {
 public:
  explicit PressTyping(const GameState& game, AskTwice* asking = nullptr);
  PressTyping(const PressTyping&) = delete;
  PressTyping& operator=(const PressTyping&) = delete;

  PressBytes KeysOf(const PointerPress& press) override;
  void BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) override;

 private:
  const GameState& game_;
  AskTwice* asking_;
  CellPosition gap_{};
  CellPosition cursor_{};
};
