// A round of the fill order is three strips of the same length, one per region in turn: the
// strips are found where the region changes, and each round is copied from its strip `first`.
#include "solver/fill_orders.h"

#include <algorithm>

namespace {

// The end of the strip that begins at place `begin` of the fill order.
int StripEnd(const BoardGraph& graph, int begin) {
  const Region region = graph.cell[graph.fillOrder[begin]].region;
  int end = begin;
  while (end < graph.regionCells && graph.cell[graph.fillOrder[end]].region == region) ++end;
  return end;
}

}  // namespace

void MakeFillOrder(const BoardGraph& graph, int first, int16_t* order) {
  const int16_t* fillOrder = graph.fillOrder.data();
  for (int round = 0; round < graph.regionCells;) {
    const int strip = StripEnd(graph, round) - round;
    for (int turn = 0; turn < kCornerRegions; ++turn) {
      const int from = round + (first + turn) % kCornerRegions * strip;
      order = std::copy(fillOrder + from, fillOrder + from + strip, order);
    }
    round += kCornerRegions * strip;
  }
}
