// The news of play for the host (TellHost): a game's start with where its board lies, its tips,
// its win and its giving up.
#pragma once

#include "game/play_loop.h"
#include "platform/platform.h"
#include "rules/board.h"

// The rectangle of the game screen that holds the board of this size, its CornerStones included.
ScreenBox BoardBox(BoardSize size);

// Where play stands with the Cursor on `cursor`: its stone, and the stones at home.
PlaySituation SituationOf(const GameState& game, const CellPosition& cursor);

// Tells the host the news of the play loops it follows (the run's Session has one): Started
// before a game's first key is read, and before each key where play stands; Tipped after each
// tip, Won or GivenUp after the key that ends it.
class GameNewsTeller final : public PlayObserver {
 public:
  void BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) override;
  void AfterKey(const GameState& game, uint8_t key) override;

 private:
  bool inGame_ = false;
  bool cursorOnStone_ = false;  // off the Gap at the last key read: Return tips
};
