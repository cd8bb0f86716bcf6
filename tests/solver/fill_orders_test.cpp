// The strip method's fill orders: each holds every region cell once, keeps the strips of the
// board's own order, and starts its rounds with a region of its own.
#include "solver/fill_orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "solver/board_graph.h"

namespace {

TEST(FillOrdersTest, EveryOrderFillsEachRegionCellOnceRoundByRound) {
  for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
    const BoardGraph& graph = GraphOf(size);
    const int16_t* own = graph.fillOrder.data();
    std::set<Region> firstRegions;
    for (int first = 0; first < kFillOrders; ++first) {
      SCOPED_TRACE(testing::Message() << "size " << size.Index() << ", order " << first);
      std::array<int16_t, kMostCells> order{};
      MakeFillOrder(graph, first, order.data());
      EXPECT_TRUE(std::is_permutation(order.begin(), order.begin() + graph.regionCells, own));
      if (first == 0) {
        EXPECT_TRUE(std::equal(order.begin(), order.begin() + graph.regionCells, own));
      }
      firstRegions.insert(graph.cell[order[0]].region);
      // Each round holds the same cells as the board's own round, and the same strips.
      for (int round = 0; round < graph.regionCells;) {
        int strip = 0;
        while (graph.cell[own[round + strip]].region == graph.cell[own[round]].region) ++strip;
        const int end = round + kCornerRegions * strip;
        EXPECT_TRUE(std::is_permutation(order.begin() + round, order.begin() + end, own + round));
        for (int at = round; at < end; ++at) {
          EXPECT_EQ(graph.cell[order[at]].region, graph.cell[order[round + (at - round) / strip * strip]].region);
        }
        round = end;
      }
    }
    EXPECT_EQ(firstRegions.size(), static_cast<size_t>(kFillOrders));
  }
}

}  // namespace
