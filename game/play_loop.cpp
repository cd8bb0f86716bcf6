// The play loop: one pass per key byte, each followed by the win test and the Esc test.
#include "game/play_loop.h"

#include <optional>

#include "draw/stones.h"
#include "game/tip.h"
#include "rules/cursor.h"
#include "rules/win.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/palette.h"
#include "platform/platform.h"
#include "game/sound.h"

namespace {

// Key bytes the loop acts on besides the arrows (rules/cursor.h). The arrows are the second
// byte of an extended key, so the letters H, P, K and M act like them.
constexpr uint8_t kReturnKey = kKeyReturn;
constexpr uint8_t kEscapeKey = kKeyEscape;

// One game's play: the Gap, the Cursor and the board size.
class Play {
 public:
  explicit Play(GameState& game)
      : game_(game),
        size_(game.Size),
        gap_{game.CursorColumn, game.CursorRow, game.CursorX, game.CursorY},
        cursor_(gap_) {}

  const CellPosition& gap() const { return gap_; }
  const CellPosition& cursor() const { return cursor_; }

  void Dispatch(uint8_t key) {
    if (const std::optional<Arrow> arrow = ArrowOfKey(key)) return Move(*arrow);
    if (key == kReturnKey) Tip();
    // any other byte: no meaning here, no cue
  }

 private:
  bool OnGap() const { return cursor_.column == gap_.column && cursor_.row == gap_.row; }

  void Move(Arrow arrow) {
    const CursorMove move = MoveCursor(size_, gap_, cursor_, game_.CursorOrientation, arrow);
    switch (move.step) {
      case CursorStep::Refused:
        return Beep();
      case CursorStep::OffGap:
        return MoveOffGap(move.reached);
      case CursorStep::OntoGap:
        return MoveBackOntoGap();
    }
  }

  // From the Gap to one of its edge neighbours: the Gap's outline goes black, the reached
  // cell's turns white.
  void MoveOffGap(const CellPosition& reached) {
    const Orientation gapShape = game_.CursorOrientation;
    const Orientation reachedShape = Opposite(gapShape);
    DrawOutline(gapShape, gap_.x, gap_.y, palette::kBlack, size_);
    DrawOutline(reachedShape, reached.x, reached.y, palette::kWhite, size_);
    cursor_ = reached;
    game_.CursorOrientation = reachedShape;
  }

  void MoveBackOntoGap() {
    const Orientation cursorShape = game_.CursorOrientation;
    const Orientation gapShape = Opposite(cursorShape);
    DrawOutline(cursorShape, cursor_.x, cursor_.y, palette::kBlack, size_);
    DrawOutline(gapShape, gap_.x, gap_.y, palette::kWhite, size_);
    cursor_ = gap_;
    game_.CursorOrientation = gapShape;
  }

  void Tip() {
    if (OnGap()) return Beep();
    // The Cursor's cell becomes the Gap; the Cursor stays, and so does its orientation.
    TipStone(game_, gap_, cursor_);
  }

  GameState& game_;
  BoardSize size_;
  CellPosition gap_;
  CellPosition cursor_;
};

}  // namespace

void PlayLoop(GameState& game, PlayObserver* observer) {
  Play play(game);
  for (;;) {
    if (observer) observer->BeforeKey(game, play.gap(), play.cursor());
    // Every byte makes a pass, the 0 before an extended key's scan code included.
    const uint16_t key = ReadKeyCode();
    play.Dispatch(static_cast<uint8_t>(key));
    if (observer) observer->AfterKey(game, static_cast<uint8_t>(key));
    if (IsWon(game)) break;
    if (key == kEscapeKey) break;
  }
  if (!IsWon(game)) return;  // given up with Esc
  PlayVictoryMelody();
  if (observer) observer->AfterVictoryMelody();
  // Two confirming lines; Returns typed during the melody count.
  ReadLine();
  ReadLine();
}
