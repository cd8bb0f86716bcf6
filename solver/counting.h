// Whether a board can be won at all, by counting.
//
// A DoubleSided stone turns over at every tip and every tip takes it to a cell of the other
// orientation, so the colour a stone shows in any Up cell, and the one it shows in any Down
// cell, never change: each stone is of one kind (colour in Up cells, colour in Down cells),
// 16 kinds in all. A single-sided stone shows its one colour in both. A won board has every
// region cell filled by a stone that shows the region's colour there, so the question is one of
// supply and demand between the stone kinds and six kinds of slot (region by orientation); by
// Hall's theorem it can be filled exactly when no set of slot kinds needs more stones than there
// are stones of the kinds that fit one of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "rules/board.h"

constexpr int kColours = 4;
constexpr int kStoneKinds = kColours * kColours;
constexpr int kSlotKinds = 6;  // region (left, right, top) by orientation (Up, Down)
constexpr int kNoKind = -1;     // the Gap
constexpr int kNotAStone = -2;  // a grid code that is neither a stone colour nor the Gap

// A stone colour (codes 1 to 4) as 0 to 3, and back.
constexpr int ColourIndex(StoneColour colour) { return static_cast<int>(colour) - 1; }
constexpr StoneColour ColourOfIndex(int index) { return static_cast<StoneColour>(index + 1); }

// Stone kind from the colours shown in an Up and in a Down cell.
constexpr int StoneKind(StoneColour inUp, StoneColour inDown) { return ColourIndex(inUp) * kColours + ColourIndex(inDown); }
constexpr StoneColour ShownInUp(int kind) { return ColourOfIndex(kind / kColours); }
constexpr StoneColour ShownInDown(int kind) { return ColourOfIndex(kind % kColours); }
constexpr int SlotKind(int region, Orientation orientation) { return region * 2 + (orientation == Orientation::Up ? 0 : 1); }

// The kind of the stone on (column, row) of `game`, a cell of this orientation: kNoKind on the
// Gap, kNotAStone when a grid holds some other code there.
int StoneKindOn(const GameState& game, int16_t column, int16_t row, Orientation orientation);

// The stone kind on every cell of the board graph of `game` (solver/board_graph), kNoKind on the
// Gap, and the Gap's cell number. False when a grid holds a code that is neither, or the board
// has not one Gap.
bool ReadKinds(const GameState& game, int8_t* kind, int& gap);

using SlotCounts = std::array<int, kSlotKinds>;
using StoneCounts = std::array<int, kStoneKinds>;

// Which slot kinds each stone kind fits, as a bit set, for the three corner colours.
struct Fits {
  std::array<uint8_t, kStoneKinds> slots{};
};
Fits FitsFor(const GameState& game);

// Why a board cannot be won: a set of slot kinds (bit set) that needs more stones than exist
// of the kinds that fit them.
struct Shortage {
  uint8_t slots = 0;
  int needed = 0;
  int available = 0;
};

// True when the stones can fill the slots; otherwise `shortage` names a set that proves it cannot.
bool CanFill(const SlotCounts& demand, const StoneCounts& supply, const Fits& fits, Shortage* shortage);

// The counts of a position: the slots of the three regions and the kinds of all its stones.
void CountBoard(const GameState& game, SlotCounts& demand, StoneCounts& supply);

// The counting test on a whole board (any position of it: the counts never change in play).
bool CanBeWon(const GameState& game, Shortage* shortage = nullptr);

// The shortage in words, e.g. "the left region's Up cells and the top region's Down cells need
// 40 stones that show red in an Up cell or green in a Down cell; only 37 exist".
std::string DescribeShortage(const Shortage& shortage, const GameState& game);
