// The comforts' keys in a game and in the menu, on the headless machine: each types keys a
// player could have typed, and with --original each is ignored as the original ignores it.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/compose.h"
#include "platform/pc/key_codes.h"
#include "rules/win.h"
#include "shell/comforts.h"
#include "shell/menu.h"
#include "tests/support/game_script.h"
#include "tests/support/play_watch.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Frame = std::vector<uint32_t>;

constexpr uint64_t kSeed = 11;
constexpr uint16_t kBeepHertz = 440;

struct Kind {
  const char* name;
  int functionKey;
};
const Kind kKinds[] = {{"Mini", 2}, {"Maxi", 3}, {"MiniDoubleSided", 4}, {"MaxiDoubleSided", 5}};
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// Where a run left its game, as the play loop saw it before its last key read.
struct Position {
  GameState game;
  CellPosition gap{}, cursor{};
};

bool SamePosition(const Position& a, const Position& b) {
  for (int16_t column = 1; column <= kGridColumns; ++column) {
    for (int16_t row = 1; row <= kGridRows; ++row) {
      if (a.game.FrontBoard.at(column, row) != b.game.FrontBoard.at(column, row)) return false;
      if (a.game.BackBoard.at(column, row) != b.game.BackBoard.at(column, row)) return false;
    }
  }
  return a.gap == b.gap && a.cursor == b.cursor && a.game.CursorOrientation == b.game.CursorOrientation;
}

struct RunEnd {
  Position at;
  Frame frame;
  std::vector<ToneRecord> tones;
  std::vector<std::string> questions;
  bool keysExhausted = false;
};

Frame FrameOf(const Screen& screen) {
  Frame frame(kFramePixels);
  ComposeFrame(screen, false, PixelOrder::Argb, frame.data());
  return frame;
}

// The program with --seed kSeed on the typed bytes, until they run out.
RunEnd Play(const Bytes& typed, const Settings& settings = {}) {
  HeadlessBackend machine;
  machine.seed = kSeed;
  InstalledMachine installed(machine);
  for (uint8_t byte : typed) machine.TypeKey(byte);
  RunEnd end;
  PlayWatch watch([&](const GameState&, const CellPosition& gap, const CellPosition& cursor) {
    end.at.gap = gap;
    end.at.cursor = cursor;
  });
  Session session(end.at.game, settings);
  session.Watch(watch);
  RunPellarune(session);
  end.frame = FrameOf(machine.screen());
  end.tones = machine.tones();
  end.questions = machine.questions;
  end.keysExhausted = machine.keysExhausted;
  return end;
}

Settings Original() {
  Settings settings;
  settings.original = true;
  return settings;
}

Bytes Joined(Bytes first, const Bytes& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}
Bytes Repeated(uint8_t byte, size_t times) { return Bytes(times, byte); }

Bytes MenuKey(const Kind& kind) { return KeyBytes({keys::Function(kind.functionKey)}); }
// The menu key and `tips` random tips.
Bytes Tipped(const Kind& kind, int tips) {
  return Joined(MenuKey(kind), KeyBytes(RandomTips(RunUntilKeysRunOut(kSeed, MenuKey(kind)).game, tips, kSeed)));
}

constexpr uint8_t kUndoKeys[] = {'u', 'U', 26};
constexpr uint8_t kRedoKeys[] = {'r', 'R', 25};
const Bytes kHome = {0, comfort_keys::kRestartScan};
const Bytes kF1 = {0, comfort_keys::kKeysHelpScan};

class ComfortsTest : public testing::TestWithParam<Kind> {};

