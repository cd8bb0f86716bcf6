// The choice of the three corner colours from the three draws, and where they are drawn.
#include <gtest/gtest.h>

#include <vector>

#include "game/corners.h"
#include "rules/geometry.h"
#include "tests/support/headless_fixture.h"
#include "platform/platform.h"

namespace {

using CornersTest = HeadlessTest;

struct CornerCase {
  uint16_t a, b, c;
  StoneColour left, right, top;
};

// All 24 outcomes of the draws (bounds 4, 3 and 2).
const std::vector<CornerCase> kOutcomes = {
    {0, 0, 0, StoneColour::Red, StoneColour::Blue, StoneColour::Green},      {0, 0, 1, StoneColour::Red, StoneColour::Blue, StoneColour::Yellow},
    {0, 1, 0, StoneColour::Red, StoneColour::Green, StoneColour::Blue},      {0, 1, 1, StoneColour::Red, StoneColour::Green, StoneColour::Yellow},
    {0, 2, 0, StoneColour::Red, StoneColour::Yellow, StoneColour::Blue},     {0, 2, 1, StoneColour::Red, StoneColour::Yellow, StoneColour::Green},
    {1, 0, 0, StoneColour::Green, StoneColour::Blue, StoneColour::Red},      {1, 0, 1, StoneColour::Green, StoneColour::Blue, StoneColour::Yellow},
    {1, 1, 0, StoneColour::Green, StoneColour::Red, StoneColour::Blue},      {1, 1, 1, StoneColour::Green, StoneColour::Red, StoneColour::Yellow},
    {1, 2, 0, StoneColour::Green, StoneColour::Yellow, StoneColour::Blue},   {1, 2, 1, StoneColour::Green, StoneColour::Yellow, StoneColour::Red},
    {2, 0, 0, StoneColour::Blue, StoneColour::Red, StoneColour::Green},      {2, 0, 1, StoneColour::Blue, StoneColour::Red, StoneColour::Yellow},
    {2, 1, 0, StoneColour::Blue, StoneColour::Green, StoneColour::Red},      {2, 1, 1, StoneColour::Blue, StoneColour::Green, StoneColour::Yellow},
    {2, 2, 0, StoneColour::Blue, StoneColour::Yellow, StoneColour::Red},     {2, 2, 1, StoneColour::Blue, StoneColour::Yellow, StoneColour::Green},
    {3, 0, 0, StoneColour::Yellow, StoneColour::Blue, StoneColour::Green},   {3, 0, 1, StoneColour::Yellow, StoneColour::Blue, StoneColour::Red},
    {3, 1, 0, StoneColour::Yellow, StoneColour::Green, StoneColour::Blue},   {3, 1, 1, StoneColour::Yellow, StoneColour::Green, StoneColour::Red},
    {3, 2, 0, StoneColour::Yellow, StoneColour::Red, StoneColour::Blue},     {3, 2, 1, StoneColour::Yellow, StoneColour::Red, StoneColour::Green},
};

// The draws, given in order, pick the colours of the table and each CornerStone is drawn as a
// filled Up stone in its colour at its centre.
TEST_F(CornersTest, CornerColoursFollowTheDraws) {
  for (const CornerCase& c : kOutcomes) {
    machine.scriptedRandom.insert(machine.scriptedRandom.end(), {c.a, c.b, c.c});
  }
  for (const CornerCase& c : kOutcomes) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.c));
    machine.screen().pixels.fill(0);
    game.Size = BoardSize::Mini;
    ChooseCorners(game);
    EXPECT_EQ(game.LeftCornerColour, c.left);
    EXPECT_EQ(game.RightCornerColour, c.right);
    EXPECT_EQ(game.TopCornerColour, c.top);
    EXPECT_EQ(Pixel(76, 426), ScreenColourOf(c.left));
    EXPECT_EQ(Pixel(526, 426), ScreenColourOf(c.right));
    EXPECT_EQ(Pixel(301, 66), ScreenColourOf(c.top));
  }
  // Three draws a game, with the bounds 4, 3 and 2 in this order.
  std::vector<uint16_t> bounds;
  for (size_t i = 0; i < kOutcomes.size(); ++i) bounds.insert(bounds.end(), {4, 3, 2});
  EXPECT_EQ(machine.randomBounds(), bounds);
}

TEST_F(CornersTest, MaxiCornersAreDrawnAtTheirCentres) {
  machine.scriptedRandom = {3, 2, 1};  // yellow, red, green
  game.Size = BoardSize::Maxi;
  ChooseCorners(game);
  EXPECT_EQ(game.LeftCornerColour, StoneColour::Yellow);
  EXPECT_EQ(game.RightCornerColour, StoneColour::Red);
  EXPECT_EQ(game.TopCornerColour, StoneColour::Green);
  EXPECT_EQ(Pixel(41, 462), 14);
  EXPECT_EQ(Pixel(561, 462), 4);
  EXPECT_EQ(Pixel(301, 46), 2);
  // Filled stones: a pixel between the centre and the apex is coloured too.
  EXPECT_EQ(Pixel(301, 46 - 10), 2);
}

// The choice seeds the generator from the clock: what is drawn after it depends on the clock.
TEST(CornersSeeding, LaterDrawsFollowTheClockSeed) {
  const auto drawsAfterCorners = [](uint64_t clock) {
    HeadlessBackend machine;
    machine.seed = clock;
    InstalledMachine installed(machine);
    GameState game;
    game.Size = BoardSize::Mini;
    ChooseCorners(game);
    std::vector<uint16_t> draws;
    for (int i = 0; i < 24; ++i) draws.push_back(RandomBelow(4));
    return draws;
  };
  EXPECT_EQ(drawsAfterCorners(7), drawsAfterCorners(7));
  EXPECT_NE(drawsAfterCorners(7), drawsAfterCorners(8));
}

}  // namespace
