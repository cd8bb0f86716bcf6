// Presses of the pointer turned into keys, on the headless machine: the menu's lines, every cell
// of both boards, the tolerance around a stone, ties, the bars, and whole games played by
// presses that equal the same games typed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/play_loop.h"
#include "platform/machine/compose.h"
#include "platform/pc/key_codes.h"
#include "rules/geometry.h"
#include "rules/win.h"
#include "shell/game_run.h"
#include "shell/menu.h"
#include "game/press_keys.h"
#include "shell/press_typing.h"
#include "tests/game/game_setup.h"
#include "tests/support/game_script.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/play_watch.h"

namespace {

constexpr BoardSize kSizes[] = {BoardSize::Mini, BoardSize::Maxi};

PointerPress TextPress(int column, int row) {
  return PointerPress{true, static_cast<int16_t>(column), static_cast<int16_t>(row)};
}
PointerPress PixelPress(int x, int y) { return PointerPress{false, static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

std::vector<uint8_t> BytesOf(const PressBytes& keys) { return {keys.bytes.begin(), keys.bytes.begin() + keys.count}; }

// ---- The menu --------------------------------------------------------------------------------

class MenuPressTest : public HeadlessTest {
 protected:
  PressTyping typing{game};
  const RunInput input{nullptr, &typing};
};

TEST_F(MenuPressTest, AnEntrysLineGivesItsFunctionKeyAndNothingElseOfTheScreenGivesAKey) {
  // The entries on rows 10 to 15, across the box from bar to bar (columns 59 to 79).
  const std::vector<uint8_t> kEntryKeys = {kScanF1, kScanF2, kScanF3, kScanF4, kScanF5, kScanF8};
  ShowMenuScreen(kMenuBoxBackground, kMenuBoxForeground);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const bool onEntry = row >= 10 && row <= 15 && column >= 59 && column <= 79;
      const std::vector<uint8_t> expected =
          onEntry ? std::vector<uint8_t>{kExtendedKeyPrefix, kEntryKeys[static_cast<size_t>(row - 10)]} : std::vector<uint8_t>{};
      ASSERT_EQ(BytesOf(typing.KeysOf(TextPress(column, row))), expected) << column << ", " << row;
    }
  }
}

TEST_F(MenuPressTest, TheFrameMapsOntoTheTextCellsAsTheMonitorShowsThemAndOffTheFrameNothingIsQueued) {
  // Text mode spreads 25 rows of 16 scanlines over 480 frame rows; columns are 8 pixels wide.
  const FrameRect quitRow = FrameRectOfCells(0, 14, kTextColumns, 15);
  machine.PressFrame(58 * 8, quitRow.y);  // column 59, the bar left of "quit"
  EXPECT_EQ(RunPellarune(game), 0);
  EXPECT_FALSE(machine.keysExhausted) << "the press on the quit line ended the program";

  HeadlessBackend fresh;
  InstalledMachine installedFresh(fresh);
  fresh.PressFrame(58 * 8 - 1, quitRow.y);  // column 58, beside the box
  fresh.PressFrame(60 * 8, quitRow.y - 1);  // row 14, "maxidouble", seen by the frame row above
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {kFrameWidth, 0}, {0, kFrameHeight}}) {
    fresh.PressFrame(x, y);
  }
  std::vector<bool> graphicsAtReads;
  fresh.beforeKeyRead = [&](uint64_t) { graphicsAtReads.push_back(GraphicsShown()); };
  EXPECT_EQ(RunPellarune(game), 0);
  EXPECT_TRUE(fresh.keysExhausted);
  // Column 58 gives nothing; the press on row 14 starts the Maxi DoubleSided game, whose play
  // loop finds nothing more to read: the presses off the frame were never queued.
  EXPECT_EQ(graphicsAtReads, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(game.DoubleSidedFlag);
  EXPECT_EQ(game.Size, BoardSize::Maxi);
}

TEST_F(MenuPressTest, BesideTheHelpTheEntriesStillWorkAndTheHelpBoxGivesNothing) {
  machine.TypeExtended(kScanF1);
  machine.TypePress(TextPress(20, 10));   // on the rules
  machine.TypePress(TextPress(65, 15));   // quit
  machine.TypeExtended(kScanF1);          // never read
  EXPECT_EQ(RunPellarune(game), 0);
  EXPECT_FALSE(machine.keysExhausted);
  EXPECT_EQ(machine.keysWaiting(), 2u);
}

// ---- The game screen -------------------------------------------------------------------------

