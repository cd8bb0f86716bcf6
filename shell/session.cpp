// One run of the program: its settings and its parts.
#include "shell/session.h"

Session::Session(GameState& game, const Settings& settings)
    : game_(game),
      settings_(settings),
      standIn_(settings.demoKeysPerSecond ? MakePlayerStandIn(*settings.demoKeysPerSecond) : nullptr),
      comforts_(settings.ComfortsOn() ? std::make_unique<Comforts>(game, settings.helpLanguage,
                                                                   standIn_ ? &standIn_->solver() : nullptr, asking_)
                                      : nullptr),
      presses_(game, settings.ComfortsOn() ? &asking_ : nullptr),
      borders_(settings.ComfortsOn()) {
  if (!settings.ComfortsOn()) return;
  counters_.emplace(standIn_ ? &standIn_->solver() : nullptr);
  if (comforts_) comforts_->CountHintsIn(*counters_);
}

void Session::KeepGames(std::optional<uint64_t> runSeed, bool startAnew) {
  keeper_.reset();  // done with its record before it is claimed again
  keeper_ = KeepGamesBetweenRuns(runSeed, startAnew, settings_.ComfortsOn(), counters());
  // The best results are kept with the games: not the demo's, nor where no game is kept.
  if (keeper_ && counters_) counters_->KeepBestResults();
}

std::optional<uint8_t> Session::NextKeyByte() {
  for (;;) {
    if (keeper_) {
      if (const std::optional<uint8_t> replayed = keeper_->NextKeyByte()) return replayed;
    }
    if (standIn_) {
      if (const std::optional<uint8_t> typed = standIn_->typing().NextKeyByte()) return typed;
    }
    if (!comforts_) return std::nullopt;
    bool again = false;
    const std::optional<uint8_t> byte = comforts_->NextKeyByte(keeper_.get(), again);
    if (!again) return byte;
  }
}

PressBytes Session::KeysOf(const PointerPress& press) {
  if (comforts_ && comforts_->KeysHelpShown()) {
    PressBytes key;  // any key takes the help away
    key.Add(' ');
    return key;
  }
  return presses_.KeysOf(press);
}

void Session::BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) {
  presses_.BeforeKey(game, gap, cursor);
  if (comforts_) comforts_->BeforeKey(game, gap, cursor);
  if (counters_) counters_->BeforeKey(game, gap, cursor);
  if (keeper_) keeper_->BeforeKey(game, gap, cursor);
  news_.BeforeKey(game, gap, cursor);
  for (PlayObserver* watcher : watchers_) watcher->BeforeKey(game, gap, cursor);
}

void Session::AfterKey(const GameState& game, uint8_t key) {
  presses_.AfterKey(game, key);
  if (comforts_) comforts_->AfterKey(game, key);
  if (counters_) counters_->AfterKey(game, key);
  if (keeper_) keeper_->AfterKey(game, key);
  news_.AfterKey(game, key);
  borders_.AfterKey(game, key);
  for (PlayObserver* watcher : watchers_) watcher->AfterKey(game, key);
}

void Session::KeepNow() {
  if (keeper_) keeper_->KeepTimePlayed();
}

void Session::AfterVictoryMelody() {
  // Taps made during the melody do not skip the won board.
  if (comforts_) DropPresses();
  if (counters_) counters_->AfterVictoryMelody();
  for (PlayObserver* watcher : watchers_) watcher->AfterVictoryMelody();
}
