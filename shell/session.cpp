// One run of the program: its settings and its parts.
#include "shell/session.h"

Session::Session(GameState& game, const Settings& settings)
    : game_(game),
      settings_(settings),
      standIn_(settings.demoKeysPerSecond ? MakePlayerStandIn(*settings.demoKeysPerSecond) : nullptr),
      presses_(game) {}

void Session::KeepGames(std::optional<uint64_t> runSeed, bool startAnew) {
  keeper_.reset();
  keeper_ = KeepGamesBetweenRuns(runSeed, startAnew);
}

std::optional<uint8_t> Session::NextKeyByte() {
  if (keeper_) {
    if (const std::optional<uint8_t> replayed = keeper_->NextKeyByte()) return replayed;
  }
  if (standIn_) return standIn_->typing().NextKeyByte();
  return std::nullopt;
}