// A board of this size with the Gap on `gap`, every other cell a stone whose colour tells its
// cell, on the graphics screen; not won.
void BuildBoard(GameState& game, BoardSize size, const CellPosition& gap) {
  int16_t driver = kDisplayVga, mode = kModeVgaHigh;
  OpenGraphics(driver, mode);
  game = GameState{};
  game.Size = size;
  for (int16_t row = 1; row <= GeometryOf(size).rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
      game.FrontBoard.at(column, row) = static_cast<StoneColour>((column + 3 * row) % 4 + 1);
    }
  }
  game.LeftCornerColour = StoneColour::Red;
  game.RightCornerColour = StoneColour::Blue;
  game.TopCornerColour = StoneColour::Yellow;
  setup::PutGapAt(game, size, gap.column, gap.row);
}

// The arrow that moves the Cursor from the Gap onto its neighbour: the cursor rules.
uint8_t ArrowTo(const CellPosition& gap, const CellPosition& neighbour) {
  if (neighbour.row == gap.row) return neighbour.column < gap.column ? kScanLeft : kScanRight;
  return neighbour.row > gap.row ? kScanUp : kScanDown;
}

class PlayPressTest : public HeadlessTest {
 protected:
  // Plays the board from `gap` on what is typed, then Esc; true when the stone on `tipped` and
  // no other went into the Gap, without a refusal's beep.
  testing::AssertionResult TipsOnly(const CellPosition& gap, const CellPosition& tipped) {
    const StoneColour stone = game.FrontBoard.at(tipped.column, tipped.row);
    const size_t tones = machine.tones().size();
    machine.TypeKey(kKeyEscape);
    PlayLoop(game, &typing);
    if (machine.tones().size() != tones) return testing::AssertionFailure() << "a key was refused";
    if (game.FrontBoard.at(gap.column, gap.row) != stone ||
        game.FrontBoard.at(tipped.column, tipped.row) != StoneColour::Gap) {
      return testing::AssertionFailure() << "the stone on (" << tipped.column << ", " << tipped.row << ") did not tip";
    }
    return testing::AssertionSuccess();
  }

  PressTyping typing{game};
  const RunInput input{nullptr, &typing};
};

TEST_F(PlayPressTest, OnEveryCellOfBothBoardsAPressOnANeighbourTipsItFromWhereverTheCursorIs) {
  for (BoardSize size : kSizes) {
    for (int16_t row = 1; row <= GeometryOf(size).rows; ++row) {
      for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
        const CellPosition gap = CellAt(size, column, row);
        SCOPED_TRACE("Gap on (" + std::to_string(column) + ", " + std::to_string(row) + ") of size " +
                     std::to_string(size.Code()));
        const std::vector<CellPosition> neighbours = setup::NeighboursOf(size, gap);
        for (const CellPosition& target : neighbours) {
          // The Cursor on the Gap.
          BuildBoard(game, size, gap);
          machine.TypePress(PixelPress(target.x, target.y));
          ASSERT_TRUE(TipsOnly(gap, target));
          // The Cursor on each neighbour, the target among them.
          for (const CellPosition& cursor : neighbours) {
            BuildBoard(game, size, gap);
            machine.TypeExtended(ArrowTo(gap, cursor));
            machine.TypePress(PixelPress(target.x, target.y));
            ASSERT_TRUE(TipsOnly(gap, target)) << "the Cursor on (" << cursor.column << ", " << cursor.row << ")";
          }
        }
        // On the Gap's own cell, a third of the way from its centre to a neighbour's: that one.
        for (const CellPosition& target : neighbours) {
          BuildBoard(game, size, gap);
          machine.TypePress(PixelPress(gap.x + (target.x - gap.x) / 3, gap.y + (target.y - gap.y) / 3));
          ASSERT_TRUE(TipsOnly(gap, target)) << "a press on the Gap's cell";
        }
      }
    }
  }
}

struct PointCase {
  const char* what;
  BoardSize size;
  int x;
  int y;
  std::vector<uint8_t> keys;
};

