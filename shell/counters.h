// What the player sees of a game beside the board: the tips so far, the time played and the
// stones at home in the status line (the window's title, the page's line), the win in words
// beside the computer's way from the deal, and the lines the player must know. A comfort: the
// session has none with --original.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/play_loop.h"
#include "rules/board.h"
#include "shell/best_results.h"
#include "shell/keeping.h"

class Solver;

// A count with its thousands apart, as "1 203" (a narrow no-break space between them).
std::string GroupedNumber(uint64_t number);

class GameCounters final : public PlayObserver, public KeepingNews {
 public:
  // `solver` (none: one is made at the first win) finds the computer's way from the deal.
  explicit GameCounters(Solver* solver = nullptr);
  ~GameCounters() override;
  GameCounters(const GameCounters&) = delete;
  GameCounters& operator=(const GameCounters&) = delete;

  void BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) override;
  void AfterKey(const GameState& game, uint8_t key) override;
  // The melody of a win has played: the computer's way is found and said, and the best results.
  void AfterVictoryMelody() override;

  // A hint was given in the running game.
  void CountHint() { ++hints_; }
  // A line the player must know, shown until the next tip.
  void Told(const std::string& line) override;
  // A kept game is played again: a win in its keys is not the player's.
  void Replaying() override { replaying_ = true; }
  // The running game was resumed from a kept one: "resumed at tip 412", its clock going on from
  // the time it had been played.
  void Resumed(std::optional<uint64_t> playedMicros) override;
  uint64_t PlayedMicros() const override { return playedMicros(); }
  // The best results are kept with the games from now on.
  void KeepBestResults() { keepBest_ = true; }

  // What the running (or last) game counts.
  uint64_t tips() const { return tips_; }
  uint64_t playedMicros() const;
  // The win in words, once won ("Solved in 412 tips and 12:05." and the rest); else empty.
  const std::string& winWords() const { return winWords_; }

 private:
  void StartGame(const GameState& game);
  void Show();
  std::string ComputersWay();
  std::string BestSoFar();

  Solver* solver_;
  std::unique_ptr<Solver> ownSolver_;
  GameState deal_;  // the running (or last) game as dealt
  std::string gameName_;
  bool inGame_ = false;
  bool cursorOnStone_ = false;  // at the last key read: Return tips
  bool keepBest_ = false;
  bool replaying_ = false;  // a kept game played again, unseen
  bool timeKnown_ = true;   // the time played is the game's whole time
  uint64_t tips_ = 0;
  uint64_t hints_ = 0;
  uint64_t startMicros_ = 0;  // ClockMicros when the time played was 0
  std::optional<uint64_t> endedMicros_;  // the time played at the game's end
  int home_ = 0;
  int regionCells_ = 0;
  std::string notice_;
  std::string winWords_;
};
