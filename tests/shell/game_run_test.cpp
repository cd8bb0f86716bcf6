// The four games from the menu, start to finish, on the headless machine.
#include <gtest/gtest.h>

#include <optional>

#include <array>
#include <string>
#include <vector>

#include "game/game_start.h"
#include "game/generate.h"
#include "rules/geometry.h"
#include "shell/game_run.h"
#include "shell/menu.h"
#include "solver/counting.h"
#include "tests/support/game_script.h"
#include "tests/support/play_watch.h"
#include "tests/support/headless_fixture.h"
#include "platform/platform.h"

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kReturn = 13;

struct MenuGame {
  uint8_t scanCode;
  const char* name;
  BoardSize size;
  bool doubleSided;
};
const MenuGame kGames[] = {
    {60, "F2 Mini", BoardSize::Mini, false},
    {61, "F3 Maxi", BoardSize::Maxi, false},
    {62, "F4 Mini DoubleSided", BoardSize::Mini, true},
    {63, "F5 Maxi DoubleSided", BoardSize::Maxi, true},
};
void PrintTo(const MenuGame& g, std::ostream* out) { *out << g.name; }

// Paints the three CornerRegions in their corner colours: a won board, wherever the Gap is
// in the centre.
void PaintCornerRegions(GameState& game, BoardSize size) {
  const int n = size == BoardSize::Mini ? 10 : 14;
  const int h = n / 2;
  const auto paint = [&game](int column, int row, StoneColour colour) {
    game.FrontBoard.at(static_cast<int16_t>(column), static_cast<int16_t>(row)) = colour;
  };
  for (int column = 1; column <= 2 * h - 2; ++column) paint(column, 1, game.LeftCornerColour);
  for (int column = 2 * h; column <= 2 * n - 3; ++column) paint(column, 1, game.RightCornerColour);
  for (int row = 2; row <= h; ++row) {
    for (int column = 1; column <= 2 * (h - row) + 1; ++column) paint(column, row, game.LeftCornerColour);
    for (int column = 2 * h + 1; column <= 2 * (n - row) + 1; ++column) paint(column, row, game.RightCornerColour);
  }
  for (int row = h + 1; row <= n - 1; ++row) {
    for (int column = 1; column <= 2 * (n - row) + 1; ++column) paint(column, row, game.TopCornerColour);
  }
}

class GameRunTest : public HeadlessTest {
 protected:
  // Records the state of the machine at the 100 ms pause before the menu returns.
  void WatchThePause() {
    machine.onWait = [this](uint16_t ms) {
      if (ms != 100) return;
      ++pauses;
      pauseMode = machine.screen().mode;
      pauseLit = LitPixels();
      pauseText = TextRow(11, 59, 79);
    };
  }
  int pauses = 0;
  DisplayMode pauseMode = DisplayMode::Graphics;
  int pauseLit = -1;
  std::string pauseText;
};