TEST_F(PlayPressTest, ThePressGoesToTheNearestNeighbourWithinOneCellsHeightAndTiesGiveNothing) {
  // Mini's start: the Up Gap (7, 4) at (301, 306), its neighbours (6, 4) at (276, 306), (8, 4)
  // at (326, 306) and (8, 3) below at (301, 346); a cell is 40 pixels high. Maxi's: the Down Gap
  // (10, 5) at (301, 334), (9, 6) above at (301, 302); 32 pixels.
  const std::vector<uint8_t> left = {0, kScanLeft, kKeyReturn}, right = {0, kScanRight, kKeyReturn},
                             down = {0, kScanDown, kKeyReturn}, up = {0, kScanUp, kKeyReturn}, none = {};
  const std::vector<PointCase> cases = {
      {"the left neighbour's centre", BoardSize::Mini, 276, 306, left},
      {"the right neighbour's centre", BoardSize::Mini, 326, 306, right},
      {"the neighbour below", BoardSize::Mini, 301, 346, down},
      {"the stone left of the left neighbour, 40 pixels from its centre", BoardSize::Mini, 236, 306, left},
      {"41 pixels from the left neighbour's centre", BoardSize::Mini, 235, 306, none},
      {"the stone under the neighbour below, 40 pixels from its centre", BoardSize::Mini, 301, 386, down},
      {"the Gap's centre, as near the left as the right neighbour", BoardSize::Mini, 301, 306, none},
      {"the Gap's apex, on its outline", BoardSize::Mini, 301, 286, none},
      {"the Gap's cell left of its centre", BoardSize::Mini, 295, 306, left},
      {"the Gap's cell near its base", BoardSize::Mini, 301, 320, down},
      {"a corner of the Gap's base, by the left neighbour", BoardSize::Mini, 276, 326, left},
      {"above the Gap's apex, as near the left as the right neighbour", BoardSize::Mini, 301, 281, none},
      {"a pixel right of that", BoardSize::Mini, 302, 281, right},
      {"the left CornerStone", BoardSize::Mini, 76, 426, none},
      {"outside the board", BoardSize::Mini, 5, 5, none},
      {"the frame's far corner", BoardSize::Mini, 639, 479, none},
      {"Maxi: the neighbour above", BoardSize::Maxi, 301, 302, up},
      {"Maxi: the left neighbour", BoardSize::Maxi, 281, 334, left},
      {"Maxi: below the Gap's apex, a tie", BoardSize::Maxi, 301, 355, none},
      {"Maxi: the Gap's cell near its top", BoardSize::Maxi, 301, 322, up},
      {"Maxi: 32 pixels above the neighbour above", BoardSize::Maxi, 301, 270, up},
      {"Maxi: 33 pixels above it", BoardSize::Maxi, 301, 269, none},
  };
  for (const PointCase& c : cases) {
    const BoardGeometry& board = GeometryOf(c.size);
    BuildBoard(game, c.size, board.startCell);
    const CellPosition gap = CellAt(c.size, board.startCell.column, board.startCell.row);
    EXPECT_EQ(BytesOf(PlayPressKeys(game, gap, gap, c.x, c.y)), c.keys) << c.what;
  }
  // From the left neighbour to the right one: Right back onto the Gap, Right again, Return.
  const CellPosition gap = CellAt(BoardSize::Mini, 7, 4);
  BuildBoard(game, BoardSize::Mini, gap);
  EXPECT_EQ(BytesOf(PlayPressKeys(game, gap, CellAt(BoardSize::Mini, 6, 4), 326, 306)),
            (std::vector<uint8_t>{0, kScanRight, 0, kScanRight, kKeyReturn}));
  // On the neighbour the Cursor is on: Return alone.
  EXPECT_EQ(BytesOf(PlayPressKeys(game, gap, CellAt(BoardSize::Mini, 6, 4), 276, 306)),
            (std::vector<uint8_t>{kKeyReturn}));
}

// ---- Whole games -----------------------------------------------------------------------------

constexpr int kFirstWinnableSeed = 11;

// What a run of the whole program leaves: the Gap and Cursor at every key read of play, the
// tones, the last frame, how it ended.
struct RunRecord {
  std::vector<std::pair<CellPosition, CellPosition>> play;
  std::vector<ToneRecord> tones;
  std::vector<uint32_t> frame;
  bool keysExhausted = false;
  bool operator==(const RunRecord&) const = default;
};

// Runs the program with --seed `seed` on what `type` types ahead into the machine.
template <typename Typing>
RunRecord RunGame(uint64_t seed, const Typing& type, const Settings& settings = {}) {
  HeadlessBackend machine;
  machine.seed = seed;
  InstalledMachine installed(machine);
  type(machine);
  RunRecord record;
  PlayWatch watch([&](const GameState&, const CellPosition& gap, const CellPosition& cursor) {
    record.play.emplace_back(gap, cursor);
  });
  GameState game;
  Session session(game, settings);
  session.Watch(watch);
  RunPellarune(session);
  record.tones = machine.tones();
  record.frame.resize(kFramePixels);
  ComposeFrame(machine.screen(), false, PixelOrder::Argb, record.frame.data());
  record.keysExhausted = machine.keysExhausted;
  return record;
}

