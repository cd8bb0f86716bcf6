// What the host is told of play, on the headless machine: a game's start with where its board
// and title lie, a tip for every stone tipped (not for refused keys, nor Return on the Gap), the
// game's end as won or given up, where play stands; and the corner regions shown on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/pc/palette.h"
#include "platform/platform.h"
#include "shell/game_news.h"
#include "shell/menu.h"
#include "shell/region_borders.h"
#include "shell/session.h"
#include "tests/support/game_script.h"

namespace {

constexpr uint64_t kSeed = 7;

std::vector<GameNews> NewsOf(const std::vector<Key>& presses, std::pair<ScreenBox, ScreenBox>* boxes = nullptr) {
  HeadlessBackend machine;
  machine.seed = kSeed;
  InstalledMachine installed(machine);
  for (uint8_t byte : KeyBytes(presses)) machine.TypeKey(byte);
  GameState game;
  RunPellarune(game);
  if (boxes) *boxes = machine.newsBoxes;
  return machine.news;
}

TEST(GameNews, EachGamesStartWithItsBoardsPlaceItsTipsAndItsGivingUp) {
  using keys::kDown, keys::kEscape, keys::kLeft, keys::kReturn, keys::kRight, keys::kUp;
  const ScreenBox kTitle{27, 50, 134, 75};
  const struct {
    int functionKey;
    Key refused;  // across the start cell's missing side: beeped
    ScreenBox board;
  } kGames[] = {
      {2, kUp, {51, 46, 551, 446}},    // Mini: its start cell is Up
      {5, kDown, {21, 30, 581, 478}},  // Maxi DoubleSided: Down
  };
  for (const auto& game : kGames) {
    std::pair<ScreenBox, ScreenBox> boxes;
    const std::vector<GameNews> news = NewsOf(
        {keys::Function(game.functionKey), game.refused, kReturn, kLeft, kReturn, kReturn, kRight, kReturn, kEscape},
        &boxes);
    EXPECT_EQ(news, (std::vector<GameNews>{GameNews::Started, GameNews::Tipped, GameNews::Tipped, GameNews::GivenUp}))
        << "F" << game.functionKey;
    EXPECT_EQ(boxes.first, game.board) << "F" << game.functionKey;
    EXPECT_EQ(boxes.second, kTitle);
    EXPECT_EQ(BoardBox(game.functionKey == 2 ? BoardSize::Mini : BoardSize::Maxi), game.board);
  }
}

TEST(GameNews, AWonGameEndsWithWonAndTheNextGameStartsAgain) {
  const std::vector<Key> menuKey = {keys::Function(2)};
  const std::vector<Key> winning = *WinningKeys(RunUntilKeysRunOut(kSeed, KeyBytes(menuKey)).game);
  const auto tips = std::count_if(winning.begin(), winning.end(), [](const Key& key) { return key.bytes[0] == 13; });
  const std::vector<GameNews> news =
      NewsOf(Joined(Joined(menuKey, winning), {keys::kReturn, keys::kReturn, keys::Function(3), keys::kEscape}));
  std::vector<GameNews> expected = {GameNews::Started};
  expected.insert(expected.end(), static_cast<size_t>(tips), GameNews::Tipped);
  expected.insert(expected.end(), {GameNews::Won, GameNews::Started, GameNews::GivenUp});
  EXPECT_EQ(news, expected);
}

}  // namespace

