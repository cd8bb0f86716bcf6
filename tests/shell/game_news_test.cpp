// What the host is told of play, on the headless machine: a game's start with where its board
// and title lie, a tip for every stone tipped (not for refused keys, nor Return on the Gap), and
// the game's end as won or given up.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "shell/game_news.h"
#include "shell/menu.h"
#include "tests/sdl/game_script.h"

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