TEST_F(GameRunTest, EscAtTheFirstKeyWipesReturnsToTextModeAndRedrawsTheMenuAfter100Ms) {
  for (const MenuGame& g : kGames) {
    SCOPED_TRACE(g.name);
    HeadlessBackend fresh;
    InstalledMachine installedFresh(fresh);
    machine.onWait = nullptr;
    fresh.TypeExtended(g.scanCode);
    fresh.TypeKey(kEsc);
    int pausesSeen = 0;
    bool wipedBeforePause = false, blankTextAtPause = false;
    std::optional<bool> flagDuringPlay;
    fresh.beforeKeyRead = [&](uint64_t read) {
      if (read == 2) flagDuringPlay = game.DoubleSidedFlag;
    };
    fresh.onWait = [&](uint16_t ms) {
      if (ms != 100) return;
      ++pausesSeen;
      int lit = 0;
      for (uint8_t p : fresh.screen().pixels) lit += p != 0;
      wipedBeforePause = lit == 0 && fresh.screen().mode == DisplayMode::Text;
      blankTextAtPause = fresh.screen().Cell(61, 11).code == ' ';
    };
    EXPECT_EQ(RunPellarune(game), 0);
    EXPECT_TRUE(fresh.keysExhausted);  // back in the menu, waiting for keys
    EXPECT_EQ(pausesSeen, 1);
    EXPECT_TRUE(wipedBeforePause);
    EXPECT_TRUE(blankTextAtPause);
    EXPECT_EQ(flagDuringPlay, g.doubleSided);
    EXPECT_FALSE(game.DoubleSidedFlag);
    EXPECT_EQ(fresh.screen().mode, DisplayMode::Text);
    std::string entry;
    for (int column = 61; column <= 73; ++column) entry += static_cast<char>(fresh.screen().Cell(column, 11).code);
    EXPECT_EQ(entry, "minipellarune");
    EXPECT_EQ(fresh.screen().cursorColumn, 77);
    EXPECT_EQ(fresh.screen().cursorRow, 16);
    EXPECT_TRUE(fresh.tones().empty());
    EXPECT_EQ(game.CursorColumn, g.size == BoardSize::Mini ? 7 : 10);
    EXPECT_EQ(game.CursorRow, g.size == BoardSize::Mini ? 4 : 5);
  }
}

TEST_F(GameRunTest, AWonGamePlaysTheMelodyAndReturnsOnlyAfterTwoReturns) {
  for (const MenuGame& g : kGames) {
    SCOPED_TRACE(g.name);
    HeadlessBackend fresh;
    InstalledMachine installedFresh(fresh);
    fresh.TypeExtended(g.scanCode);
    fresh.TypeCharacters("x");  // the first key of play finds the board won
    fresh.TypeCharacters("ab\r");  // typed during the melody: the first line
    fresh.TypeKey(kReturn);
    fresh.TypeExtended(66);  // F8, back in the menu
    std::vector<uint8_t> modesAtReads;
    fresh.beforeKeyRead = [&](uint64_t read) {
      if (read == 2) PaintCornerRegions(game, g.size);
      modesAtReads.push_back(fresh.screen().mode == DisplayMode::Graphics);
    };
    EXPECT_EQ(RunPellarune(game), 0);
    EXPECT_FALSE(fresh.keysExhausted);
    const std::vector<ToneRecord> melody = {
        {880, 0, 200}, {1320, 200, 300}, {1520, 500, 300}, {1320, 800, 400}, {880, 1200, 1000}};
    EXPECT_EQ(fresh.tones(), melody);
    // The Returns are read in graphics mode; F8 in the menu, after the 100 ms pause.
    const std::vector<uint8_t> expectedModes = {0, 0, 1, 1, 1, 1, 1, 0, 0};
    EXPECT_EQ(modesAtReads, expectedModes);
    EXPECT_EQ(fresh.nowMs(), 2200u + 100u);
  }
}

TEST_F(GameRunTest, ASingleSidedGameAfterADoubleSidedOneDoesNotTurnStonesOver) {
  machine.TypeExtended(62);
  machine.TypeKey(kEsc);
  machine.TypeExtended(60);
  // Mini start: Gap on the Up cell (7, 4); Right selects (8, 4), Return tips it.
  machine.TypeExtended(77);
  machine.TypeKey(kReturn);
  machine.TypeKey(kEsc);
  StoneColour front = StoneColour::Gap;
  machine.beforeKeyRead = [&](uint64_t read) {
    if (read == 5) front = game.FrontBoard.at(8, 4);
    if (read == 8) {
      EXPECT_EQ(game.FrontBoard.at(7, 4), front);
      EXPECT_EQ(game.FrontBoard.at(8, 4), StoneColour::Gap);
      EXPECT_FALSE(game.DoubleSidedFlag);
    }
  };
  EXPECT_EQ(RunPellarune(game), 0);
  EXPECT_NE(front, StoneColour::Gap);
}

}  // namespace

