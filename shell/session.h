// One run of the program: what it was told, and what acts for the player beside the keyboard.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/play_loop.h"
#include "platform/platform.h"
#include "rules/board.h"
#include "shell/asking.h"
#include "shell/comforts.h"
#include "shell/counters.h"
#include "shell/game_news.h"
#include "shell/game_run.h"
#include "shell/keeping.h"
#include "shell/press_typing.h"
#include "shell/region_borders.h"
#include "shell/settings.h"

// What a run has, made once by the program's entry (or a test) and handed to RunPellarune,
// which hands each part what it needs: the game's state, the settings, the keeper of games
// between runs, the demo's stand-in, the comforts, the press translator, the teller of the
// news of play for the host and the counters the player sees. It is the run's typist (a kept
// game's replay types first, then the stand-in, then the comforts) and press translator, and
// follows the run's play loops for the keeper, the comforts, the press translator, the teller,
// the counters and whoever watches.
class Session final : public Typist, public PressTranslator, public PlayObserver, public KeepingAtOnce {
 public:
  // With settings.demoKeysPerSecond the computer plays every game (where there is the memory
  // for it).
  explicit Session(GameState& game, const Settings& settings = {});
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // From now on this run's games are kept between runs (KeepGamesBetweenRuns).
  void KeepGames(std::optional<uint64_t> runSeed, bool startAnew);

  GameState& game() { return game_; }
  const Settings& settings() const { return settings_; }
  GameKeeper* keeper() { return keeper_.get(); }     // none: games are not kept
  PlayerStandIn* standIn() { return standIn_.get(); }  // none: the player plays
  PressTranslator& presses() { return *this; }
  GameCounters* counters() { return counters_ ? &*counters_ : nullptr; }  // none with --original

  // `observer` follows the run's play loops too, while the session lives (tests, the fuzzer).
  void Watch(PlayObserver& observer) { watchers_.push_back(&observer); }

  // The kept game's replay, the stand-in's keys, or else (with the comforts on) the keyboard's
  // with the settings' keys taken out: m turns the sound off and on.
  std::optional<uint8_t> NextKeyByte() override;
  PressBytes KeysOf(const PointerPress& press) override;
  void BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) override;
  void AfterKey(const GameState& game, uint8_t key) override;
  void AfterVictoryMelody() override;
  // The program ends or may end without a word: the keeper keeps the time played now.
  void KeepNow() override;

 private:
  GameState& game_;
  Settings settings_;
  std::unique_ptr<GameKeeper> keeper_;
  std::unique_ptr<PlayerStandIn> standIn_;
  AskTwice asking_;
  std::unique_ptr<Comforts> comforts_;  // none with --original
  std::optional<GameCounters> counters_;
  PressTyping presses_;
  GameNewsTeller news_;  // tells the host of play
  RegionBorders borders_;  // the corner regions shown on request
  std::vector<PlayObserver*> watchers_;
};