void TypeAll(HeadlessBackend& machine, const std::vector<uint8_t>& bytes) {
  for (uint8_t byte : bytes) machine.TypeKey(byte);
}

// The centre of the stone that the tip keys of `tip` (an arrow and Return) move into the Gap.
CellPosition TippedStone(BoardSize size, const CellPosition& gap, uint8_t arrow) {
  for (const CellPosition& neighbour : setup::NeighboursOf(size, gap)) {
    if (ArrowTo(gap, neighbour) == arrow) return neighbour;
  }
  ADD_FAILURE() << "no neighbour that way";
  return gap;
}

// The solver's winning keys of the first winnable Mini game from kFirstWinnableSeed on, and
// the same game as presses: one on each tipped stone, every fifth off its centre inside it.
struct WonByPresses {
  uint64_t seed;
  std::vector<uint8_t> keys;
  std::vector<PointerPress> presses;
};
WonByPresses MiniGameWonByPresses() {
  WonByPresses won{};
  for (uint64_t seed = kFirstWinnableSeed;; ++seed) {
    const GameState start = RunUntilKeysRunOut(seed, KeyBytes({keys::Function(2)})).game;
    if (const auto winning = WinningKeys(start)) {
      won.seed = seed;
      won.keys = KeyBytes(*winning);
      break;
    }
  }
  const BoardGeometry& board = GeometryOf(BoardSize::Mini);
  CellPosition gap = CellAt(BoardSize::Mini, board.startCell.column, board.startCell.row);
  for (size_t at = 0; at + 2 < won.keys.size(); at += 3) {  // 0, the arrow, Return
    EXPECT_TRUE(won.keys[at] == kExtendedKeyPrefix && won.keys[at + 2] == kKeyReturn) << "a tip at " << at;
    const CellPosition stone = TippedStone(BoardSize::Mini, gap, won.keys[at + 1]);
    int x = stone.x, y = stone.y;
    if (won.presses.size() % 5 == 4) {
      // Half way down an Up stone (up a Down one), half a triangle's half width aside.
      const bool upStone = OrientationOf(stone.column, stone.row) == Orientation::Up;
      y += upStone ? board.halfHeight / 2 : -board.halfHeight / 2;
      x += won.presses.size() % 2 == 0 ? board.halfWidth / 2 : -board.halfWidth / 2;
    }
    won.presses.push_back(PixelPress(x, y));
    gap = stone;
  }
  return won;
}

const Settings kOriginal = [] {
  Settings original;
  original.original = true;
  return original;
}();

TEST(PressGameTest, AMiniGameWonByPressesShowsAndSoundsAsTheSameGameTyped) {
  const WonByPresses won = MiniGameWonByPresses();
  const auto typeKeys = [&](HeadlessBackend& machine) {
    machine.TypeExtended(kScanF2);
    TypeAll(machine, won.keys);
    machine.TypeKey(kKeyReturn);
    machine.TypeKey(kKeyReturn);
  };
  const RunRecord typed = RunGame(won.seed, typeKeys, kOriginal);
  // All tapped ahead: each press is turned into keys only when its turn to be read comes.
  const auto tapAhead = [&](HeadlessBackend& machine) {
    machine.TypePress(TextPress(62, 11));  // minipellarune
    for (const PointerPress& press : won.presses) machine.TypePress(press);
    machine.TypePress(PixelPress(0, 0));  // after the melody, anywhere: Return
    machine.TypePress(PixelPress(639, 479));
  };
  const RunRecord pressed = RunGame(won.seed, tapAhead, kOriginal);
  ASSERT_EQ(typed.tones.size(), 5u) << "the typed game is won";
  EXPECT_TRUE(typed == pressed);
  EXPECT_EQ(typed.play.size(), pressed.play.size());
  EXPECT_EQ(typed.tones, pressed.tones);
  EXPECT_TRUE(pressed.keysExhausted) << "back in the menu, waiting";

  // With the comforts, the two taps made before the melody's end are dropped, and the won
  // board waits; Returns typed ahead count as they always did, and taps after the melody too.
  const RunRecord dropped = RunGame(won.seed, tapAhead);
  EXPECT_FALSE(dropped == pressed) << "the won board was skipped by taps made during the melody";
  EXPECT_EQ(dropped.tones, pressed.tones);
  EXPECT_TRUE(RunGame(won.seed, typeKeys) == typed);
  const RunRecord tappedAfter = RunGame(won.seed, [&](HeadlessBackend& machine) {
    machine.TypePress(TextPress(62, 11));
    for (const PointerPress& press : won.presses) machine.TypePress(press);
    machine.beforeKeyRead = [&machine, tapped = false](uint64_t) mutable {
      if (tapped || machine.tones().size() < 5) return;
      tapped = true;  // the melody has played
      machine.TypePress(PixelPress(0, 0));
      machine.TypePress(PixelPress(639, 479));
    };
  });
  EXPECT_TRUE(tappedAfter == pressed);
}

