// The play loop driven through the headless keyboard: Cursor moves, refusals, tips, Esc, a win.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rules/geometry.h"
#include "game/play_loop.h"
#include "game/sound.h"
#include "tests/draw/reference_drawing.h"
#include "tests/game/game_setup.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/play_watch.h"

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kReturn = 13;
constexpr ToneRecord kBeepTone{440, 0, 25};

// The keys of a case: U, D, L, R for the arrows, T for Return.
uint8_t ScanCode(char key) {
  switch (key) {
    case 'U': return 72;
    case 'D': return 80;
    case 'L': return 75;
    case 'R': return 77;
    default: return kReturn;
  }
}

struct MoveCase {
  BoardSize size;
  std::pair<int16_t, int16_t> start;  // the Gap and the Cursor at entry
  std::string keys;
  std::pair<int16_t, int16_t> cursor, gap;  // where they stand after the keys
  int beeps;
};

// Start moves, refusals at the CornerStones and the board's edges, the column rule between
// rows 1 and 2 and between higher rows, and moves back onto the Gap.
const std::vector<MoveCase> kMoves = {
    {BoardSize::Mini, {7, 4}, "U", {7, 4}, {7, 4}, 1},
    {BoardSize::Mini, {7, 4}, "D", {8, 3}, {7, 4}, 0},
    {BoardSize::Mini, {7, 4}, "L", {6, 4}, {7, 4}, 0},
    {BoardSize::Mini, {7, 4}, "R", {8, 4}, {7, 4}, 0},
    {BoardSize::Maxi, {10, 5}, "D", {10, 5}, {10, 5}, 1},
    {BoardSize::Maxi, {10, 5}, "U", {9, 6}, {10, 5}, 0},
    {BoardSize::Maxi, {10, 5}, "L", {9, 5}, {10, 5}, 0},
    {BoardSize::Maxi, {10, 5}, "R", {11, 5}, {10, 5}, 0},
    // The same arrow twice: the second is refused; only the opposite arrow returns.
    {BoardSize::Mini, {7, 4}, "LL", {6, 4}, {7, 4}, 1},
    {BoardSize::Mini, {7, 4}, "LUDL", {6, 4}, {7, 4}, 3},
    {BoardSize::Mini, {7, 4}, "LR", {7, 4}, {7, 4}, 0},
    {BoardSize::Mini, {7, 4}, "RL", {7, 4}, {7, 4}, 0},
    {BoardSize::Mini, {7, 4}, "DDLRU", {7, 4}, {7, 4}, 3},
    {BoardSize::Maxi, {10, 5}, "UUDLR", {10, 5}, {10, 5}, 1},
    {BoardSize::Maxi, {10, 5}, "ULRUD", {10, 5}, {10, 5}, 3},
    {BoardSize::Maxi, {10, 5}, "RRUDL", {10, 5}, {10, 5}, 3},
    // Rows 1 and 2 keep the column, higher rows shift it by one.
    {BoardSize::Mini, {5, 1}, "U", {5, 2}, {5, 1}, 0},
    {BoardSize::Mini, {5, 2}, "D", {5, 1}, {5, 2}, 0},
    {BoardSize::Mini, {6, 3}, "U", {5, 4}, {6, 3}, 0},
    {BoardSize::Mini, {5, 4}, "D", {6, 3}, {5, 4}, 0},
    {BoardSize::Mini, {2, 2}, "U", {1, 3}, {2, 2}, 0},
    {BoardSize::Maxi, {25, 1}, "UD", {25, 1}, {25, 1}, 0},
    // CornerStones and edges.
    {BoardSize::Mini, {1, 1}, "L", {1, 1}, {1, 1}, 1},
    {BoardSize::Mini, {17, 1}, "R", {17, 1}, {17, 1}, 1},
    {BoardSize::Maxi, {1, 1}, "L", {1, 1}, {1, 1}, 1},
    {BoardSize::Maxi, {25, 1}, "R", {25, 1}, {25, 1}, 1},
    {BoardSize::Mini, {2, 9}, "U", {2, 9}, {2, 9}, 1},
    {BoardSize::Maxi, {2, 13}, "U", {2, 13}, {2, 13}, 1},
    {BoardSize::Mini, {2, 1}, "D", {2, 1}, {2, 1}, 1},
    {BoardSize::Mini, {1, 3}, "L", {1, 3}, {1, 3}, 1},
    {BoardSize::Mini, {15, 3}, "R", {15, 3}, {15, 3}, 1},
    {BoardSize::Mini, {14, 3}, "R", {15, 3}, {14, 3}, 0},
    {BoardSize::Mini, {3, 9}, "R", {3, 9}, {3, 9}, 1},
    {BoardSize::Maxi, {3, 13}, "R", {3, 13}, {3, 13}, 1},
    {BoardSize::Maxi, {19, 5}, "RLR", {19, 5}, {19, 5}, 1},
    // Return on the Gap beeps; on a stone it tips, and the Cursor stays on the new Gap.
    {BoardSize::Mini, {7, 4}, "T", {7, 4}, {7, 4}, 1},
    {BoardSize::Mini, {7, 4}, "LT", {6, 4}, {6, 4}, 0},
    {BoardSize::Mini, {7, 4}, "LTRT", {7, 4}, {7, 4}, 0},
    {BoardSize::Maxi, {10, 5}, "UTDTD", {10, 5}, {10, 5}, 1},
    {BoardSize::Maxi, {10, 5}, "UTT", {9, 6}, {9, 6}, 1},
};

