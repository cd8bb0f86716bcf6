// The corner regions shown on request: during play the key C draws the borders between the
// three corner regions and the centre over the board, until the next key. A comfort: the
// original ignores C in play.
#pragma once

#include <array>

#include "game/play_loop.h"
#include "platform/platform.h"
#include "rules/board.h"

// The key that shows the borders, either case.
constexpr uint8_t kShowRegionsKey = 'c';

// The three lines between the corner regions and the centre: the triangle through the middles
// of the board's sides.
std::array<ScreenLine, 3> RegionBorderLines(BoardSize size);

// Follows play and draws the borders after the key C (when the comforts are on).
class RegionBorders final : public PlayObserver {
 public:
  explicit RegionBorders(bool on) : on_(on) {}
  void BeforeKey(const GameState& /*game*/, const CellPosition& /*gap*/, const CellPosition& /*cursor*/) override {}
  void AfterKey(const GameState& game, uint8_t key) override;

 private:
  bool on_;
};