TEST_P(ComfortsTest, UndoGoesBackToTheDealAndRedoForwardAgain) {
  constexpr int kTips = 20;  // a random walk: some tip the last stone back, undone by that
  const Kind kind = GetParam();
  const RunEnd deal = Play(MenuKey(kind));
  const Bytes tipped = Tipped(kind, kTips);
  const RunEnd last = Play(tipped);
  ASSERT_FALSE(SamePosition(deal.at, last.at));
  for (uint8_t undo : kUndoKeys) {
    SCOPED_TRACE(undo);
    // More undos than tips: the extra ones find nothing to undo.
    const RunEnd undone = Play(Joined(tipped, Repeated(undo, kTips + 2)));
    EXPECT_TRUE(SamePosition(undone.at, deal.at)) << "undo did not bring back the deal";
    EXPECT_TRUE(undone.keysExhausted);
  }
  const RunEnd oneUndone = Play(Joined(tipped, {'u'}));
  ASSERT_FALSE(SamePosition(Play(Joined(tipped, {'u', 'u'})).at, oneUndone.at)) << "too few tips to undo two";
  for (uint8_t redo : kRedoKeys) {
    SCOPED_TRACE(redo);
    EXPECT_TRUE(SamePosition(Play(Joined(tipped, {'u', 'u', redo})).at, oneUndone.at));
    // Redone as far as it goes (past the last tip when that tipped a stone back), and no further.
    EXPECT_TRUE(SamePosition(Play(Joined(Joined(tipped, Repeated('u', kTips)), Repeated(redo, kTips + 2))).at,
                             Play(Joined(tipped, Repeated(redo, kTips + 2))).at));
  }
  // The sounds are those of tips: no key was refused.
  const RunEnd there = Play(Joined(Joined(tipped, Repeated('u', kTips + 2)), Repeated('r', kTips + 2)));
  EXPECT_TRUE(SamePosition(there.at, Play(Joined(tipped, Repeated('r', kTips + 2))).at));
  EXPECT_TRUE(there.tones.empty());
}

TEST_P(ComfortsTest, HintThenReturnWinsFromTheDealWithNoTipRefused) {
  HeadlessBackend machine;
  machine.seed = kSeed;
  InstalledMachine installed(machine);
  GameState game;
  for (uint8_t byte : MenuKey(GetParam())) machine.TypeKey(byte);
  constexpr int kMostHints = 4000;
  int hints = 0;
  bool won = false;
  machine.beforeKeyRead = [&](uint64_t) {
    if (machine.keysWaiting() > 0) return;
    if (!won && IsWon(game)) {
      won = true;
      machine.TypeCharacters("\r\r");  // after the melody
    } else if (!won && hints < kMostHints && GraphicsShown()) {
      ++hints;
      machine.TypeCharacters("h\r");
    }
  };
  Session session(game);
  RunPellarune(session);
  ASSERT_TRUE(won) << "not won after " << hints << " hints";
  EXPECT_TRUE(std::none_of(machine.tones().begin(), machine.tones().end(),
                           [](const ToneRecord& tone) { return tone.hertz == kBeepHertz; }))
      << "a hint's Return was refused";
  EXPECT_FALSE(GraphicsShown()) << "not back in the menu";
}

TEST_P(ComfortsTest, TheRestartIsAskedAndASecondHomeGoesBackToTheDeal) {
  const Kind kind = GetParam();
  const Bytes tipped = Tipped(kind, 5);
  const RunEnd asked = Play(Joined(tipped, kHome));
  EXPECT_TRUE(SamePosition(asked.at, Play(tipped).at)) << "one Home restarted";
  EXPECT_EQ(asked.questions, std::vector<std::string>{"Restart this game?"});
  const RunEnd restarted = Play(Joined(Joined(tipped, kHome), kHome));
  EXPECT_TRUE(SamePosition(restarted.at, Play(MenuKey(kind)).at));
  // Redo goes forward from the deal again.
  EXPECT_TRUE(SamePosition(Play(Joined(Joined(Joined(tipped, kHome), kHome), Repeated('r', 9))).at,
                           Play(Joined(tipped, Repeated('r', 9))).at));
  EXPECT_TRUE(Play(Joined(Joined(MenuKey(kind), kHome), kHome)).questions.empty()) << "asked at the deal";
}

INSTANTIATE_TEST_SUITE_P(EveryGame, ComfortsTest, testing::ValuesIn(kKinds),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Comforts, TheKeysHelpIsOverTheBoardUntilAKeyThatDoesNothingElse) {
  const Bytes tipped = Tipped(kKinds[0], 3);
  const RunEnd board = Play(tipped);
  const RunEnd shown = Play(Joined(tipped, kF1));
  EXPECT_FALSE(shown.frame == board.frame) << "no help over the board";
  // An arrow takes it away and does not move the Cursor; Return does not tip.
  for (const Bytes& key : {KeyBytes({keys::kLeft}), Bytes{13}, Bytes{'u'}}) {
    const RunEnd hidden = Play(Joined(Joined(tipped, kF1), key));
    EXPECT_TRUE(hidden.frame == board.frame) << "the board is not as it was";
    EXPECT_TRUE(SamePosition(hidden.at, board.at));
    EXPECT_TRUE(hidden.tones.empty());
  }
}

