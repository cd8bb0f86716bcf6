// A game is never lost: a game left in any way but its own (the window closed, the program
// killed, the machine shut down) is played again at the next start, unseen, up to where it was
// left, and goes on from there. A won game is not kept; one given up with Esc is kept only to be
// taken back from the menu, until another game begins.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/play_loop.h"
#include "platform/platform.h"

// Keeps the games of a run between runs, and resumes the one an earlier run left: it follows
// every play loop of the run to record it, and types the replay.
class GameKeeper : public Typist, public PlayObserver {
 public:
  // Called by the program's start before anything is drawn: if a game is kept, from now on the
  // machine plays unseen, the menu's key for that game and its keys are typed (the run's typist
  // asks the keeper first), and once the last of them is read the game is shown and goes on with the
  // player's keys. A kept game that turns out not to be the one dealt again (another version's
  // deal), or whose keys would end it, is wound up unseen and set aside: the menu is shown, as
  // at any start.
  virtual void ResumeKeptGame() = 0;
  // In the menu: the game given up last (in this run or, when none began since, in the one
  // before) comes back as it was, played again unseen as a resumed one is. False when there is
  // none to take back.
  virtual bool TakeBack() = 0;
  // The program ends, or may end without a word (its page hidden or left): the time played of
  // the game in play is kept at once (where the games' times are kept).
  virtual void KeepTimePlayed() = 0;
};

// Where the keeper's news goes besides standard error: to the player's status line.
class KeepingNews {
 public:
  virtual ~KeepingNews() = default;
  // A line the player must know (the game is not kept, a kept game set aside, ...).
  virtual void Told(const std::string& line) = 0;
  // The kept game is played again unseen from now on: a win in its keys is none of the player's.
  virtual void Replaying() = 0;
  // The kept game is played again up to where it was left, and goes on: it had been played
  // `playedMicros` (none: its record does not say).
  virtual void Resumed(std::optional<uint64_t> playedMicros) = 0;
  // The time played of the game in play, kept with it.
  virtual uint64_t PlayedMicros() const = 0;
};

// From now on, while the keeper lives, the games of this run are kept: each game's deal and
// every key its play loop reads are recorded as they come, under the record of the runs with
// `runSeed` (the run's --seed, or none), and the record is dropped once the game is won, or given
// up unless `takeBack` (then it stays, marked given up by the Esc at its end, until the next
// game begins). With `news`, the time played is kept too: with a key once a stretch of it has
// passed since it was last kept, and at once when KeepTimePlayed says so; a resumed game's clock
// goes on from it. A game kept by an earlier such run is read, to be resumed (or taken back, when
// it was given up); with `startAnew` it is discarded instead. When games cannot be kept (no place for them, another program running has
// them), one line on standard error says so and there is no keeper; when a kept game cannot be
// resumed, it is set aside with one line, and the keeper keeps the games from now on.
// `takeBack`: a game given up is kept to be taken back; `news` (none: standard error alone)
// hears what the player must know.
std::unique_ptr<GameKeeper> KeepGamesBetweenRuns(std::optional<uint64_t> runSeed, bool startAnew,
                                                 bool takeBack = false, KeepingNews* news = nullptr);
// Discards the game kept by the runs with `runSeed`, if any, and keeps nothing.
void DiscardKeptGame(std::optional<uint64_t> runSeed);
