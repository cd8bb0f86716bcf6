// The counting test: stone kinds against slot kinds, every set of slot kinds checked.
#include "solver/counting.h"

#include <bit>

#include "solver/board_graph.h"

namespace {

constexpr int kSlotSets = 1 << kSlotKinds;

StoneColour CornerColour(const GameState& game, int region) {
  switch (region) {
    case kLeftRegion: return game.LeftCornerColour;
    case kRightRegion: return game.RightCornerColour;
    default: return game.TopCornerColour;
  }
}

bool IsStoneColour(StoneColour colour) { return colour >= kRed && colour <= kGreen; }

}  // namespace

Fits FitsFor(const GameState& game) {
  Fits fits;
  for (int kind = 0; kind < kStoneKinds; ++kind) {
    for (int region = 0; region < kRegions; ++region) {
      const StoneColour colour = CornerColour(game, region);
      if (ShownInUp(kind) == colour) fits.slots[kind] |= 1 << SlotKind(region, kUp);
      if (ShownInDown(kind) == colour) fits.slots[kind] |= 1 << SlotKind(region, kDown);
    }
  }
  return fits;
}

bool CanFill(const SlotCounts& demand, const StoneCounts& supply, const Fits& fits, Shortage* shortage) {
  bool can = true;
  for (int set = 1; set < kSlotSets; ++set) {
    int needed = 0, available = 0;
    for (int slot = 0; slot < kSlotKinds; ++slot) {
      if (set & (1 << slot)) needed += demand[slot];
    }
    for (int kind = 0; kind < kStoneKinds; ++kind) {
      if (fits.slots[kind] & set) available += supply[kind];
    }
    if (needed <= available) continue;
    if (!shortage) return false;
    // The reason to give: the fewest slot kinds, then the largest shortfall.
    const int width = std::popcount(static_cast<unsigned>(set));
    const int bestWidth = std::popcount(static_cast<unsigned>(shortage->slots));
    if (can || width < bestWidth ||
        (width == bestWidth && needed - available > shortage->needed - shortage->available)) {
      *shortage = Shortage{static_cast<uint8_t>(set), needed, available};
    }
    can = false;
  }
  return can;
}

void CountBoard(const GameState& game, uint8_t size, SlotCounts& demand, StoneCounts& supply) {
  demand.fill(0);
  supply.fill(0);
  const BoardGraph& graph = GraphOf(size);
  for (int cell = 0; cell < graph.cells; ++cell) {
    const GraphCell& here = graph.cell[cell];
    if (here.region != kCentre) ++demand[SlotKind(here.region, here.orientation)];
    const StoneColour front = game.FrontBoard.at(here.column, here.row);
    const StoneColour back = game.DoubleSidedFlag ? game.BackBoard.at(here.column, here.row) : front;
    if (!IsStoneColour(front) || !IsStoneColour(back)) continue;  // the Gap
    const bool up = here.orientation == kUp;
    ++supply[StoneKind(up ? front : back, up ? back : front)];
  }
}

bool CanBeWon(const GameState& game, uint8_t size, Shortage* shortage) {
  SlotCounts demand;
  StoneCounts supply;
  CountBoard(game, size, demand, supply);
  return CanFill(demand, supply, FitsFor(game), shortage);
}

std::string DescribeShortage(const Shortage& shortage, const GameState& game) {
  static constexpr const char* kRegionNames[] = {"left", "right", "top"};
  static constexpr const char* kColourNames[] = {"", "red", "blue", "yellow", "green"};
  std::string cells, stones;
  for (int slot = 0; slot < kSlotKinds; ++slot) {
    if (!(shortage.slots & (1 << slot))) continue;
    const int region = slot / 2;
    const bool up = slot % 2 == 0;
    if (!cells.empty()) cells += " and ";
    cells += std::string("the ") + kRegionNames[region] + " region's " + (up ? "Up" : "Down") + " cells";
    if (!stones.empty()) stones += " or ";
    stones += std::string(kColourNames[CornerColour(game, region)]) + " in " + (up ? "an Up" : "a Down") + " cell";
  }
  return cells + " need " + std::to_string(shortage.needed) + " stones that show " + stones + "; only " +
         std::to_string(shortage.available) + " exist";
}
