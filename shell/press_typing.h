// Typing for presses of the pointer: the keys a player would type for a press on the menu, on
// a stone next to the Gap, or after a won game.
#pragma once

#include "game/play_loop.h"
#include "platform/platform.h"
#include "rules/board.h"

// The keys of a press at pixel (x, y) of the game screen during play, the Gap and the Cursor
// where they stand. A press on the Gap's own cell (its outline included) gives nothing. Else it
// goes to the Gap's edge neighbour whose centre is nearest, if that lies within one cell's
// height of the press and no other neighbour's centre is as near: the arrows that bring the
// Cursor onto it, as the cursor rules allow (back onto the Gap first, when the Cursor is on
// another neighbour), then Return. Anywhere else nothing.
PressBytes PlayPressKeys(const GameState& game, const CellPosition& gap, const CellPosition& cursor, int x, int y);

// Turns presses into keys as the run's press translator (the session keeps one for the whole
// run), each when its turn to be read comes, from the state at that moment; it follows every play loop to know
// where the Gap and the Cursor stand.
// - The text screen (the menu, with the help beside it or not): a press on an entry's line
//   gives its function key; elsewhere nothing. The help screen is left, as with keys, only by
//   what leaves the menu: its entries stay beside it.
// - The game screen: during play PlayPressKeys; after a won game's melody Return.
// A press made on one screen and read on the other (tapped ahead of a switch) gives nothing.
class PressTyping final : public PressTranslator, private PlayObserver {
 public:
  explicit PressTyping(const GameState& game);
  PressTyping(const PressTyping&) = delete;
  PressTyping& operator=(const PressTyping&) = delete;

  PressBytes KeysOf(const PointerPress& press) override;

 private:
  void BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) override;

  const GameState& game_;
  CellPosition gap_{};
  CellPosition cursor_{};
  ObservedPlay observed_{*this};
};