namespace {

// Draws for a DoubleSided Mini deal: corners left red, right blue, top green (0, 0, 0); the
// fronts in blocks of 24 of one colour each, red, blue, yellow, green; the backs in blocks
// of `backs`.
std::vector<uint16_t> ScriptedDeal(const std::array<uint16_t, 4>& backs) {
  constexpr int kStonesPerColour = 24;
  std::vector<uint16_t> draws = {0, 0, 0};
  for (uint16_t colour : std::initializer_list<uint16_t>{0, 1, 2, 3}) draws.insert(draws.end(), kStonesPerColour, colour);
  for (uint16_t colour : backs) draws.insert(draws.end(), kStonesPerColour, colour);
  return draws;
}

struct Deal {
  GameState game;
  std::vector<uint16_t> bounds;  // of every random draw
  int deals = 0;
};

// A DoubleSided Mini game about to be dealt, on the graphics screen.
void ReadyToDeal(GameState& game) {
  int16_t driver = kDisplayVga, mode = kModeVgaHigh;
  OpenGraphics(driver, mode);
  game.Size = BoardSize::Mini;
  game.DoubleSidedFlag = true;
}

// A DoubleSided Mini game start on the scripted draws, through its deal.
Deal DealOn(const std::vector<uint16_t>& draws) {
  HeadlessBackend machine;
  machine.scriptedRandom = draws;
  InstalledMachine installedMachine(machine);
  Deal deal;
  ReadyToDeal(deal.game);
  deal.deals = DealGame(deal.game);
  deal.bounds = machine.randomBounds();
  return deal;
}

bool SameCells(const Board& a, const Board& b) {
  for (int16_t row = 1; row <= GeometryOf(BoardSize::Mini).rows; ++row) {
    for (int16_t column = 1; column <= CellsInRow(BoardSize::Mini, row); ++column) {
      if (a.at(column, row) != b.at(column, row)) return false;
    }
  }
  return true;
}

// Backs that turn the board impossible: red fronts carry yellow backs and the reds' backs go to
// yellow fronts, so too few stones can show red where the left region needs it.
constexpr std::array<uint16_t, 4> kImpossibleBacks = {2, 3, 0, 1};

TEST_F(GameRunTest, ABoardThatCannotBeWonIsDealtAgainAndTheNextKept) {
  // The draws alone, as the first deal makes them, and the deal that follows.
  HeadlessBackend reference;
  reference.scriptedRandom = ScriptedDeal(kImpossibleBacks);
  InstalledMachine installedReference(reference);
  GameState first;
  ReadyToDeal(first);
  DealBoard(first);  // the first deal alone, whether it can be won or not
  ASSERT_FALSE(CanBeWon(first));
  GameState second = first;
  second.Size = BoardSize::Mini;
  GenerateFrontBoard(second);
  GenerateBackBoard(second);
  ASSERT_TRUE(CanBeWon(second)) << "pick a seed whose next deal can be won";

  const Deal dealt = DealOn(ScriptedDeal(kImpossibleBacks));
  EXPECT_EQ(dealt.deals, 2);
  EXPECT_TRUE(SameCells(dealt.game.FrontBoard, second.FrontBoard));
  EXPECT_TRUE(SameCells(dealt.game.BackBoard, second.BackBoard));
  EXPECT_EQ(dealt.game.LeftCornerColour, first.LeftCornerColour);
  EXPECT_EQ(dealt.game.RightCornerColour, first.RightCornerColour);
  EXPECT_EQ(dealt.game.TopCornerColour, first.TopCornerColour);
  EXPECT_EQ(dealt.bounds, reference.randomBounds()) << "the same draws as two deals";
}

TEST_F(GameRunTest, ABoardThatCanBeWonIsKeptDrawForDraw) {
  const std::array<uint16_t, 4> sameBacks = {0, 1, 2, 3};  // every stone one colour on both sides
  HeadlessBackend reference;
  reference.scriptedRandom = ScriptedDeal(sameBacks);
  InstalledMachine installedReference(reference);
  GameState once;
  ReadyToDeal(once);
  DealBoard(once);

  const Deal dealt = DealOn(ScriptedDeal(sameBacks));
  EXPECT_EQ(dealt.deals, 1);
  EXPECT_TRUE(SameCells(dealt.game.BackBoard, once.BackBoard));
  EXPECT_EQ(dealt.bounds, reference.randomBounds());
}

class GameRunDemoTest : public GameRunTest, public ::testing::WithParamInterface<MenuGame> {};

// --demo: the computer wins each game from the menu at its pace, types the two Returns after
// the melody, and the menu is back; Esc from the player gives the game up.
TEST_P(GameRunDemoTest, TheDemoWinsTheGameAndReturnsToTheMenu) {
  constexpr uint16_t kKeysPerSecond = 1000;
  const MenuGame& g = GetParam();
  Settings demo;
  demo.demoKeysPerSecond = kKeysPerSecond;
  HeadlessBackend fresh;
  InstalledMachine installedFresh(fresh);
  fresh.TypeExtended(g.scanCode);
  Session session(game, demo);
  EXPECT_EQ(RunPellarune(session), 0);
  EXPECT_TRUE(fresh.keysExhausted) << "the menu asks for the player's next key";
  EXPECT_EQ(fresh.keysRead(), 2u) << "only the menu key came from the player";
  std::vector<uint16_t> pitches;
  for (const ToneRecord& tone : fresh.tones()) pitches.push_back(tone.hertz);
  EXPECT_EQ(pitches, (std::vector<uint16_t>{880, 1320, 1520, 1320, 880})) << "no beep, then the melody";
  EXPECT_EQ(fresh.screen().mode, DisplayMode::Text);
  EXPECT_GT(fresh.nowMs(), 2200u + 100u) << "the keys took their time";
}

INSTANTIATE_TEST_SUITE_P(EveryGame, GameRunDemoTest, ::testing::ValuesIn(kGames));

TEST_F(GameRunTest, EscGivesTheDemoGameUp) {
  Settings demo;
  demo.demoKeysPerSecond = 30;
  Session session(game, demo);
  machine.TypeExtended(60);  // F2
  machine.TypeKey(kEsc);
  EXPECT_EQ(RunPellarune(session), 0);
  EXPECT_TRUE(machine.tones().empty()) << "given up: no melody";
  EXPECT_EQ(machine.screen().mode, DisplayMode::Text);
  EXPECT_EQ(machine.nowMs(), 33u + 100u) << "one pause before the first key, then the pause before the menu";
}

// The demo paces its keys by deadline: where showing the keys takes time, the waits are that
// much shorter, and the game takes as long as its keys at the pace asked.
TEST_F(GameRunTest, TheDemoKeepsItsPaceWhereTheBoardTakesTimeToDraw) {
  constexpr uint16_t kKeysPerSecond = 100;
  constexpr uint64_t kMicrosPerLine = 40;
  machine.seed = 3;
  const size_t presses = WinningKeys(RunUntilKeysRunOut(machine.seed, {0, 60}).game)->size();
  InstalledMachine installedAgain(machine);  // after the headless run's own
  std::optional<uint64_t> playedMicros;  // from the board drawn to the melody
  uint64_t startMicros = 0;
  machine.microsPerDrawCall = kMicrosPerLine;
  Settings demo;
  demo.demoKeysPerSecond = kKeysPerSecond;
  Session session(game, demo);
  machine.TypeExtended(60);  // F2
  PlayWatch watch([&](const GameState&, const CellPosition&, const CellPosition&) {
    if (startMicros == 0) startMicros = ClockMicros();
  });
  session.Watch(watch);
  machine.onWait = [&](uint16_t ms) {
    if (ms == 200 && !playedMicros) playedMicros = ClockMicros() - startMicros;  // the melody's first note
  };
  EXPECT_EQ(RunPellarune(session), 0);
  ASSERT_TRUE(playedMicros);
  const uint64_t paced = presses * 1000000 / kKeysPerSecond;
  const uint64_t waited = machine.nowMs() * 1000;
  EXPECT_GE(*playedMicros, paced);
  EXPECT_LT(*playedMicros, paced + 1000000 / kKeysPerSecond) << "the drawing added to the pace";
  EXPECT_LT(waited, paced) << "no time went into drawing: nothing to pace against";
}

// Esc while the melody of a won demo game plays: the game is won already, so the demo's two
// Returns still come and the menu is back.
TEST_F(GameRunTest, EscDuringTheDemosMelodyLeavesItsReturnsToCome) {
  Settings demo;
  demo.demoKeysPerSecond = 1000;
  Session session(game, demo);
  machine.TypeExtended(60);  // F2
  bool pressed = false;
  machine.onWait = [&](uint16_t ms) {
    if (ms == 300 && !pressed) machine.TypeKey(kEsc), pressed = true;  // in the melody's second note
  };
  EXPECT_EQ(RunPellarune(session), 0);
  ASSERT_TRUE(pressed);
  std::vector<uint16_t> pitches;
  for (const ToneRecord& tone : machine.tones()) pitches.push_back(tone.hertz);
  EXPECT_EQ(pitches, (std::vector<uint16_t>{880, 1320, 1520, 1320, 880}));
  EXPECT_EQ(machine.screen().mode, DisplayMode::Text) << "the won board waits for Returns";
  EXPECT_TRUE(machine.keysExhausted) << "the menu asks for the player's next key";
  EXPECT_EQ(machine.keysRead(), 3u) << "F2, and the Esc that was dropped";
}

}  // namespace

