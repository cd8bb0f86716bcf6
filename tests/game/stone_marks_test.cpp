// The stone marks for colour-blind players, read back from the frames a player with each kind of
// colour blindness would see: every stone's and every back's shape names its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "draw/stones.h"
#include "platform/hosts/headless/headless.h"
#include "platform/machine/compose.h"
#include "tests/game/game_setup.h"

namespace {

// The simulations of Machado, Oliveira and Fernandes (2009), at full severity, on RGB values.
using Matrix = double[3][3];
struct Simulation {
  const char* name;
  Matrix matrix;
};
// Each row gives one output channel from red, green and blue, and its three weights add up to 1
// within rounding. Greys therefore come through unchanged, and black stays black in every
// simulation.
constexpr Simulation kSimulations[] = {
    {"deuteranopia", {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"protanopia", {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"tritanopia", {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

struct Rgb {
  double r, g, b;
};

// The frame as the simulated eye sees it.
std::vector<Rgb> Simulated(const std::vector<uint32_t>& argb, const Matrix& m) {
  std::vector<Rgb> seen;
  seen.reserve(argb.size());
  for (uint32_t word : argb) {
    const double v[3] = {static_cast<double>((word >> 16) & 0xFF), static_cast<double>((word >> 8) & 0xFF),
                         static_cast<double>(word & 0xFF)};
    double out[3];
    // The sums can leave the byte range: pure blue gives -0.227968 * 255, about -58, for red under
    // deuteranopia, and is held at 0.
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2], 0.0, 255.0);
    seen.push_back({out[0], out[1], out[2]});
  }
  return seen;
}

// The shape whose pixels, and only those, are dark in the square around `centre`; none when no
// shape fits.
std::optional<StoneMarkShape> ShapeAt(const std::vector<Rgb>& seen, ScreenPoint centre, int half) {
  constexpr double kDark = 24;
  for (StoneMarkShape shape : {StoneMarkShape::Bar, StoneMarkShape::Post, StoneMarkShape::Plus, StoneMarkShape::Cross}) {
    bool fits = true;
    for (int dy = -half; dy <= half && fits; ++dy) {
      for (int dx = -half; dx <= half && fits; ++dx) {
        // The centre pixel is dark in all four shapes, so only the arms tell them apart and half
        // must be at least 1. With half 1 a Bar darkens (-1, 0), (0, 0) and (1, 0).
        const bool bar = dy == 0 && (shape == StoneMarkShape::Bar || shape == StoneMarkShape::Plus);
        const bool post = dx == 0 && (shape == StoneMarkShape::Post || shape == StoneMarkShape::Plus);
        const bool cross = shape == StoneMarkShape::Cross && (dx == dy || dx == -dy);
        const Rgb& pixel = seen[FrameIndex(centre.x + dx, centre.y + dy)];
        // All three channels must be low. Pure blue under deuteranopia is about (0, 12, 247): two
        // channels are under 24, but the third keeps it from counting as dark.
        const bool dark = pixel.r < kDark && pixel.g < kDark && pixel.b < kDark;
        // The match is exact both ways: a Plus is not taken for a Bar, since its pixel at (0, 1)
        // is dark where a Bar has none.
        fits = dark == (bar || post || cross);
      }
    }
    if (fits) return shape;
  }
  return std::nullopt;
}

TEST(StoneMarksTest, EveryStoneAndBackShowsItsColoursShapeUnderEachSimulation) {
  for (BoardSize size : {BoardSize::Mini, BoardSize::Maxi}) {
    HeadlessBackend machine;
    machine.seed = 7;
    InstalledMachine installed(machine);
    // The marks are switched on before StartGame, so that the board is drawn with them.
    SetStoneMarks(true);
    GameState game;
    setup::StartGame(game, size, true);
    std::vector<uint32_t> frame(kFramePixels);
    ComposeFrame(machine.screen(), false, PixelOrder::Argb, frame.data());
    for (const Simulation& simulation : kSimulations) {
      const std::vector<Rgb> seen = Simulated(frame, simulation.matrix);
      int read = 0;
      for (int16_t row = 1; row <= GeometryOf(size).rows; ++row) {
        for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
          const CellPosition cell = CellAt(size, column, row);
          for (bool back : {false, true}) {
            const StoneColour colour = (back ? game.BackBoard : game.FrontBoard).at(column, row);
            // A cell without a front stone is skipped for its back too, whatever BackBoard holds
            // there, so the front is tested in both passes.
            if (!IsStoneColour(colour) || !IsStoneColour(game.FrontBoard.at(column, row))) continue;
            const ScreenPoint centre = StoneMarkCentre(OrientationOf(column, row), back, cell.x, cell.y, size);
            // The expected shape comes from the true colour, the other from the simulated pixels
            // alone.
            EXPECT_EQ(ShapeAt(seen, centre, StoneMarkHalf(back, size)), StoneMarkShapeOf(ScreenColourOf(colour)))
                << simulation.name << (back ? ", the back" : ", the stone") << " of cell " << column << ", " << row
                << (size == BoardSize::Mini ? " (Mini)" : " (Maxi)");
            ++read;
          }
        }
      }
      // Four colours, each stone read on two sides. Without this count, a board whose cells were
      // all skipped would pass with nothing compared.
      EXPECT_EQ(read, 2 * 4 * GeometryOf(size).stonesPerColour) << "every stone and back was read";
    }
  }
}

TEST(StoneMarksTest, TheFourColoursHaveFourShapesAndOtherColoursNone) {
  const std::vector<std::optional<StoneMarkShape>> shapes = {
      StoneMarkShapeOf(ScreenColourOf(StoneColour::Red)), StoneMarkShapeOf(ScreenColourOf(StoneColour::Green)),
      StoneMarkShapeOf(ScreenColourOf(StoneColour::Blue)), StoneMarkShapeOf(ScreenColourOf(StoneColour::Yellow))};
  for (size_t i = 0; i < shapes.size(); ++i) {
    // A missing shape must stop the test here, since nullopt differs from a real shape and would
    // pass the comparison below.
    ASSERT_TRUE(shapes[i].has_value());
    for (size_t j = 0; j < i; ++j) EXPECT_NE(shapes[i], shapes[j]);
  }
  EXPECT_EQ(StoneMarkShapeOf(palette::kBlack), std::nullopt);
  EXPECT_EQ(StoneMarkShapeOf(palette::kWhite), std::nullopt);
}

}  // namespace
