// What the player sees beside the board: the counters in the status line, the win in words,
// the best results kept, the lines the player must know, and the Cursor at a game's start.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "draw/stones.h"
#include "platform/hosts/headless/headless.h"
#include "platform/pc/palette.h"
#include "platform/platform.h"
#include "rules/win.h"
#include "shell/best_results.h"
#include "shell/counters.h"
#include "shell/kept_game.h"
#include "shell/menu.h"
#include "shell/session.h"
#include "solver/assignment.h"
#include "solver/solver.h"
#include "tests/support/game_script.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Records = std::map<std::string, std::string>;

constexpr uint64_t kSeed = 11;
constexpr uint64_t kThinkMs = 1500;  // the time passing before each key
const std::string kDash = " \xe2\x80\x94 ";
const std::string kGap = "\xe2\x80\xaf";  // between the thousands

Bytes Joined(Bytes first, const Bytes& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

struct SeenRun {
  std::vector<StatusLine> lines;
  std::string lastText;               // what the last line reads when the keys ran out
  std::map<uint64_t, std::string> at;  // what the line reads before key read n
  Records records;
  Records killedRecords;  // the records as the last key left them: what a killed program leaves
  size_t writes = 0;      // writes to the records tried
  GameState game;
};

const std::string kRecordName = "kept-game-seed-" + std::to_string(kSeed);

// The program headless with --seed kSeed, games kept on `records`, the player typing `typed`
// and thinking kThinkMs before each key.
SeenRun RunWith(const Bytes& typed, const Records& records = {}, const Settings& settings = {}, bool heldElsewhere = false,
            uint64_t thinkMs = kThinkMs) {
  HeadlessBackend machine;
  machine.seed = kSeed;
  machine.keptStore.records = records;
  machine.keptStore.heldElsewhere = heldElsewhere;
  InstalledMachine installed(machine);
  for (uint8_t byte : typed) machine.TypeKey(byte);
  SeenRun run;
  machine.beforeKeyRead = [&](uint64_t keysRead) {
    machine.PassTime(thinkMs);
    run.at[keysRead] = machine.StatusNow();
    if (machine.keysWaiting() == 0) run.killedRecords = machine.keptStore.records;
  };
  testing::internal::CaptureStderr();
  Session session(run.game, settings);
  session.KeepGames(kSeed, false);
  RunPellarune(session);
  testing::internal::GetCapturedStderr();
  run.lines = machine.statusLines;
  run.lastText = machine.StatusNow();
  run.records = machine.keptStore.records;
  run.writes = machine.keptStore.writesTried;
  return run;
}

const Bytes kF2 = KeyBytes({keys::Function(2)});

// The board as dealt to the first game of the run, with play about to begin.
GameState Dealt() { return RunUntilKeysRunOut(kSeed, kF2).game; }

// The clock at key read `read` of a run that began its game at the third (after F2), the player
// thinking `thinkMs` before each.
std::string ClockAt(uint64_t read, uint64_t thinkMs = kThinkMs) {
  return PlayedClock((read - kF2.size() + 1) * thinkMs * 1000);
}

// The arrow that brings the Cursor back over the side `arrow` crossed.
Key Opposite(const Key& arrow) {
  switch (arrow.bytes[1]) {
    case 72: return keys::kDown;
    case 80: return keys::kUp;
    case 75: return keys::kRight;
    default: return keys::kLeft;
  }
}

std::string PlayingLine(uint64_t tips, const std::string& clock, const GameState& board) {
  int home = 0;
  for (Region region : {Region::Left, Region::Right, Region::Top}) home += StonesAtHome(board, region);
  return "minipellarune" + kDash + std::to_string(tips) + (tips == 1 ? " tip" : " tips") + kDash + clock + kDash +
         std::to_string(home) + " of 72 home";
}

TEST(Counters, NumbersAndClocksReadAsThePlayerReadsThem) {
  const struct {
    uint64_t number;
    std::string grouped;
  } kNumbers[] = {{0, "0"}, {999, "999"}, {1000, "1" + kGap + "000"}, {1203, "1" + kGap + "203"},
                  {1234567, "1" + kGap + "234" + kGap + "567"}};
  for (const auto& number : kNumbers) EXPECT_EQ(GroupedNumber(number.number), number.grouped);
  const struct {
    uint64_t seconds;
    const char* clock;
  } kClocks[] = {{0, "0:00"}, {7, "0:07"}, {725, "12:05"}, {3725, "1:02:05"}};
  for (const auto& clock : kClocks) EXPECT_EQ(PlayedClock(clock.seconds * 1000000), clock.clock);
  EXPECT_EQ(StatusText(StatusLine{"a ", 61500000, " b"}, 500000), "a 1:02 b");
}

// Tips, a tip back (an undo is one) and the time, key by key; Esc leaves the line of the menu.
TEST(Counters, CountTipsTimeAndStonesAtHome) {
  const GameState start = Dealt();
  const std::vector<Key> tips = RandomTips(start, 3, 5);
  // The third tip tipped back (as an undo does): the arrow opposite to the last move, and Return.
  const Bytes played = Joined(kF2, KeyBytes(Joined(tips, {Opposite(tips[tips.size() - 2]), keys::kReturn})));
  const HeadlessEnd end = RunUntilKeysRunOut(kSeed, played);
  const SeenRun run = RunWith(Joined(played, {27}));
  // Before the Esc is read: four tips.
  EXPECT_EQ(run.at.at(played.size()), PlayingLine(4, ClockAt(played.size()), end.game));
  EXPECT_EQ(run.at.at(kF2.size()), PlayingLine(0, "0:01", start)) << "the start of play, 1.5 s on";
  EXPECT_EQ(run.lastText, "") << "the menu shows no counters";
}

TEST(Counters, TheWinInWordsBesideTheComputersWayAndTheBestKept) {
  const GameState start = Dealt();
  const Bytes winning = KeyBytes(*WinningKeys(start));
  Solver solver;
  ASSERT_EQ(solver.SolveStart(start), Verdict::Won);
  const uint64_t tips = static_cast<uint64_t>(solver.tips());
  const std::string way = " The computer's way: " + GroupedNumber(tips) + " tips; no way is shorter than " +
                          GroupedNumber(static_cast<uint64_t>(LowerBoundOfTips(start))) + ".";
  const SeenRun first = RunWith(Joined(Joined(kF2, winning), {13, 13}));
  // The words stay in the menu after the win, until the next game; the clock stopped at the
  // winning tip.
  const std::string clock = ClockAt(kF2.size() + winning.size() - 1);
  EXPECT_EQ(first.lastText, "minipellarune" + kDash + "Solved in " + GroupedNumber(tips) + " tips and " + clock +
                                "." + way + " A best! Fewest tips " + GroupedNumber(tips) + ", shortest time " +
                                clock + ".");
  Records records = first.records;
  ASSERT_TRUE(records.count(std::string(kBestResultsRecord)));

  // Won again with two tips more (the first tipped back and again), and faster: the fewest tips
  // stay, the shortest time is the new one.
  const std::vector<Key> keys = *WinningKeys(start);
  std::vector<Key> longer(keys.begin(), keys.begin() + 2);
  longer.insert(longer.end(), {Opposite(keys[0]), keys::kReturn, keys[0], keys::kReturn});
  longer.insert(longer.end(), keys.begin() + 2, keys.end());
  const Bytes longerBytes = KeyBytes(longer);
  constexpr uint64_t kQuickMs = 500;
  const SeenRun second = RunWith(Joined(Joined(kF2, longerBytes), {13, 13}), records, {}, false, kQuickMs);
  const std::string quick = ClockAt(kF2.size() + longerBytes.size() - 1, kQuickMs);
  EXPECT_EQ(second.lastText, "minipellarune" + kDash + "Solved in " + GroupedNumber(tips + 2) + " tips and " + quick +
                                 "." + way + " A best! Fewest tips " + GroupedNumber(tips) + ", shortest time " +
                                 quick + ".");
  // Once more as the first: no better.
  const SeenRun third = RunWith(Joined(Joined(kF2, winning), {13, 13}), second.records);
  EXPECT_NE(third.lastText.find(way + " Fewest tips " + GroupedNumber(tips) + ", shortest time " + quick + "."),
            std::string::npos)
      << third.lastText;
}

// A game won by hints alone (each brings the Cursor onto the stone to tip, Return tips it): the
// words count them.
TEST(Counters, TheWinsWordsCountTheHints) {
  constexpr size_t kEnoughHints = 3000;
  Bytes typed = kF2;
  for (size_t hint = 0; hint < kEnoughHints; ++hint) typed.insert(typed.end(), {'h', 13});
  const SeenRun run = RunWith(typed);
  const size_t solved = run.lastText.find("Solved in ");
  ASSERT_NE(solved, std::string::npos) << run.lastText;
  const std::string tips = run.lastText.substr(solved + 10, run.lastText.find(" tips") - solved - 10);
  EXPECT_NE(run.lastText.find(", " + tips + " hints. "), std::string::npos) << run.lastText;
}

TEST(BestResults, KeepFewestTipsAndShortestTimeApartAndReadBack) {
  const GameKind mini{BoardSize::Mini, false}, maxiDouble{BoardSize::Maxi, true};
  BestResults best;
  EXPECT_TRUE(best.Offer(mini, {900, 600}));
  EXPECT_TRUE(best.Offer(mini, {1000, 500})) << "a shorter time";
  EXPECT_TRUE(best.Offer(mini, {800, 700})) << "fewer tips";
  EXPECT_FALSE(best.Offer(mini, {850, 550}));
  EXPECT_TRUE(best.Offer(maxiDouble, {3000, 2000}));
  const BestResults read = BestResults::FromText(best.Text());
  EXPECT_EQ(read.Of(mini), (BestResult{800, 500}));
  EXPECT_EQ(read.Of(maxiDouble), (BestResult{3000, 2000}));
  EXPECT_EQ(read.Of(GameKind{BoardSize::Maxi, false}), std::nullopt);
  for (const char* damaged : {"", "some other file\nminipellarune tips 1 seconds 1\n",
                              "pellarune best results, record 1\nminipellarune tips x seconds 1\nnogame tips 1 seconds 1\n"}) {
    EXPECT_EQ(BestResults::FromText(damaged).Of(mini), std::nullopt) << damaged;
  }
}

// A game left halfway goes on counting where it was, its time too (the whole seconds played
// when the window closed), and says so until its next tip.
TEST(Counters, AResumedGameGoesOnCountingAndSaysSo) {
  const GameState start = Dealt();
  const Bytes tips = KeyBytes(RandomTips(start, 6, 9));
  const SeenRun left = RunWith(Joined(kF2, tips));
  const SeenRun resumed = RunWith({}, left.records);
  const HeadlessEnd end = RunUntilKeysRunOut(kSeed, Joined(kF2, tips));
  ASSERT_FALSE(resumed.lines.empty());
  const std::string leftClock = ClockAt(kF2.size() + tips.size());  // at the read the window closed in
  EXPECT_EQ(StatusText(resumed.lines.back(), 0), PlayingLine(6, leftClock, end.game) + kDash + "resumed at tip 6");
  const std::vector<Key> seven = RandomTips(start, 7, 9);
  const Bytes more = KeyBytes({seven.end() - 2, seven.end()});
  const SeenRun onwards = RunWith(more, left.records);
  EXPECT_EQ(onwards.lastText.find("resumed"), std::string::npos) << "the line stays after the next tip";
  EXPECT_EQ(onwards.lastText.rfind("minipellarune" + kDash + "7 tips" + kDash, 0), 0u) << onwards.lastText;
}

// A game given up and taken back from the menu of the next run goes on from its time at the Esc.
TEST(Counters, AGameTakenBackGoesOnFromItsTimeWhenGivenUp) {
  const Bytes played = Joined(kF2, KeyBytes(RandomTips(Dealt(), 4, 9)));
  const SeenRun givenUp = RunWith(Joined(played, {27}));
  const SeenRun takenBack = RunWith({'u'}, givenUp.records);
  ASSERT_FALSE(takenBack.lines.empty());
  const std::string line = StatusText(takenBack.lines.back(), 0);
  EXPECT_NE(line.find(kDash + ClockAt(played.size()) + kDash), std::string::npos) << line;
}

// The winning keys of the run's first game, in two halves: the first from the menu on.
struct WinInHalves {
  Bytes first, rest;
  uint64_t tips = 0;
};
WinInHalves WinningHalves() {
  const std::vector<Key> keys = *WinningKeys(Dealt());
  const auto half = keys.begin() + static_cast<std::ptrdiff_t>(keys.size() / 2);
  WinInHalves halves{Joined(kF2, KeyBytes({keys.begin(), half})), KeyBytes({half, keys.end()})};
  for (const Key& key : keys) halves.tips += key.bytes[0] == 13;
  return halves;
}

// Won in a run after the one that left it: the time is that of both runs, in the words and in
// the best kept.
TEST(Counters, AResumedGamesWinCountsTheTimeOfEveryRun) {
  const WinInHalves game = WinningHalves();
  const SeenRun left = RunWith(game.first);
  const SeenRun won = RunWith(Joined(game.rest, {13, 13}), left.records);
  const uint64_t leftSeconds = (game.first.size() - kF2.size() + 1) * kThinkMs / 1000;
  const std::string clock = PlayedClock(leftSeconds * 1000000 + game.rest.size() * kThinkMs * 1000);
  EXPECT_NE(won.lastText.find(GroupedNumber(game.tips) + " tips and " + clock + ". "), std::string::npos)
      << won.lastText;
  EXPECT_NE(won.lastText.find("A best! Fewest tips " + GroupedNumber(game.tips) + ", shortest time " + clock + "."),
            std::string::npos)
      << won.lastText;
}

// A program killed loses the time played since it was last kept (with a key, a stretch at most
// before the last key), and no more; keeping it costs no write of its own.
TEST(Counters, AKilledProgramLosesAtMostTheLastStretchOfItsTime) {
  constexpr uint64_t kStretchMicros = 10000000, kSecondMicros = 1000000;
  const Bytes played = Joined(kF2, KeyBytes(RandomTips(Dealt(), 12, 5)));
  const SeenRun killed = RunWith(played);
  const SeenRun resumed = RunWith({}, killed.killedRecords);
  ASSERT_FALSE(resumed.lines.empty());
  ASSERT_TRUE(resumed.lines.back().played);
  const uint64_t kept = *resumed.lines.back().played;
  const uint64_t atLastKey = (played.size() - kF2.size()) * kThinkMs * 1000;
  EXPECT_LE(kept, atLastKey);
  EXPECT_GE(kept + kStretchMicros + kSecondMicros, atLastKey) << "more than the last stretch was lost";
  EXPECT_GT(atLastKey, 3 * kStretchMicros) << "the game is too short to show it";
  // The head, one write for each key and one when the window closed.
  const Bytes inPlay(played.begin() + static_cast<std::ptrdiff_t>(kF2.size()), played.end());
  EXPECT_LE(killed.writes, 1 + KeysIn(std::string(inPlay.begin(), inPlay.end())) + 1);
}

// A record of the keys alone (--original keeps no more, nor did earlier versions): resumed, its
// time played before is not known, and its win offers no shortest time.
TEST(Counters, ARecordWithoutTheTimeIsResumedWithTheTimeNotKnown) {
  Settings original;
  original.original = true;
  const WinInHalves game = WinningHalves();
  const SeenRun left = RunWith(game.first, {}, original);
  const std::string record = left.records.at(kRecordName);
  EXPECT_EQ(record.rfind("pellarune kept game, record 1\n", 0), 0u) << record;
  std::string problem;
  const std::optional<KeptGame> kept = ReadKeptGame(record, kSeed, problem);
  ASSERT_TRUE(kept) << problem;
  EXPECT_EQ(kept->playedSeconds, std::nullopt) << "--original kept the time";

  const SeenRun won = RunWith(Joined(game.rest, {13, 13}), left.records);
  bool toldNotKnown = false;
  for (const StatusLine& line : won.lines) toldNotKnown |= line.after.ends_with(", the time played before not known");
  EXPECT_TRUE(toldNotKnown);
  const std::string fewest = " A best! Fewest tips " + GroupedNumber(game.tips);
  EXPECT_TRUE(won.lastText.ends_with(fewest + ".")) << won.lastText;
  // The next game won with its whole time known has the shortest time.
  const SeenRun whole = RunWith(Joined(Joined(game.first, game.rest), {13, 13}), won.records);
  EXPECT_NE(whole.lastText.find(" A best! Fewest tips " + GroupedNumber(game.tips) + ", shortest time "),
            std::string::npos)
      << whole.lastText;
}

// What the player must know is in the status line, not only on standard error.
TEST(Counters, TheKeepersLinesAreShown) {
  const SeenRun held = RunWith({}, {}, {}, true);
  EXPECT_EQ(held.lastText, "games are not kept: another program keeps its game there");
  const SeenRun damaged = RunWith({}, {{"kept-game-seed-" + std::to_string(kSeed), "no kept game\n"}});
  EXPECT_EQ(damaged.lastText.rfind("not resuming the kept game, which ", 0), 0u) << damaged.lastText;
  EXPECT_NE(damaged.lastText.find("set aside as"), std::string::npos) << damaged.lastText;

  // A kept game whose keys win (made by hand, or damaged): set aside, and no win of the
  // player's, nor a best result with a time never taken.
  const WinInHalves game = WinningHalves();
  std::string problem;
  std::optional<KeptGame> kept = ReadKeptGame(RunWith(game.first).records.at(kRecordName), kSeed, problem);
  ASSERT_TRUE(kept) << problem;
  const Bytes winning = Joined(Bytes(game.first.begin() + static_cast<std::ptrdiff_t>(kF2.size()), game.first.end()),
                               game.rest);
  kept->keys.assign(winning.begin(), winning.end());
  const SeenRun replayWon = RunWith({}, {{kRecordName, KeptGameRecord(*kept)}});
  EXPECT_EQ(replayWon.lastText.rfind("not resuming the kept game, which has keys that win the game; it is set aside as ",
                                     0),
            0u)
      << replayWon.lastText;
  EXPECT_EQ(replayWon.records.count(std::string(kBestResultsRecord)), 0u) << "a best result the player did not play";
}

TEST(Counters, NoneWithTheOriginal) {
  Settings original;
  original.original = true;
  const GameState start = Dealt();
  const SeenRun run = RunWith(Joined(Joined(kF2, KeyBytes(*WinningKeys(start))), {13, 13}), {}, original, true);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(run.records.count(std::string(kBestResultsRecord)), 0u);
}

// The start cell's white outline when play begins: shown in a single-sided game, where the
// original's black grid wipes it out, unless --original.
TEST(CursorAtStart, ShownInASingleSidedGameUnlessOriginal) {
  Settings original;
  original.original = true;
  const auto firstPlayFrame = [&](const Settings& settings) {
    HeadlessBackend machine;
    machine.seed = kSeed;
    InstalledMachine installed(machine);
    for (uint8_t byte : kF2) machine.TypeKey(byte);
    GameState game;
    Session session(game, settings);
    RunPellarune(session);
    return std::make_pair(machine.screen(), game);
  };
  const auto [shown, game] = firstPlayFrame({});
  const auto [wiped, unused] = firstPlayFrame(original);
  // The outline alone, drawn on a black screen.
  HeadlessBackend outlineMachine;
  InstalledMachine installed(outlineMachine);
  int16_t driver = kDisplayVga, mode = kModeVgaHigh;
  OpenGraphics(driver, mode);
  EnterGraphicsMode();
  DrawOutline(game.CursorOrientation, game.CursorX, game.CursorY, palette::kWhite, game.Size);
  int outlinePixels = 0, notWhite = 0, otherwiseChanged = 0, wipedWhite = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (outlineMachine.screen().Pixel(x, y) == palette::kWhite) {
        ++outlinePixels;
        notWhite += shown.Pixel(x, y) != palette::kWhite;
        wipedWhite += wiped.Pixel(x, y) == palette::kWhite;
      } else {
        otherwiseChanged += shown.Pixel(x, y) != wiped.Pixel(x, y);
      }
    }
  }
  EXPECT_GT(outlinePixels, 0);
  EXPECT_EQ(notWhite, 0) << "the outline is not whole";
  EXPECT_EQ(otherwiseChanged, 0) << "more than the outline was drawn";
  EXPECT_EQ(wipedWhite, 0) << "with --original the black grid wipes the outline";
}

}  // namespace
