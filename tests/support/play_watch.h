// Watching a play loop from a test: a callback before every key read, with the Gap and Cursor.
#pragma once

#include <functional>

#include "game/play_loop.h"

// `beforeKey` is called before every key read of the play loops it is handed to.
class PlayWatch final : public PlayObserver {
 public:
  using BeforeKeyFn = std::function<void(const GameState& game, const CellPosition& gap, const CellPosition& cursor)>;

  explicit PlayWatch(BeforeKeyFn beforeKey = {}) : beforeKey_(std::move(beforeKey)) {}
  void BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) override {
    if (beforeKey_) beforeKey_(game, gap, cursor);
  }

 private:
  BeforeKeyFn beforeKey_;
};