// The keys' help names every key a game takes, the comforts' too, in both languages.
TEST(Comforts, TheKeysHelpNamesEveryKeyOfAGameInBothLanguages) {
  const struct {
    HelpLanguage language;
    std::vector<std::string_view> keys;
  } kHelps[] = {
      {HelpLanguage::English, {"Arrows", "Return", "u, Ctrl+Z", "r, Ctrl+Y", "h", "Home", "Esc", "C", "m", "k", "F1"}},
      {HelpLanguage::German, {"Pfeile", "Return", "u, Strg+Z", "r, Strg+Y", "h", "Pos1", "Esc", "C", "m", "k", "F1"}},
  };
  for (const auto& help : kHelps) {
    const std::span<const std::string_view> lines = KeysHelpLines(help.language);
    for (std::string_view key : help.keys) {
      const bool named = std::any_of(lines.begin(), lines.end(), [&](std::string_view line) {
        return line.starts_with(key) && line.substr(key.size()).starts_with("  ");
      });
      EXPECT_TRUE(named) << key << " is not in the keys' help";
    }
  }
}

TEST(Comforts, UpperCaseHKMAndPStayArrows) {
  const struct {
    uint8_t letter;
    Key arrow;
  } kLetters[] = {{'H', keys::kUp}, {'P', keys::kDown}, {'K', keys::kLeft}, {'M', keys::kRight}};
  for (const Kind& kind : {kKinds[0], kKinds[1]}) {
    for (const auto& letter : kLetters) {
      SCOPED_TRACE(std::string(kind.name) + " " + static_cast<char>(letter.letter));
      const RunEnd typed = Play(Joined(MenuKey(kind), {letter.letter, 13}));
      const RunEnd arrow = Play(Joined(MenuKey(kind), KeyBytes({letter.arrow, keys::kReturn})));
      EXPECT_TRUE(SamePosition(typed.at, arrow.at));
      EXPECT_EQ(typed.tones, arrow.tones);
    }
  }
}

TEST(Comforts, WithOriginalEveryComfortKeyIsIgnoredAsTheOriginalIgnoresIt) {
  const Bytes tipped = Tipped(kKinds[2], 4);
  const Bytes comfortKeys = Joined(Joined({'u', 'U', 26, 'r', 'R', 25, 'h'}, Joined(kHome, kHome)), kF1);
  const RunEnd plain = Play(tipped, Original());
  const RunEnd ignored = Play(Joined(tipped, comfortKeys), Original());
  EXPECT_TRUE(SamePosition(ignored.at, plain.at));
  EXPECT_TRUE(ignored.frame == plain.frame);
  EXPECT_EQ(ignored.tones, plain.tones);
  EXPECT_TRUE(ignored.questions.empty());
  // In the menu after a game given up, u does nothing either.
  EXPECT_TRUE(Play(Joined(tipped, {27, 'u'}), Original()).frame == Play(Joined(tipped, {27}), Original()).frame);
  // The same run with the comforts is another.
  EXPECT_FALSE(SamePosition(Play(Joined(tipped, comfortKeys)).at, plain.at));
}

// The undo and redo of tips told apart by what they do: a tip back is an undo, a tip again a
// redo, any other tip ends what can be redone.
TEST(TipHistory, AStoneTippedBackIsUndoneAndAnotherTipEndsTheRedo) {
  const CellPosition a{7, 4, 0, 0}, b{8, 4, 0, 0}, c{8, 3, 0, 0}, d{9, 4, 0, 0};
  TipHistory history;
  EXPECT_FALSE(history.Undo());
  history.Add({a, b});  // the stone on b into the Gap on a
  history.Add({b, c});
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(history.Undo()->gap, c);
  EXPECT_EQ(history.Undo()->stone, b);
  EXPECT_FALSE(history.Redo());
  history.Add(*history.Undo());
  ASSERT_TRUE(history.Redo());
  EXPECT_EQ(history.Redo()->gap, b);
  EXPECT_EQ(history.Redo()->stone, c);
  EXPECT_EQ(history.Undo()->stone, a) << "the undo before is next";
  history.Add(*history.Redo());  // redone by hand
  EXPECT_FALSE(history.Redo());
  EXPECT_EQ(history.Undo()->gap, c);
  history.Add(*history.Undo());
  history.Add({b, d});  // another tip
  EXPECT_FALSE(history.Redo());
  EXPECT_EQ(history.Undo()->gap, d);
}

}  // namespace
