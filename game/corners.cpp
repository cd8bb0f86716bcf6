// Corner colours: three draws (bounds 4, 3, 2) that pick an ordered triple of different colours.
#include "game/corners.h"

#include <array>

#include "draw/stones.h"
#include "rules/geometry.h"
#include "platform/platform.h"

namespace {

// The left colour for each value of the first draw.
constexpr std::array<StoneColour, 4> kLeftChoices{StoneColour::Red, StoneColour::Green, StoneColour::Blue, StoneColour::Yellow};
// The right colour is taken from this list, with red standing in for the left colour.
constexpr std::array<StoneColour, 3> kRightChoices{StoneColour::Blue, StoneColour::Green, StoneColour::Yellow};

void DrawCorner(const ScreenPoint& centre, StoneColour colour, BoardSize size) {
  DrawStone(Orientation::Up, centre.x, centre.y, ScreenColourOf(colour), size);
}

}  // namespace

void ChooseCorners(GameState& game) {
  const BoardSize size = game.Size;
  const BoardGeometry& board = GeometryOf(size);
  SeedRandomFromClock();

  const StoneColour left = kLeftChoices[RandomBelow(kLeftChoices.size())];
  DrawCorner(board.leftCorner, left, size);
  game.LeftCornerColour = left;

  std::array<StoneColour, 3> rest = kRightChoices;
  for (StoneColour& colour : rest) {
    if (colour == left) colour = StoneColour::Red;
  }
  const uint16_t rightIndex = RandomBelow(rest.size());
  const StoneColour right = rest[rightIndex];
  DrawCorner(board.rightCorner, right, size);
  game.RightCornerColour = right;

  // What is left of the list once the right colour is taken out, in its order.
  std::array<StoneColour, 2> remaining{};
  size_t kept = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i != rightIndex) remaining[kept++] = rest[i];
  }
  const StoneColour top = remaining[RandomBelow(remaining.size())];
  DrawCorner(board.topCorner, top, size);
  game.TopCornerColour = top;
}
