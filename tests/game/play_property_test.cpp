// Long random key sequences on generated games: the rules' invariants hold after every byte.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>
#include <string>

#include "rules/geometry.h"
#include "game/play_loop.h"
#include "tests/game/game_setup.h"
#include "tests/support/board_invariants.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/play_watch.h"

namespace {

constexpr uint8_t kEsc = 27;
constexpr auto kUntouched = static_cast<StoneColour>(9);
constexpr int kKeyPresses = 5000;

struct GameKind {
  BoardSize size;
  bool doubleSided;
  uint32_t seed;
};

void PrintTo(const GameKind& kind, std::ostream* out) {
  *out << (kind.size == BoardSize::Mini ? "Mini" : "Maxi") << (kind.doubleSided ? " DoubleSided" : "")
       << " seed " << kind.seed;
}

// Random presses: arrows (as extended keys or as the letters H, P, K, M), Return, and any
// other byte but Esc, plain or as the scan code of an extended key.
void TypeRandomKeys(HeadlessBackend& machine, std::mt19937& random) {
  constexpr uint8_t kArrows[] = {72, 75, 77, 80};
  for (int i = 0; i < kKeyPresses; ++i) {
    const auto kind = random() % 100;
    if (kind < 40) {
      machine.TypeExtended(kArrows[random() % 4]);
    } else if (kind < 55) {
      machine.TypeKey(kArrows[random() % 4]);
    } else if (kind < 80) {
      machine.TypeKey(13);
    } else {
      // Esc ends the game whether it comes plain or as a scan code, so it is left out.
      uint8_t byte = static_cast<uint8_t>(random() % 256);
      if (byte == kEsc) byte = 0;
      if (kind < 90) {
        machine.TypeExtended(byte);
      } else {
        machine.TypeKey(byte);
      }
    }
  }
  machine.TypeKey(kEsc);
}

class PlayPropertyTest : public HeadlessTest, public ::testing::WithParamInterface<GameKind> {
 protected:
  // Checks the state between two key reads; an empty result means all holds.
  std::string Violation(const CellPosition& gap, const CellPosition& cursor) {
    std::ostringstream out;
    visitedGaps.insert({gap.column, gap.row});
    const std::string broken = BrokenPlayInvariant(game, gap, cursor);
    if (!broken.empty()) return broken;
    cursorLeftGap |= cursor != gap;

    // The screen shows each stone in its front colour with its back as the mark.
    std::set<std::pair<int, int>> whiteSides;
    for (int16_t row = 1; row <= GeometryOf(size).rows; ++row) {
      for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
        const StoneColour front = game.FrontBoard.at(column, row);
        const StoneColour back = doubleSided ? game.BackBoard.at(column, row) : front;
        const CellPosition cell = CellAt(size, column, row);
        const Orientation orientation = OrientationOf(column, row);
        const ScreenPoint stone = setup::StoneProbe(orientation, cell.x, cell.y);
        const ScreenPoint mark = setup::MarkProbe(orientation, cell.x, cell.y);
        if (Pixel(stone.x, stone.y) != ScreenColourOf(front) ||
            Pixel(mark.x, mark.y) != ScreenColourOf(back)) {
          out << "screen at (" << column << "," << row << ")";
          return out.str();
        }
        const ScreenPoint side = setup::HorizontalSideMiddle(size, cell);
        if (Pixel(side.x, side.y) == palette::kWhite) whiteSides.insert({side.x, side.y});
      }
    }
    // The white outline stands on the Cursor alone, once it is shown: from the start in a
    // DoubleSided game, after the first move off the Gap in a single-sided one.
    std::set<std::pair<int, int>> expected;
    if (doubleSided || cursorLeftGap) {
      const ScreenPoint side = setup::HorizontalSideMiddle(size, cursor);
      expected.insert({side.x, side.y});
    }
    if (whiteSides != expected) return "white outline not on the Cursor alone";
    return "";
  }

  BoardSize size = BoardSize::Mini;
  bool doubleSided = false;
  bool cursorLeftGap = false;
  std::set<std::pair<int, int>> visitedGaps;
};

TEST_P(PlayPropertyTest, InvariantsHoldAfterEveryByte) {
  const GameKind& kind = GetParam();
  size = kind.size;
  doubleSided = kind.doubleSided;
  for (int16_t column = 1; column <= kGridColumns; ++column) {
    for (int16_t row = 1; row <= kGridRows; ++row) {
      game.FrontBoard.at(column, row) = kUntouched;
      game.BackBoard.at(column, row) = kUntouched;
    }
  }
  machine.seed = kind.seed;
  setup::StartGame(game, size, doubleSided);
  std::mt19937 random(kind.seed);
  TypeRandomKeys(machine, random);
  const size_t typed = machine.keysWaiting();

  std::string failure;
  uint64_t reads = 0;
  PlayWatch watch([&](const GameState&, const CellPosition& gap, const CellPosition& cursor) {
    const uint64_t read = reads++;
    if (!failure.empty()) return;
    const std::string violation = Violation(gap, cursor);
    if (!violation.empty()) failure = "before read " + std::to_string(read) + ": " + violation;
  });
  PlayLoop(game, &watch);

  EXPECT_EQ(failure, "");
  EXPECT_EQ(reads, typed);
  EXPECT_EQ(machine.keysRead(), typed);
  EXPECT_GT(visitedGaps.size(), 20u);  // the Gap has wandered over the board
  // Nothing outside the size's cells was written, and the CornerStones are untouched.
  for (int16_t column = 1; column <= kGridColumns; ++column) {
    for (int16_t row = 1; row <= kGridRows; ++row) {
      if (IsCell(size, column, row)) continue;
      EXPECT_EQ(game.FrontBoard.at(column, row), kUntouched);
      EXPECT_EQ(game.BackBoard.at(column, row), kUntouched);
    }
  }
  const BoardGeometry& board = GeometryOf(size);
  EXPECT_EQ(Pixel(board.leftCorner.x, board.leftCorner.y), ScreenColourOf(game.LeftCornerColour));
  EXPECT_EQ(Pixel(board.rightCorner.x, board.rightCorner.y),
            ScreenColourOf(game.RightCornerColour));
  EXPECT_EQ(Pixel(board.topCorner.x, board.topCorner.y), ScreenColourOf(game.TopCornerColour));
}

INSTANTIATE_TEST_SUITE_P(
    AllGames, PlayPropertyTest,
    ::testing::Values(GameKind{BoardSize::Mini, false, 11}, GameKind{BoardSize::Mini, false, 12},
                      GameKind{BoardSize::Maxi, false, 21}, GameKind{BoardSize::Maxi, false, 22},
                      GameKind{BoardSize::Mini, true, 31}, GameKind{BoardSize::Mini, true, 32},
                      GameKind{BoardSize::Maxi, true, 41}, GameKind{BoardSize::Maxi, true, 42}),
    [](const auto& test) {
      return std::string(test.param.size == BoardSize::Mini ? "Mini" : "Maxi") +
             (test.param.doubleSided ? "Double" : "Single") + std::to_string(test.param.seed);
    });

}  // namespace
