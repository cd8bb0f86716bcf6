// A game left unfinished, kept and resumed at the next start, on the headless machine: each run
// ends when its keys run out, as a closed window ends it, and hands its records on to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/compose.h"
#include "shell/best_results.h"
#include "shell/keeping.h"
#include "shell/kept_game.h"
#include "shell/menu.h"
#include "tests/support/game_script.h"
#include "platform/platform.h"

namespace {

using Records = std::map<std::string, std::string>;

// The records of kept games: the best results beside them left out.
Records KeptGames(Records records) {
  records.erase(std::string(kBestResultsRecord));
  return records;
}
using Frame = std::vector<uint32_t>;
using Bytes = std::vector<uint8_t>;

constexpr uint64_t kSeed = 7;
constexpr uint8_t kEsc = 27;

struct StateFolder {
  Records records;
  bool startAnew = false;
  std::optional<uint64_t> runSeed = kSeed;  // the run's --seed as keeping sees it
  bool heldElsewhere = false;
  bool failWrites = false;
  std::optional<size_t> writesBeforeFailure = {};
  std::vector<uint16_t> scriptedRandom = {};  // the first random draws
  bool original = false;                      // --original: no comforts
};

struct RunEnd {
  Frame firstFrame;  // shown when the keyboard is first asked for a key
  Frame frame;       // shown when the keys ran out
  GameState game;
  std::vector<ToneRecord> tones;
  uint64_t keysRead = 0;
  Records records;
  std::string errors;  // standard error
  size_t randomBounds = 0;  // random draws made
  std::vector<GameNews> news;
};

Frame FrameOf(const Screen& screen) {
  Frame frame(kFramePixels);
  ComposeFrame(screen, false, PixelOrder::Argb, frame.data());
  return frame;
}

// One run of the program with --seed kSeed on `setup`'s records, the player typing `typed`,
// until the keys run out.
RunEnd RunKeeping(const Bytes& typed, const StateFolder& setup = {}) {
  HeadlessBackend machine;
  machine.seed = kSeed;
  machine.keptStore.records = setup.records;
  machine.keptStore.heldElsewhere = setup.heldElsewhere;
  machine.keptStore.failWrites = setup.failWrites;
  machine.keptStore.writesBeforeFailure = setup.writesBeforeFailure;
  machine.scriptedRandom = setup.scriptedRandom;
  InstalledMachine installed(machine);
  // Typed as the keyboard buffer has room.
  constexpr size_t kTypedAhead = 4096;
  size_t typedSoFar = 0;
  const auto typeAhead = [&] {
    for (; typedSoFar < typed.size() && machine.keysWaiting() < kTypedAhead; ++typedSoFar) machine.TypeKey(typed[typedSoFar]);
  };
  typeAhead();
  RunEnd end;
  machine.beforeKeyRead = [&](uint64_t keysRead) {
    if (keysRead == 0) end.firstFrame = FrameOf(machine.screen());
    typeAhead();
  };
  testing::internal::CaptureStderr();
  Settings settings;
  settings.original = setup.original;
  Session session(end.game, settings);
  session.KeepGames(setup.runSeed, setup.startAnew);
  RunPellarune(session);
  end.errors = testing::internal::GetCapturedStderr();
  end.frame = FrameOf(machine.screen());
  end.tones = machine.tones();
  end.keysRead = machine.keysRead();
  end.randomBounds = machine.randomBounds().size();
  end.records = machine.keptStore.records;
  end.news = machine.news;
  return end;
}

const std::string kRecordName = "kept-game-seed-" + std::to_string(kSeed);

Bytes Joined(Bytes first, const Bytes& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

struct Kind {
  const char* name;
  int functionKey;
};
const Kind kKinds[] = {{"Mini", 2}, {"Maxi", 3}, {"MiniDoubleSided", 4}, {"MaxiDoubleSided", 5}};
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// The first half of a game: its menu key, a key refused at the start cell, bytes without
// meaning in play, and tips; the second half: more tips.
struct Halves {
  Bytes first, second;
};
Halves GameInHalves(int functionKey, int tips = 40) {
  const Bytes menuKey = KeyBytes({keys::Function(functionKey)});
  const Bytes walk = KeyBytes(RandomTips(RunUntilKeysRunOut(kSeed, menuKey).game, tips, kSeed));
  const size_t half = walk.size() / 2;
  const bool mini = functionKey == 2 || functionKey == 4;
  // Up at the Mini start cell (Up), Down at the Maxi one (Down): refused with a beep.
  Bytes first = Joined(menuKey, mini ? KeyBytes({keys::kUp}) : KeyBytes({keys::kDown}));
  first = Joined(first, Joined({'x'}, menuKey));
  first.insert(first.end(), walk.begin(), walk.begin() + static_cast<std::ptrdiff_t>(half));
  return {first, Bytes(walk.begin() + static_cast<std::ptrdiff_t>(half), walk.end())};
}

std::vector<std::pair<uint16_t, uint64_t>> Sounds(const std::vector<ToneRecord>& tones, size_t from = 0) {
  std::vector<std::pair<uint16_t, uint64_t>> sounds;
  for (size_t i = from; i < tones.size(); ++i) sounds.emplace_back(tones[i].hertz, tones[i].lengthMs);
  return sounds;
}

class KeptGameTest : public testing::TestWithParam<Kind> {};

TEST_P(KeptGameTest, IsResumedWhereItWasLeftAndGoesOnAsIfNothingHappened) {
  const Halves game = GameInHalves(GetParam().functionKey);
  const RunEnd left = RunKeeping(game.first);
  ASSERT_TRUE(left.records.count(kRecordName)) << "the game was not kept";
  EXPECT_EQ(left.errors, "");

  const RunEnd resumed = RunKeeping(game.second, {left.records});
  EXPECT_EQ(resumed.errors, "");
  EXPECT_TRUE(resumed.firstFrame == left.frame) << "the game is not shown as it was left";
  EXPECT_EQ(resumed.keysRead, game.second.size()) << "the kept keys came from the keyboard";

  // As if the game had been played in one run.
  HeadlessBackend straight;
  straight.seed = kSeed;
  InstalledMachine installed(straight);
  for (uint8_t byte : Joined(game.first, game.second)) straight.TypeKey(byte);
  GameState played;
  RunPellarune(played);
  EXPECT_TRUE(resumed.frame == FrameOf(straight.screen())) << "the second half played otherwise";
  EXPECT_EQ(resumed.game.CursorOrientation, played.CursorOrientation);
  EXPECT_EQ(Sounds(resumed.tones), Sounds(straight.tones(), left.tones.size())) << "the replay sounded";

  // The record went on with the second half: a third run resumes after it, and Esc ends it.
  // The game given up is not resumed by a fourth, but u in its menu takes it back.
  const RunEnd third = RunKeeping({kEsc}, {resumed.records});
  EXPECT_EQ(third.keysRead, 1u);
  const RunEnd fourth = RunKeeping({}, {third.records});
  EXPECT_FALSE(fourth.firstFrame == left.frame) << "a game given up was resumed";
  EXPECT_EQ(fourth.records, third.records);
  EXPECT_EQ(fourth.news, std::vector<GameNews>{GameNews::GivenUp}) << "the host did not hear it can be taken back";
  const RunEnd takenBack = RunKeeping({'u'}, {third.records});
  EXPECT_EQ(takenBack.errors, "");
  EXPECT_TRUE(takenBack.frame == resumed.frame) << "the game given up did not come back as it was";
  EXPECT_EQ(takenBack.records, resumed.records) << "the game taken back is not kept as it was";
  StateFolder original{resumed.records};
  original.original = true;
  EXPECT_EQ(RunKeeping({kEsc}, original).records, Records{}) << "--original kept a game given up";
  original.records = third.records;
  EXPECT_EQ(RunKeeping({}, original).news, std::vector<GameNews>{}) << "--original offered a take back";
}

// Undos, redos and hints are the keys they typed: a game left after them is resumed as it was,
// and undone further as far as in one run.
TEST_P(KeptGameTest, WithUndosAndHintsIsResumedAsItWasAndItsUndosGoOn) {
  const Halves game = GameInHalves(GetParam().functionKey);
  const Bytes first = Joined(game.first, {'u', 'u', 'h', 'r', 'h', 26, 'u'});
  const RunEnd left = RunKeeping(first);
  ASSERT_TRUE(left.records.count(kRecordName));
  const RunEnd resumed = RunKeeping({'u', 'u', 'u'}, {left.records});
  EXPECT_EQ(resumed.errors, "");
  EXPECT_TRUE(resumed.firstFrame == left.frame) << "the game is not shown as it was left";
  EXPECT_TRUE(resumed.frame == RunKeeping(Joined(first, {'u', 'u', 'u'})).frame) << "undone otherwise";
}

// Esc, then u in the menu: the game comes back as it was, until another game begins.
TEST_P(KeptGameTest, GivenUpIsTakenBackWithUInTheMenu) {
  const Halves game = GameInHalves(GetParam().functionKey);
  const RunEnd left = RunKeeping(game.first);
  const RunEnd takenBack = RunKeeping(Joined(game.first, {kEsc, 'u'}));
  EXPECT_TRUE(takenBack.frame == left.frame) << "not back as it was";
  EXPECT_EQ(takenBack.records, left.records);
  EXPECT_EQ(takenBack.errors, "");
  // Taken back, it goes on; given up again, it comes back again.
  EXPECT_TRUE(RunKeeping(Joined(game.first, {kEsc, 'u', kEsc, 'u'})).frame == left.frame);
  // Another game begun and given up: u brings back that one.
  const Bytes other = Joined(Joined(game.first, {kEsc}), KeyBytes({keys::Function(GetParam().functionKey == 2 ? 3 : 2)}));
  EXPECT_TRUE(RunKeeping(Joined(other, {kEsc, 'u'})).frame == RunKeeping(other).frame);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, KeptGameTest, testing::ValuesIn(kKinds),
                         [](const auto& test) { return std::string(test.param.name); });

// The second game of a run, after a first of any kind given up, is kept and resumed on its
// board: what the first game left in the grids outside the second one's board does not count.
TEST(KeptGame, TheSecondGameOfARunIsResumedAfterAFirstOfAnyKind) {
  for (const Kind& first : kKinds) {
    for (const Kind& second : kKinds) {
      SCOPED_TRACE(std::string(first.name) + " then " + second.name);
      const Bytes before = Joined(Joined(KeyBytes({keys::Function(first.functionKey)}), {kEsc}),
                                  KeyBytes({keys::Function(second.functionKey)}));
      const Bytes typed = Joined(before, KeyBytes(RandomTips(RunUntilKeysRunOut(kSeed, before).game, 6, kSeed)));
      const RunEnd left = RunKeeping(typed);
      ASSERT_TRUE(left.records.count(kRecordName)) << "the game was not kept";
      const RunEnd resumed = RunKeeping({}, {left.records});
      EXPECT_EQ(resumed.errors, "");
      EXPECT_TRUE(resumed.firstFrame == left.frame) << "the game is not shown as it was left";
    }
  }
}

// A double-sided board that cannot be won is dealt again: that game, and the one after it, are
// kept and resumed.
TEST(KeptGame, AReDealtDoubleSidedBoardAndTheGameAfterItAreResumed) {
  // Backs that leave too few stones able to show red (see the game start's tests): dealt again.
  std::vector<uint16_t> impossible = {0, 0, 0};
  for (uint16_t colour : std::initializer_list<uint16_t>{0, 1, 2, 3}) impossible.insert(impossible.end(), 24, colour);
  for (uint16_t colour : std::initializer_list<uint16_t>{2, 3, 0, 1}) impossible.insert(impossible.end(), 24, colour);
  const Bytes redealt = KeyBytes({keys::Function(4), keys::kLeft, keys::kReturn});
  const Bytes after = Joined(Joined(KeyBytes({keys::Function(4)}), {kEsc}),
                             KeyBytes({keys::Function(2), keys::kLeft, keys::kReturn}));
  for (const Bytes& typed : {redealt, after}) {
    SCOPED_TRACE(typed.size() == redealt.size() ? "the re-dealt game" : "the game after it");
    StateFolder scripted;
    scripted.scriptedRandom = impossible;
    const RunEnd left = RunKeeping(typed, scripted);
    ASSERT_GT(left.randomBounds, impossible.size()) << "the board was not dealt again";
    ASSERT_TRUE(left.records.count(kRecordName)) << "the game was not kept";
    // The re-dealt game is dealt again from the same draws; the one after it from its seed.
    scripted.records = left.records;
    const RunEnd resumed = RunKeeping({}, typed.size() == redealt.size() ? scripted : StateFolder{left.records});
    EXPECT_EQ(resumed.errors, "");
    EXPECT_TRUE(resumed.firstFrame == left.frame) << "the game is not shown as it was left";
  }
}

TEST(KeptGame, ResumedItIsWonWithTheRestOfTheWinningKeys) {
  const Bytes menuKey = KeyBytes({keys::Function(2)});
  const Bytes winning = KeyBytes(*WinningKeys(RunUntilKeysRunOut(kSeed, menuKey).game));
  const size_t half = winning.size() / 2;
  const auto middle = winning.begin() + static_cast<std::ptrdiff_t>(half);
  const RunEnd left = RunKeeping(Joined(menuKey, Bytes(winning.begin(), middle)));
  ASSERT_TRUE(left.records.count(kRecordName));
  const RunEnd won = RunKeeping(Joined(Bytes(middle, winning.end()), {13, 13}), {left.records});
  std::vector<uint16_t> pitches;
  for (const ToneRecord& tone : won.tones) pitches.push_back(tone.hertz);
  EXPECT_EQ(pitches, (std::vector<uint16_t>{880, 1320, 1520, 1320, 880}));
  EXPECT_TRUE(won.frame == FrameOf([] {
    HeadlessBackend menu;
    InstalledMachine installed(menu);
    ShowMenuScreen(kMenuBoxBackground, kMenuBoxForeground);
    return menu.screen();
  }())) << "not back in the menu";
  EXPECT_EQ(KeptGames(won.records), Records{}) << "a won game is kept";
  // The host hears of the start and the resumption, then only of the tips played after it.
  std::vector<GameNews> news = {GameNews::Started, GameNews::Resumed};
  news.insert(news.end(), static_cast<size_t>(std::count(middle, winning.end(), uint8_t{13})), GameNews::Tipped);
  news.push_back(GameNews::Won);
  EXPECT_EQ(won.news, news);
}

// What leaves nothing kept: the game's own ends, and a quit from the menu.
TEST(KeptGame, WonGivenUpOrQuitLeavesNothing) {
  const Bytes menuKey = KeyBytes({keys::Function(2)});
  const Bytes winning = KeyBytes(*WinningKeys(RunUntilKeysRunOut(kSeed, menuKey).game));
  const struct {
    const char* name;
    Bytes typed;
  } kEnds[] = {
      {"given up, with --original", Joined(menuKey, {0, 75, kEsc})},
      {"won, and left in the melody", Joined(menuKey, winning)},
      {"won and confirmed", Joined(Joined(menuKey, winning), {13, 13})},
      {"quit from the menu", {0, 59, 0, 66}},
  };
  for (const auto& end : kEnds) {
    SCOPED_TRACE(end.name);
    StateFolder folder;
    folder.original = std::string_view(end.name).ends_with("--original");
    const RunEnd run = RunKeeping(end.typed, folder);
    EXPECT_EQ(KeptGames(run.records), Records{});
    EXPECT_EQ(run.errors, "");
  }
}

TEST(KeptGame, NewDiscardsItAndAnotherSeedLeavesItAlone) {
  const Frame menu = RunKeeping({}).firstFrame;
  const RunEnd left = RunKeeping(GameInHalves(2).first);
  ASSERT_TRUE(left.records.count(kRecordName));

  StateFolder otherSeed{left.records};
  otherSeed.runSeed = kSeed + 1;
  const RunEnd other = RunKeeping({}, otherSeed);
  EXPECT_TRUE(other.firstFrame == menu) << "a game of another seed was resumed";
  EXPECT_EQ(other.records, left.records);
  EXPECT_EQ(other.errors, "");

  StateFolder withoutSeed{left.records};
  withoutSeed.runSeed = std::nullopt;
  EXPECT_TRUE(RunKeeping({}, withoutSeed).firstFrame == menu) << "a run without a seed resumed a seed's game";

  StateFolder anew{left.records};
  anew.startAnew = true;
  const RunEnd fresh = RunKeeping({}, anew);
  EXPECT_TRUE(fresh.firstFrame == menu);
  EXPECT_EQ(fresh.records, Records{});
}

TEST(KeptGame, WhereNothingCanBeKeptOneLineAndTheGamePlaysAsToday) {
  const Halves game = GameInHalves(2);
  const Frame played = RunKeeping(game.first).frame;
  StateFolder held;
  held.heldElsewhere = true;
  const RunEnd second = RunKeeping(game.first, held);
  EXPECT_EQ(second.errors, "pellarune: games are not kept: another program keeps its game there\n");
  EXPECT_TRUE(second.frame == played);
  EXPECT_EQ(second.records, Records{});

  StateFolder full;
  full.failWrites = true;
  const RunEnd unwritten = RunKeeping(game.first, full);
  EXPECT_EQ(unwritten.errors, "pellarune: games are not kept any more: the memory is full\n");
  EXPECT_TRUE(unwritten.frame == played);
}

// The bytes of `play` (read by the play loop) up to its `keys`th key.
Bytes UpToKey(const Bytes& play, size_t keys) {
  for (size_t end = 0; end <= play.size(); ++end) {
    const std::string bytes(play.begin(), play.begin() + static_cast<std::ptrdiff_t>(end));
    if (KeysIn(bytes) == keys && (end == play.size() || play[end - 1] != 0)) return Bytes(play.begin(), play.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return play;
}

std::string KeptUpTo(const std::string& key) { return "; the game is kept up to its " + key + " key; later keys are not\n"; }

// A write that fails deletes nothing: the record stays as it was, whole, and the next start
// resumes the game from it; once the game ends it goes, as ever.
TEST(KeptGame, AFailedWriteLeavesTheRecordAsItWasForTheNextStart) {
  const Halves game = GameInHalves(4);
  const Bytes menuKey = KeyBytes({keys::Function(4)});
  const Bytes play(game.first.begin() + static_cast<std::ptrdiff_t>(menuKey.size()), game.first.end());
  const RunEnd left = RunKeeping(game.first);

  // The record written anew after a resume fails: the one read is kept.
  StateFolder full{left.records};
  full.failWrites = true;
  const RunEnd resumed = RunKeeping(game.second, full);
  ASSERT_EQ(KeysIn(std::string(play.begin(), play.end())), 43u);
  EXPECT_EQ(resumed.errors, "pellarune: games are not kept any more: the memory is full" + KeptUpTo("43rd"));
  EXPECT_EQ(resumed.records, left.records);
  EXPECT_TRUE(RunKeeping({}, {resumed.records}).firstFrame == left.frame) << "not resumed where it was kept";

  // An append fails: the record holds the keys before it.
  constexpr size_t kKeysKept = 3;
  StateFolder failing;
  failing.writesBeforeFailure = 1 + kKeysKept;  // the head, then three keys
  const RunEnd cut = RunKeeping(game.first, failing);
  EXPECT_EQ(cut.errors, "pellarune: games are not kept any more: the memory is full" + KeptUpTo("3rd"));
  const RunEnd next = RunKeeping({}, {cut.records});
  EXPECT_EQ(next.errors, "");
  EXPECT_TRUE(next.firstFrame == RunKeeping(Joined(menuKey, UpToKey(play, kKeysKept))).frame)
      << "not resumed at its last kept key";
  // Given up after all, nothing is kept.
  EXPECT_EQ(RunKeeping(Joined(game.first, {kEsc}), failing).records, Records{});
}

// The limit counts keys, not bytes: a game of that many arrows is kept whole, and past it the
// record stays as it was at its last key.
TEST(KeptGame, PastTheLimitTheGameIsKeptUpToItsLastKeptKey) {
  Bytes arrows = KeyBytes({keys::Function(2)});
  for (size_t key = 0; key < kMostKeptKeys; ++key) {
    const Key arrow = key % 2 ? keys::kRight : keys::kLeft;
    arrows.insert(arrows.end(), arrow.bytes, arrow.bytes + arrow.count);
  }
  const RunEnd atTheLimit = RunKeeping(arrows);
  EXPECT_EQ(atTheLimit.errors, "");
  const RunEnd past = RunKeeping(Joined(arrows, KeyBytes({keys::kLeft, keys::kReturn})));
  EXPECT_EQ(past.errors, "pellarune: this game is too long to be kept any longer (250000 keys)" + KeptUpTo("250000th"));
  ASSERT_FALSE(past.frame == atTheLimit.frame) << "the keys past the limit change nothing";
  EXPECT_EQ(past.records, atTheLimit.records);
  const RunEnd resumed = RunKeeping({}, {past.records});
  EXPECT_EQ(resumed.errors, "");
  EXPECT_TRUE(resumed.firstFrame == atTheLimit.frame);
}

// A key cut short at the record's end (a crash while it was written), and what a power cut
// leaves after it, are no keys: the game is resumed before that key.
TEST(KeptGame, ATornLastKeyIsDropped) {
  const Halves game = GameInHalves(4);
  const std::string record = RunKeeping(game.first).records.at(kRecordName);
  const Frame beforeLastKey = RunKeeping(Bytes(game.first.begin(), game.first.end() - 1)).frame;
  for (const std::string& torn : {record.substr(0, record.size() - 2), record + std::string(512, '\0')}) {
    const RunEnd resumed = RunKeeping({}, {{{kRecordName, torn}}});
    EXPECT_EQ(resumed.errors, "");
    const bool cut = torn.size() < record.size();
    EXPECT_TRUE(resumed.firstFrame == (cut ? beforeLastKey : RunKeeping(game.first).frame));
    EXPECT_EQ(resumed.records.at(kRecordName), cut ? record.substr(0, record.size() - kKeyRecordChars) : record)
        << "the record is not written anew without its torn end";
  }
  // A time played cut short is none: the keys are resumed, the time is 0.
  std::string problem;
  KeptGame kept = *ReadKeptGame(record, kSeed, problem);
  kept.playedSeconds = 754;
  const std::string timed = KeptGameRecord(kept);
  const RunEnd resumed = RunKeeping({}, {{{kRecordName, timed.substr(0, timed.size() - 3)}}});
  EXPECT_EQ(resumed.errors, "");
  EXPECT_TRUE(resumed.firstFrame == RunKeeping(game.first).frame);
  kept.playedSeconds = 0;
  EXPECT_EQ(resumed.records.at(kRecordName), KeptGameRecord(kept));
}

// ---- Damaged records ---------------------------------------------------------------------

struct Damage {
  const char* name;
  // The damaged record, made from a good one of a Mini game of the run and its game.
  std::function<std::string(const std::string& record, const KeptGame& game)> make;
  const char* message;  // what follows "the kept game, which"
  std::optional<uint64_t> runSeed = kSeed;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  return at == text.npos ? text : text.replace(at, from.size(), to);
}

// The position of key `index` (from 0) in a record.
size_t KeyAt(const std::string& record, size_t index) {
  return record.find("keys\n") + 5 + index * kKeyRecordChars;
}

const Damage kDamages[] = {
    {"Empty", [](const std::string&, const KeptGame&) { return std::string(); }, "is empty"},
    {"NotARecord", [](const std::string&, const KeptGame&) { return std::string("\x1b[2Jhello\n"); },
     "is not a game that Pellarune kept"},
    {"Newer", [](const std::string& r, const KeptGame&) { return Replaced(r, "record 2", "record 3"); },
     "was kept by a newer Pellarune (record 3; this one reads record 2)"},
    {"UnknownVersion", [](const std::string& r, const KeptGame&) { return Replaced(r, "record 2", "record \x7f"); },
     "has an unknown record version '\\x7f'"},
    {"CutInItsHead", [](const std::string& r, const KeptGame&) { return r.substr(0, 40); },
     "has a damaged line 2 (a 'game' line was expected)"},
    {"UnknownGame", [](const std::string& r, const KeptGame&) { return Replaced(r, "minipellarune", "tetris"); },
     "is of a game 'tetris', none of the four"},
    {"SeedOutOfRange",
     [](const std::string& r, const KeptGame& g) {
       return Replaced(r, "seed " + std::to_string(g.deal.seed) + "\n", "seed 18446744073709551616\n");
     },
     "has a seed '18446744073709551616' that is out of range"},
    {"SeedChanged",
     [](const std::string& r, const KeptGame& g) {
       return Replaced(r, "seed " + std::to_string(g.deal.seed) + "\n", "seed " + std::to_string(g.deal.seed + 1) + "\n");
     },
     "has its first lines changed or damaged (their check does not match)"},
    {"KeyChanged",
     [](const std::string& r, const KeptGame&) {
       std::string damaged = r;
       damaged[KeyAt(r, 2) + 1] = damaged[KeyAt(r, 2) + 1] == '0' ? '1' : '0';
       return damaged;
     },
     "has its key 3 changed or damaged (its check does not match)"},
    {"KeyLeftOut", [](const std::string& r, const KeptGame&) { return std::string(r).erase(KeyAt(r, 1), kKeyRecordChars); },
     "has its key 2 changed or damaged (its check does not match)"},
    {"KeyNotHex",
     [](const std::string& r, const KeptGame&) {
       std::string damaged = r;
       damaged[KeyAt(r, 4)] = 'z';
       return damaged;
     },
     "has a damaged key 5"},
    {"TimeChanged",
     [](const std::string&, const KeptGame& g) {
       KeptGame timed = g;
       timed.playedSeconds = 754;
       return Replaced(KeptGameRecord(timed), "t000002f2", "t000002f3");
     },
     "has its time played after key 17 changed or damaged (its check does not match)"},
    {"AnotherRun",
     [](const std::string&, const KeptGame& g) {
       KeptGame other = g;
       other.runSeed = 99;
       return KeptGameRecord(other);
     },
     "was kept by a run with --seed 99, not by a run with --seed 7 as this one is"},
    {"ClockSeedNoTimeOfDay",
     [](const std::string&, const KeptGame& g) {
       KeptGame unseeded = g;
       unseeded.runSeed = std::nullopt;
       unseeded.deal.seed = 9000000;
       return KeptGameRecord(unseeded);
     },
     "has a seed '9000000' that is no time of day, as a game's without --seed is", std::nullopt},
    {"Huge", [](const std::string& r, const KeptGame&) { return r + std::string(kMostKeptRecordBytes, '0'); },
     "is too large"},
    {"TooManyKeys",
     [](const std::string&, const KeptGame& g) {
       KeptGame longer = g;
       longer.keys.append(kMostKeptKeys + 1 - KeysIn(longer.keys), 'x');
       return KeptGameRecord(longer);
     },
     "holds more keys than a game is kept with"},
    {"GivesTheGameUp",
     [](const std::string&, const KeptGame& g) {
       KeptGame givenUp = g;
       givenUp.keys.insert(3, 1, static_cast<char>(kEsc));
       return KeptGameRecord(givenUp);
     },
     "has keys that give the game up (Esc is key 4)"},
    {"AnotherDeal",
     [](const std::string&, const KeptGame& g) {
       KeptGame other = g;
       other.board ^= 1;
       return KeptGameRecord(other);
     },
     "has a board that this version of Pellarune does not deal from its seed"},
    {"KeysThatWin",
     [](const std::string&, const KeptGame& g) {
       KeptGame won = g;
       const Bytes winning = KeyBytes(*WinningKeys(RunUntilKeysRunOut(kSeed, KeyBytes({keys::Function(2)})).game));
       won.keys.assign(winning.begin(), winning.end());
       won.keys += "HP";  // and moves after the win
       return KeptGameRecord(won);
     },
     "has keys that win the game"},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedRecord : public testing::TestWithParam<Damage> {};

// A record that cannot be resumed gets one line, is set aside as it was, and the program starts
// as it does with nothing kept, its games dealt as they would have been.
TEST_P(DamagedRecord, GetsOneLineIsSetAsideAndTheProgramStartsAsToday) {
  const Damage& damage = GetParam();
  const std::string name = damage.runSeed ? kRecordName : "kept-game";
  const RunEnd left = RunKeeping(GameInHalves(2, 8).first);
  const std::string good = left.records.at(kRecordName);
  std::string problem;
  const std::optional<KeptGame> game = ReadKeptGame(good, kSeed, problem);
  ASSERT_TRUE(game) << problem;
  const std::string damaged = damage.make(good, *game);

  const Bytes typed = GameInHalves(3).first;
  StateFolder setup{{{name, damaged}}};
  setup.runSeed = damage.runSeed;
  const RunEnd run = RunKeeping(typed, setup);
  EXPECT_EQ(run.errors, "pellarune: not resuming the kept game, which " + std::string(damage.message) +
                            "; it is set aside as " + name + " set aside 1\n");
  ASSERT_TRUE(run.records.count(name + " set aside 1"));
  EXPECT_TRUE(run.records.at(name + " set aside 1") == damaged) << "not set aside as it was";
  setup.records.clear();
  EXPECT_TRUE(run.frame == RunKeeping(typed, setup).frame) << "the run went otherwise than one with nothing kept";
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedRecord, testing::ValuesIn(kDamages),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
