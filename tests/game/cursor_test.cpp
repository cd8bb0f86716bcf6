// The Cursor's keys both ways round, over every cell of both boards: the keys for a tip are
// accepted by the moves and bring the Cursor onto the stone, and the moves reach exactly the
// Gap's edge neighbours.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/key_codes.h"
#include "rules/cursor.h"
#include "rules/geometry.h"
#include "tests/game/game_setup.h"

namespace {

constexpr Arrow kArrows[] = {Arrow::Up, Arrow::Down, Arrow::Left, Arrow::Right};

std::string Name(BoardSize size, const CellPosition& cell) {
  return std::string(size == BoardSize::Mini ? "Mini" : "Maxi") + " (" + std::to_string(cell.column) + "," +
         std::to_string(cell.row) + ")";
}

std::vector<CellPosition> Cells(BoardSize size) {
  std::vector<CellPosition> cells;
  for (int16_t row = 1; row <= GeometryOf(size).rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(size, row); ++column) cells.push_back(CellAt(size, column, row));
  }
  return cells;
}

// The keys of a tip played through the moves: the Cursor from `cursor` as each arrow takes it,
// ending on Return. Fails the test at a refused arrow or a key that is not an arrow or Return.
CellPosition PlayTipKeys(BoardSize size, const CellPosition& gap, CellPosition cursor, const TipKeys& keys,
                         const std::string& what) {
  size_t at = 0;
  while (at + 1 < keys.count) {
    EXPECT_EQ(keys.bytes[at], kExtendedKeyPrefix) << what;
    const std::optional<Arrow> arrow = ArrowOfKey(keys.bytes[at + 1]);
    if (!arrow) {
      ADD_FAILURE() << what << ": not an arrow";
      return cursor;
    }
    const CursorMove move = MoveCursor(size, gap, cursor, OrientationOf(cursor.column, cursor.row), *arrow);
    EXPECT_NE(move.step, CursorStep::Refused) << what << ": arrow " << int(keys.bytes[at + 1]) << " refused";
    cursor = move.reached;
    at += 2;
  }
  EXPECT_EQ(at + 1, keys.count) << what;
  EXPECT_EQ(keys.bytes[keys.count - 1], kKeyReturn) << what << ": the tip's Return last";
  return cursor;
}

TEST(CursorKeysTest, TheKeysOfEveryTipBringTheCursorOntoTheStoneByTheMoves) {
  for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
    for (const CellPosition& gap : Cells(size)) {
      const std::vector<CellPosition> neighbours = setup::NeighboursOf(size, gap);
      std::vector<CellPosition> cursors = neighbours;
      cursors.push_back(gap);
      for (const CellPosition& stone : neighbours) {
        for (const CellPosition& cursor : cursors) {
          const std::string what = "Gap " + Name(size, gap) + ", Cursor " + Name(size, cursor) + ", stone " +
                                   Name(size, stone);
          const TipKeys keys = KeysToTip(gap, cursor, stone);
          // No arrow when the Cursor is on the stone, one from the Gap, two from another neighbour.
          const int arrows = cursor == stone ? 0 : cursor == gap ? 1 : 2;
          ASSERT_EQ(keys.count, 2 * arrows + 1) << what;
          EXPECT_EQ(PlayTipKeys(size, gap, cursor, keys, what), stone) << what;
        }
      }
    }
  }
}

TEST(CursorKeysTest, FromTheGapTheArrowsReachItsEdgeNeighboursAndOnlyTheOppositeComesBack) {
  for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
    for (const CellPosition& gap : Cells(size)) {
      const Orientation gapShape = OrientationOf(gap.column, gap.row);
      std::set<std::pair<int, int>> reached;
      for (Arrow arrow : kArrows) {
        const std::string what = "Gap " + Name(size, gap) + ", arrow " + std::to_string(int(arrow));
        const CursorMove off = MoveCursor(size, gap, gap, gapShape, arrow);
        if (off.step == CursorStep::Refused) {
          EXPECT_EQ(off.reached, gap) << what;
          continue;
        }
        ASSERT_EQ(off.step, CursorStep::OffGap) << what;
        EXPECT_EQ(off.reached, CellAt(size, off.reached.column, off.reached.row)) << what << ": its centre";
        EXPECT_EQ(ArrowOnto(gap, off.reached), arrow) << what;
        reached.insert({off.reached.column, off.reached.row});
        // From the neighbour only the opposite arrow is taken, back onto the Gap.
        const Orientation reachedShape = OrientationOf(off.reached.column, off.reached.row);
        for (Arrow next : kArrows) {
          const CursorMove back = MoveCursor(size, gap, off.reached, reachedShape, next);
          EXPECT_EQ(back.step, next == OppositeArrow(arrow) ? CursorStep::OntoGap : CursorStep::Refused)
              << what << ", then " << int(next);
          if (back.step == CursorStep::OntoGap) {
            EXPECT_EQ(back.reached, gap) << what;
          }
        }
      }
      std::set<std::pair<int, int>> neighbours;
      for (const CellPosition& cell : setup::NeighboursOf(size, gap)) neighbours.insert({cell.column, cell.row});
      EXPECT_EQ(reached, neighbours) << "Gap " << Name(size, gap);
    }
  }
}

}  // namespace
