// The orders in which the strip method may fill the regions. The board's fill order goes in
// rounds, each a strip of the left region and the same strip turned onto the top and the right
// region; the other orders start every round with the top or with the right region's strip.
// How many tips the strip method takes depends on the order, so a double-sided board is filled
// in each and the shortest kept.
#pragma once

#include <cstdint>

#include "solver/board_graph.h"

constexpr int kFillOrders = kCornerRegions;

// Fill order number `first` (0 to kFillOrders - 1, the region whose strip starts each round;
// 0 is the board's own order) into `order`, graph.regionCells cells.
void MakeFillOrder(const BoardGraph& graph, int first, int16_t* order);