enum class Typing { Arrows, Letters };

void PrintTo(const MoveCase& c, std::ostream* out) {
  *out << (c.size == BoardSize::Mini ? "Mini" : "Maxi") << " (" << c.start.first << "," << c.start.second
       << ") " << c.keys;
}
void PrintTo(Typing typing, std::ostream* out) {
  *out << (typing == Typing::Arrows ? "arrows" : "letters");
}

class MoveTest : public HeadlessTest,
                 public ::testing::WithParamInterface<std::tuple<MoveCase, Typing>> {};

// Plays the keys, then Esc, and looks at the loop's positions before it reads the Esc.
TEST_P(MoveTest, CursorEndsWhereTheRulesPutIt) {
  const auto& [c, typing] = GetParam();
  game.LeftCornerColour = StoneColour::Blue;
  game.RightCornerColour = StoneColour::Yellow;
  game.TopCornerColour = StoneColour::Green;
  setup::FillCells(game.FrontBoard, c.size, StoneColour::Red);
  setup::PutGapAt(game, c.size, c.start.first, c.start.second);
  for (char key : c.keys) {
    if (typing == Typing::Arrows && key != 'T') {
      machine.TypeExtended(ScanCode(key));
    } else {
      machine.TypeKey(ScanCode(key));
    }
  }
  machine.TypeKey(kEsc);
  const uint64_t escAt = machine.keysWaiting() - 1;
  std::optional<CellPosition> cursor, gap;
  uint64_t read = 0;
  PlayWatch watch([&](const GameState&, const CellPosition& gapNow, const CellPosition& cursorNow) {
    if (read++ != escAt) return;
    cursor = cursorNow;
    gap = gapNow;
  });

  PlayLoop(game, &watch);

  EXPECT_EQ(machine.keysWaiting(), 0u);
  ASSERT_TRUE(cursor && gap);
  const CellPosition expectedCursor = CellAt(c.size, c.cursor.first, c.cursor.second);
  EXPECT_EQ(*cursor, expectedCursor);
  EXPECT_EQ(*gap, CellAt(c.size, c.gap.first, c.gap.second));
  EXPECT_EQ(game.CursorOrientation, OrientationOf(c.cursor.first, c.cursor.second));
  EXPECT_EQ(game.FrontBoard.at(c.gap.first, c.gap.second), StoneColour::Gap);
  // One complete 440 Hz beep of 25 ms for each refusal, nothing else.
  ASSERT_EQ(machine.tones().size(), static_cast<size_t>(c.beeps));
  for (const ToneRecord& tone : machine.tones()) {
    EXPECT_EQ(tone.hertz, kBeepTone.hertz);
    EXPECT_EQ(tone.lengthMs, kBeepTone.lengthMs);
  }
  // The white outline stands on the Cursor's cell alone: where it was, the outline is black.
  // A tip paints over a few of its pixels, never its horizontal side.
  const reference::PixelSet outline = reference::OutlinePixels(
      OrientationOf(expectedCursor.column, expectedCursor.row), expectedCursor.x,
      expectedCursor.y, c.size);
  const reference::PixelSet white = reference::PixelsOfColour(machine.screen(), palette::kWhite);
  if (c.keys.find('T') == std::string::npos) {
    EXPECT_EQ(white, outline);
  } else {
    EXPECT_EQ(reference::Difference(white, outline).size(), 0u);
    const ScreenPoint side = setup::HorizontalSideMiddle(c.size, expectedCursor);
    EXPECT_EQ(Pixel(side.x, side.y), palette::kWhite);
  }
}

