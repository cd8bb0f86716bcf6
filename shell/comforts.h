// The comforts of a game: undo, redo, the hint, the restart and the keys' help over the board,
// in the menu the take back of a game just given up, and everywhere m, the sound off and on. Each types the keys a player could
// have typed for it (the cursor's keys, rules/cursor.h): the play loop, the screen, the sound
// and the kept game see nothing but arrows and Returns. The original ignores every key they
// use; with --original there are none.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/play_loop.h"
#include "rules/board.h"
#include "shell/asking.h"
#include "shell/help.h"

class GameCounters;
class GameKeeper;
class HintGuide;
class Solver;

// Key bytes of the comforts, in a game: the lower-case letters (and U, R: the upper-case H, K,
// M and P are the arrows' codes), Ctrl+Z and Ctrl+Y, and two extended keys.
namespace comfort_keys {
constexpr uint8_t kUndo = 'u';
constexpr uint8_t kUndoUpper = 'U';
constexpr uint8_t kUndoCtrl = 26;  // Ctrl+Z
constexpr uint8_t kRedo = 'r';
constexpr uint8_t kRedoUpper = 'R';
constexpr uint8_t kRedoCtrl = 25;  // Ctrl+Y
constexpr uint8_t kHint = 'h';
constexpr uint8_t kSound = 'm';  // the sound off and on, everywhere
constexpr uint8_t kStoneMarks = 'k';  // the stone marks on and off, everywhere
constexpr uint8_t kRestartScan = 71;  // Home, after the 0 of an extended key
constexpr uint8_t kKeysHelpScan = 59;  // F1
}  // namespace comfort_keys

// The lines of the keys' help over the board (F1 in a game), in `language`, as drawn.
std::span<const std::string_view> KeysHelpLines(HelpLanguage language);

// A tip: the Gap before it, and the cell whose stone tipped into it (the Gap after it).
struct TipMade {
  CellPosition gap;
  CellPosition stone;
};

// Undo and redo of a game's tips: the way from the deal with every tip that was tipped back
// taken out, and the tips taken out since the last other tip. A tip is told apart by what it
// does alone, so a game replayed from its keys has the same history: tipping a stone back is
// an undo, tipping it again a redo.
class TipHistory {
 public:
  void Clear();
  void Add(const TipMade& tip);
  // The tip that undoes the last one (none at the deal), and the one that redoes the last undone.
  std::optional<TipMade> Undo() const;
  std::optional<TipMade> Redo() const;

 private:
  std::vector<TipMade> done_;
  std::vector<TipMade> undone_;
};

class Comforts final : public PlayObserver {
 public:
  // `solver` (none: the hint makes its own) makes the hint's ways; `asking` asks before a restart.
  Comforts(const GameState& game, HelpLanguage language, Solver* solver, AskTwice& asking);
  ~Comforts() override;
  Comforts(const Comforts&) = delete;
  Comforts& operator=(const Comforts&) = delete;
  // From now on each hint given is counted by `counters` (the win's words say how many).
  void CountHintsIn(GameCounters& counters) { counters_ = &counters; }

  // What the run's typist gives now, after the keeper's replay and the demo: a byte typed for a
  // comfort, or the player's own byte. None when the keyboard is to be read as usual (no game
  // and no menu: the lines after a win), and `again` set when a key of the player's was a
  // comfort's with nothing more to type for now: ask again. `keeper` takes back a game given up.
  // The lines after a win read the keyboard as usual, m apart.
  std::optional<uint8_t> NextKeyByte(GameKeeper* keeper, bool& again);
  // The keys' help is over the board: a press takes it away as a key does.
  bool KeysHelpShown() const { return helpShown_; }

  void BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) override;
  void AfterKey(const GameState& game, uint8_t key) override;

 private:
  std::optional<uint8_t> InPlay(uint8_t byte);
  void TypeTip(const TipMade& tip, bool withReturn);
  void Hint();
  void Restart();
  void ShowKeysHelp();

  const GameState& game_;
  HelpLanguage language_;
  Solver* solver_;
  AskTwice& asking_;
  std::unique_ptr<HintGuide> guide_;
  bool guideFailed_ = false;
  GameCounters* counters_ = nullptr;
  // The play loop's state, as it was told before its key read.
  bool inPlay_ = false;
  bool gameOver_ = true;  // no game yet, or the last one ended
  CellPosition gap_{};
  CellPosition cursor_{};
  TipHistory history_;
  std::deque<uint8_t> typing_;  // bytes still to be typed
  bool restarting_ = false;     // undo until the deal
  bool scanCodeNext_ = false;   // the player's last byte began an extended key
  bool helpShown_ = false;
};
