// The counting test: stone kinds against slot kinds, every set of slot kinds checked.
#include "solver/counting.h"

#include <bit>

#include "rules/win.h"
#include "solver/board_graph.h"

namespace {

constexpr int kSlotSets = 1 << kSlotKinds;

// The corner colour of the region with index 0 to 2.
StoneColour CornerColour(const GameState& game, int region) { return CornerColourOf(game, static_cast<Region>(region)); }

}  // namespace

Fits FitsFor(const GameState& game) {
  Fits fits;
  for (int kind = 0; kind < kStoneKinds; ++kind) {
    for (int region = 0; region < kCornerRegions; ++region) {
      const StoneColour colour = CornerColour(game, region);
      if (ShownInUp(kind) == colour) fits.slots[kind] |= 1 << SlotKind(region, Orientation::Up);
      if (ShownInDown(kind) == colour) fits.slots[kind] |= 1 << SlotKind(region, Orientation::Down);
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

void CountBoard(const GameState& game, SlotCounts& demand, StoneCounts& supply) {
  demand.fill(0);
  supply.fill(0);
  const BoardGraph& graph = GraphOf(game.Size);
  for (int cell = 0; cell < graph.cells; ++cell) {
    const GraphCell& here = graph.cell[cell];
    if (here.region != Region::Centre) ++demand[SlotKind(RegionIndex(here.region), here.orientation)];
    const StoneColour front = game.FrontBoard.at(here.column, here.row);
    const StoneColour back = game.DoubleSidedFlag ? game.BackBoard.at(here.column, here.row) : front;
    if (!IsStoneColour(front) || !IsStoneColour(back)) continue;  // the Gap
    const bool up = here.orientation == Orientation::Up;
    ++supply[StoneKind(up ? front : back, up ? back : front)];
  }
}

int StoneKindOn(const GameState& game, int16_t column, int16_t row, Orientation orientation) {
  const StoneColour front = game.FrontBoard.at(column, row);
  if (front == StoneColour::Gap) return kNoKind;
  const StoneColour back = game.DoubleSidedFlag ? game.BackBoard.at(column, row) : front;
  if (!IsStoneColour(front) || !IsStoneColour(back)) return kNotAStone;
  const bool up = orientation == Orientation::Up;
  return StoneKind(up ? front : back, up ? back : front);
}

bool ReadKinds(const GameState& game, int8_t* kind, int& gap) {
  const BoardGraph& graph = GraphOf(game.Size);
  gap = kNoCell;
  for (int cell = 0; cell < graph.cells; ++cell) {
    const GraphCell& here = graph.cell[cell];
    const int stone = StoneKindOn(game, here.column, here.row, here.orientation);
    if (stone == kNotAStone || (stone == kNoKind && gap != kNoCell)) return false;
    if (stone == kNoKind) gap = cell;
    kind[cell] = static_cast<int8_t>(stone);
  }
  return gap != kNoCell;
}

bool CanBeWon(const GameState& game, Shortage* shortage) {
  SlotCounts demand;
  StoneCounts supply;
  CountBoard(game, demand, supply);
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
    stones += std::string(kColourNames[static_cast<int>(CornerColour(game, region))]) + " in " + (up ? "an Up" : "a Down") + " cell";
  }
  return cells + " need " + std::to_string(shortage.needed) + " stones that show " + stones + "; only " +
         std::to_string(shortage.available) + " exist";
}