std::string MoveName(const ::testing::TestParamInfo<std::tuple<MoveCase, Typing>>& info) {
  const auto& [c, typing] = info.param;
  std::string keys;
  for (char key : c.keys) keys += key;
  return std::string(c.size == BoardSize::Mini ? "Mini" : "Maxi") + "_" + std::to_string(c.start.first) +
         "_" + std::to_string(c.start.second) + "_" + keys + "_" +
         (typing == Typing::Arrows ? "arrows" : "letters") + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveTest,
                         ::testing::Combine(::testing::ValuesIn(kMoves),
                                            ::testing::Values(Typing::Arrows, Typing::Letters)),
                         MoveName);

class PlayLoopTest : public HeadlessTest {
 protected:
  // A Mini board of red stones, not won, Gap and Cursor on the start cell.
  void SetUp() override {
    game.LeftCornerColour = StoneColour::Blue;
    game.RightCornerColour = StoneColour::Yellow;
    game.TopCornerColour = StoneColour::Green;
    setup::FillCells(game.FrontBoard, BoardSize::Mini, StoneColour::Red);
    setup::PutGapAt(game, BoardSize::Mini, 7, 4);
  }
  // Makes the Mini board won but for the stone at (9, 1): the left region red, the right blue,
  // the top yellow, the centre green; the Gap at (8, 1), the last left cell, with a red stone
  // right of it in the centre.
  void MakeNearlyWon() {
    game.LeftCornerColour = StoneColour::Red;
    game.RightCornerColour = StoneColour::Blue;
    game.TopCornerColour = StoneColour::Yellow;
    setup::FillCells(game.FrontBoard, BoardSize::Mini, StoneColour::Green);
    const struct {
      int16_t row, leftEnd, rightStart;
    } regions[] = {{1, 8, 10}, {2, 7, 11}, {3, 5, 11}, {4, 3, 11}, {5, 1, 11}};
    for (const auto& r : regions) {
      for (int16_t column = 1; column <= CellsInRow(BoardSize::Mini, r.row); ++column) {
        if (column <= r.leftEnd) game.FrontBoard.at(column, r.row) = StoneColour::Red;
        if (column >= r.rightStart) game.FrontBoard.at(column, r.row) = StoneColour::Blue;
      }
    }
    for (int16_t row = 6; row <= 9; ++row) {
      for (int16_t column = 1; column <= CellsInRow(BoardSize::Mini, row); ++column) {
        game.FrontBoard.at(column, row) = StoneColour::Yellow;
      }
    }
    game.FrontBoard.at(9, 1) = StoneColour::Red;
    setup::PutGapAt(game, BoardSize::Mini, 8, 1);
  }
};

// Lower-case letters, digits, function keys and other bytes do nothing and give no cue.
TEST_F(PlayLoopTest, OtherKeysAreIgnoredSilently) {
  const auto before = machine.screen().pixels;
  machine.TypeCharacters("hpkmx9 \t\x01\xff");
  for (uint8_t f = 59; f <= 68; ++f) machine.TypeExtended(f);
  machine.TypeKey(kEsc);
  machine.TypeKey('K');
  game.Size = BoardSize::Mini;
  PlayLoop(game);
  EXPECT_TRUE(machine.tones().empty());
  EXPECT_TRUE(machine.screen().pixels == before);
  EXPECT_EQ(machine.keysWaiting(), 1u);  // the K after Esc is never read
}