TEST(PressGameTest, PressesAndKeysTypedAheadWhileTheBoardIsDrawnAreReadInTheirOrderEachFromItsMoment) {
  // Mini's start Gap (7, 4): a press on (8, 4) tips it; Left and Return tip it back; a press on
  // (6, 4) tips that one; a right click gives the game up. A press on the menu's line read
  // during play, and one of the game screen read in the menu, give nothing.
  const RunRecord typed = RunGame(5, [](HeadlessBackend& machine) {
    machine.TypeExtended(kScanF2);
    TypeAll(machine, {0, kScanRight, kKeyReturn, 0, kScanLeft, kKeyReturn, 0, kScanLeft, kKeyReturn, kKeyEscape});
  }, kOriginal);
  const RunRecord mixed = RunGame(5, [](HeadlessBackend& machine) {
    machine.TypeExtended(kScanF2);
    machine.TypePress(PixelPress(326, 306));
    machine.TypeExtended(kScanLeft);
    machine.TypeKey(kKeyReturn);
    machine.TypePress(TextPress(65, 15));  // quit, but read during play
    machine.TypePress(PixelPress(276, 306));
    machine.TypePress(PixelPress(276, 306));  // the Gap now
  }, kOriginal);
  EXPECT_EQ(mixed.play, typed.play) << "the presses that give nothing make no reads of their own";
  EXPECT_TRUE(mixed.keysExhausted);
  // Given up by a secondary press, then a press of the game screen read in the menu: as typed.
  const RunRecord givenUp = RunGame(5, [](HeadlessBackend& machine) {
    machine.TypeExtended(kScanF2);
    machine.TypePress(PixelPress(326, 306));
    machine.TypeExtended(kScanLeft);
    machine.TypeKey(kKeyReturn);
    machine.TypePress(PixelPress(276, 306));
    machine.beforeKeyRead = [&machine](uint64_t read) {
      if (read == 6) machine.PressFrame(10, 10, PressButton::Secondary);
      if (read == 7) machine.TypePress(PixelPress(326, 306));
    };
  }, kOriginal);
  EXPECT_TRUE(givenUp == typed);
}

TEST(PressGameTest, WithTheComfortsOneSecondaryPressAsksAndASecondGivesTheGameUp) {
  const auto rightClicks = [](int clicks) {
    HeadlessBackend machine;
    machine.seed = 5;
    InstalledMachine installed(machine);
    machine.TypeExtended(kScanF2);
    machine.TypePress(PixelPress(326, 306));  // a tip
    for (int click = 0; click < clicks; ++click) machine.PressFrame(10, 10, PressButton::Secondary);
    machine.TypeExtended(kScanF8);  // read in the menu it ends the program; in play it is nothing
    GameState game;
    Session session(game);
    RunPellarune(session);
    return std::pair(machine.keysExhausted, machine.questions);
  };
  const auto [oneLeftPlaying, oneAsked] = rightClicks(1);
  EXPECT_TRUE(oneLeftPlaying) << "one right click gave the game up";
  EXPECT_EQ(oneAsked, std::vector<std::string>{"Give up this game?"});
  const auto [twoLeftPlaying, twoAsked] = rightClicks(2);
  EXPECT_FALSE(twoLeftPlaying) << "two right clicks did not give the game up";
  EXPECT_EQ(twoAsked, (std::vector<std::string>{"Give up this game?", ""}));
}

TEST(PressGameTest, PressesWhileTheDemoPlaysAreDroppedLikeItsOtherKeys) {
  constexpr uint16_t kDemoSpeed = 1000;
  const auto demo = [&](const std::vector<PointerPress>& presses) {
    return RunGame(
        5,
        [&](HeadlessBackend& machine) {
          machine.TypeExtended(kScanF2);
          for (const PointerPress& press : presses) machine.TypePress(press);
        },
        [&] {
          Settings settings;
          settings.demoKeysPerSecond = kDemoSpeed;
          return settings;
        }());
  };
  const RunRecord alone = demo({});
  const RunRecord pressed = demo({PixelPress(326, 306), PixelPress(276, 306), TextPress(65, 15), PixelPress(1, 1)});
  ASSERT_EQ(alone.tones.size(), 5u) << "the demo wins";
  EXPECT_TRUE(alone == pressed);
}

}  // namespace