namespace {

// m turns the sound off and on, anywhere, and is no key of the original's: with --original the
// game ignores it as ever.
TEST(SoundKeyTest, MTurnsTheSoundOffAndOnButNotInTheOriginal) {
  using Bytes = std::vector<uint8_t>;
  constexpr uint64_t kSeed = 5;
  const auto joined = [](Bytes first, const Bytes& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  const Bytes f2 = KeyBytes({keys::Function(2)});
  const Bytes refused = KeyBytes({keys::kUp});  // at the Mini start cell: a beep
  struct Case {
    Bytes before;  // typed in the menu, before F2
    Bytes inGame;  // after F2, before the refused key
    bool original;
    bool beeps;
  };
  const Case cases[] = {
      {{}, {}, false, true},
      {{'m'}, {}, false, false},
      {{}, {'m'}, false, false},
      {{'m'}, {'m'}, false, true},
      {{'m'}, {}, true, true},
      {{}, {'m'}, true, true},
  };
  for (const Case& c : cases) {
    const Bytes typed = joined(joined(c.before, f2), joined(c.inGame, refused));
    Settings settings;
    settings.original = c.original;
    const HeadlessEnd end = RunUntilKeysRunOut(kSeed, typed, settings);
    EXPECT_EQ(!end.tones.empty(), c.beeps) << "m before F2: " << c.before.size() << ", in the game: "
                                           << c.inGame.size() << (c.original ? ", --original" : "");
  }
}

}  // namespace

namespace {

// k turns the stone marks on and off, the board in play drawn again at once; with --original
// the game ignores it.
TEST(StoneMarksKeyTest, KDrawsTheMarksOnTheBoardInPlayAndAgainTakesThemAwayButNotInTheOriginal) {
  constexpr uint64_t kSeed = 5;
  const std::vector<uint8_t> f4 = KeyBytes({keys::Function(4)});  // a DoubleSided Mini game: backs too
  const auto screenAfter = [&](std::vector<uint8_t> more, bool original) {
    std::vector<uint8_t> typed = f4;
    typed.insert(typed.end(), more.begin(), more.end());
    Settings settings;
    settings.original = original;
    return RunUntilKeysRunOut(kSeed, typed, settings).frames;
  };
  const auto plain = screenAfter({}, false);
  EXPECT_NE(screenAfter({'k'}, false), plain);
  EXPECT_EQ(screenAfter({'k', 'k'}, false), plain);
  EXPECT_EQ(screenAfter({'k'}, true), plain);
}

}  // namespace