namespace {

std::vector<PlaySituation> SituationsOf(const std::vector<Key>& presses, GameState& game) {
  HeadlessBackend machine;
  machine.seed = kSeed;
  InstalledMachine installed(machine);
  for (uint8_t byte : KeyBytes(presses)) machine.TypeKey(byte);
  RunPellarune(game);
  return machine.situations;
}

TEST(GameNews, WherePlayStandsBeforeEachKeyTheLastOneStoneShortOfTheWin) {
  const std::vector<Key> menuKey = {keys::Function(2)};
  const std::vector<Key> winning = *WinningKeys(RunUntilKeysRunOut(kSeed, KeyBytes(menuKey)).game);
  GameState game;
  const std::vector<PlaySituation> situations = SituationsOf(Joined(menuKey, winning), game);
  ASSERT_FALSE(situations.empty());
  EXPECT_EQ(situations.front().cursorFront, 0) << "the Cursor starts on the Gap";
  const std::array<uint8_t, 3> corners = {static_cast<uint8_t>(game.LeftCornerColour),
                                          static_cast<uint8_t>(game.RightCornerColour),
                                          static_cast<uint8_t>(game.TopCornerColour)};
  bool onStone = false;
  for (const PlaySituation& situation : situations) {
    EXPECT_EQ(situation.cornerColours, corners);
    EXPECT_EQ(situation.regionCells, 24);
    EXPECT_EQ(situation.cursorBack, 0) << "a single-sided stone has no back";
    onStone = onStone || situation.cursorFront != 0;
  }
  EXPECT_TRUE(onStone) << "the Cursor was never told on a stone";
  // Before the tip that wins, the one cell of a region not at home is the Gap's.
  const std::array<uint8_t, 3> last = situations.back().atHome;
  EXPECT_EQ(last[0] + last[1] + last[2], 3 * 24 - 1);
}

TEST(GameNews, ADoubleSidedStoneUnderTheCursorIsToldWithItsBack) {
  GameState game;
  const std::vector<PlaySituation> situations = SituationsOf({keys::Function(4), keys::kLeft}, game);
  ASSERT_FALSE(situations.empty());
  EXPECT_NE(situations.back().cursorFront, 0);
  EXPECT_NE(situations.back().cursorBack, 0);
}

}  // namespace

namespace {

// The screen when the program asks for the key after `presses`, in a run with `settings`.
std::vector<uint8_t> ScreenAfter(const std::vector<Key>& presses, const Settings& settings = {}) {
  HeadlessBackend machine;
  machine.seed = kSeed;
  InstalledMachine installed(machine);
  for (uint8_t byte : KeyBytes(presses)) machine.TypeKey(byte);
  std::vector<uint8_t> screen;
  machine.beforeKeyRead = [&](uint64_t) {
    if (machine.keysWaiting() == 0) screen.assign(machine.screen().pixels.begin(), machine.screen().pixels.end());
  };
  GameState game;
  Session session(game, settings);
  RunPellarune(session);
  return screen;
}

TEST(CornerRegionsShown, CDrawsTheirBordersOverTheBoardUntilTheNextKeyAndNotWithOriginal) {
  const Key kC{"c", {'c', 0}, 1};
  for (const int functionKey : {2, 5}) {
    const Key menuKey = keys::Function(functionKey);
    const std::vector<uint8_t> board = ScreenAfter({menuKey});
    const std::vector<uint8_t> shown = ScreenAfter({menuKey, kC});
    const BoardSize size = functionKey == 2 ? BoardSize::Mini : BoardSize::Maxi;
    for (const ScreenLine& line : RegionBorderLines(size)) {
      // The middle of each line is drawn in the borders' colour, which no stone has.
      const size_t middle = static_cast<size_t>((line.y1 + line.y2) / 2 * kScreenWidth + (line.x1 + line.x2) / 2);
      EXPECT_EQ(shown[middle], palette::kLightMagenta) << "F" << functionKey;
    }
    EXPECT_NE(shown, board);
    // The next key finds the board as it was: an arrow after C leaves what the arrow alone leaves.
    EXPECT_EQ(ScreenAfter({menuKey, kC, keys::kLeft}), ScreenAfter({menuKey, keys::kLeft})) << "F" << functionKey;
    Settings original;
    original.original = true;
    EXPECT_EQ(ScreenAfter({menuKey, kC}, original), ScreenAfter({menuKey}, original)) << "--original draws nothing";
  }
}

}  // namespace
