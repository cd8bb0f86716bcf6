// The Cursor's keys, both ways round: what an arrow does to the Cursor beside the Gap, and the
// keys that bring the Cursor onto a neighbour of the Gap and tip its stone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/pc/key_codes.h"
#include "rules/board.h"

// The four arrows, by the byte that follows an extended key's 0 (the letters H, P, K and M
// share these codes).
enum class Arrow : uint8_t { Up = kScanUp, Down = kScanDown, Left = kScanLeft, Right = kScanRight };

// The arrow a key byte stands for, if any.
std::optional<Arrow> ArrowOfKey(uint8_t key);

// The arrow that undoes `arrow`: the one that brings the Cursor back onto the Gap.
Arrow OppositeArrow(Arrow arrow);

// What an arrow does to the Cursor.
enum class CursorStep : uint8_t {
  Refused,  // the refusal cue, nothing moves
  OffGap,   // from the Gap onto one of its edge neighbours
  OntoGap,  // from a neighbour back onto the Gap
};
struct CursorMove {
  CursorStep step = CursorStep::Refused;
  CellPosition reached{};  // the Cursor's cell after the move (its own when refused)
};

// The move `arrow` makes with the Gap and the Cursor where they stand, the Cursor on the Gap or
// on one of its neighbours and `cursorShape` its cell's orientation. The reached cell's centre
// is the Gap's moved by one step of the board, as the play loop keeps it.
CursorMove MoveCursor(BoardSize size, const CellPosition& gap, const CellPosition& cursor, Orientation cursorShape,
                      Arrow arrow);

// The arrow that moves the Cursor from the Gap onto its edge neighbour `neighbour`.
Arrow ArrowOnto(const CellPosition& gap, const CellPosition& neighbour);

// The key bytes of one tip, as a keyboard gives them: an arrow as 0 and its scan code, Return
// as 13.
struct TipKeys {
  static constexpr int kMost = 5;  // back onto the Gap, onto the stone, Return
  std::array<uint8_t, kMost> bytes{};
  uint8_t count = 0;
};

// The keys that bring the Cursor from `cursor` (on the Gap or on one of its neighbours) onto
// the Gap's neighbour `stone` and tip it: back onto the Gap first when the Cursor stands on
// another neighbour, then the arrow onto `stone`, then Return. Only the cells' columns and rows
// are read.
TipKeys KeysToTip(const CellPosition& gap, const CellPosition& cursor, const CellPosition& stone);