// Esc ends the loop after its own pass: no sound, no wait, the outline stays.
TEST_F(PlayLoopTest, EscEndsAtOnce) {
  machine.TypeKey(kEsc);
  machine.TypeCharacters("\r\rK");
  const auto before = machine.screen().pixels;
  game.Size = BoardSize::Mini;
  PlayLoop(game);
  EXPECT_EQ(machine.keysRead(), 1u);
  EXPECT_TRUE(machine.tones().empty());
  EXPECT_EQ(machine.nowMs(), 0u);
  EXPECT_TRUE(machine.screen().pixels == before);
  EXPECT_EQ(game.CursorColumn, 7);  // the start cell is kept
  EXPECT_EQ(game.CursorRow, 4);
}

// The tip that completes the board ends the loop in its own pass; the melody plays before
// anything more is read, then two lines are read, and the keys after them stay unread.
TEST_F(PlayLoopTest, WinningTipEndsWithMelodyAndTwoLines) {
  MakeNearlyWon();
  machine.TypeExtended(77);     // Right: onto the red stone at (9, 1)
  machine.TypeKey(kReturn);     // tip it into the left region: won
  machine.TypeCharacters("ab\r\rK");
  std::vector<size_t> tonesAtRead;
  machine.beforeKeyRead = [&](uint64_t) { tonesAtRead.push_back(machine.tones().size()); };


  game.Size = BoardSize::Mini;
  PlayLoop(game);

  EXPECT_EQ(game.FrontBoard.at(8, 1), StoneColour::Red);
  EXPECT_EQ(game.FrontBoard.at(9, 1), StoneColour::Gap);
  const std::vector<ToneRecord> melody = {{880, 0, 200},    {1320, 200, 300}, {1520, 500, 300},
                                          {1320, 800, 400}, {880, 1200, 1000}};
  EXPECT_EQ(machine.tones(), melody);
  // Reads: 0, 77, 13 in the loop; then "ab\r" and "\r", all after the melody.
  ASSERT_EQ(tonesAtRead.size(), 7u);
  EXPECT_EQ(tonesAtRead[2], 0u);
  EXPECT_EQ(tonesAtRead[3], melody.size());
  EXPECT_EQ(machine.keysWaiting(), 1u);
}

// The win test is made after every byte, the 0 of an extended key included, never before the
// first: a board won at entry ends after the first byte, and its scan code goes to the lines.
TEST_F(PlayLoopTest, ZeroOfAnExtendedKeyMakesItsOwnPass) {
  MakeNearlyWon();
  game.FrontBoard.at(8, 1) = StoneColour::Red;
  game.FrontBoard.at(9, 1) = StoneColour::Gap;
  setup::PutGapAt(game, BoardSize::Mini, 9, 1);
  const auto before = machine.screen().pixels;
  machine.TypeExtended(75);  // Left: its 0 ends the loop, the 75 belongs to the first line
  machine.TypeCharacters("\r\rK");
  std::vector<size_t> tonesAtRead;
  machine.beforeKeyRead = [&](uint64_t) { tonesAtRead.push_back(machine.tones().size()); };

  PlayLoop(game);

  ASSERT_EQ(tonesAtRead.size(), 4u);
  EXPECT_EQ(tonesAtRead[0], 0u);
  EXPECT_EQ(tonesAtRead[1], 5u);
  EXPECT_TRUE(machine.screen().pixels == before);  // the Left never moved the Cursor
  EXPECT_EQ(machine.keysWaiting(), 1u);
}

// Return on the Gap beeps once per press; refused keys in a row give one beep each.
TEST_F(PlayLoopTest, EachRefusalBeepsOnce) {
  machine.TypeCharacters("\r\rHHH");
  machine.TypeKey(kEsc);
  game.Size = BoardSize::Mini;
  PlayLoop(game);
  ASSERT_EQ(machine.tones().size(), 5u);
  uint64_t expectedStart = 0;
  for (const ToneRecord& tone : machine.tones()) {
    EXPECT_EQ(tone, (ToneRecord{440, expectedStart, 25}));
    expectedStart += 25;
  }
  EXPECT_FALSE(machine.toneSounding());
}

}  // namespace
