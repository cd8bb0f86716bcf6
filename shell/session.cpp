// One run of the program: its settings and its parts.
#include "shell/session.h"

#include "platform/pc/key_codes.h"

namespace {
constexpr uint8_t kSoundKey = 'm';  // the original ignores it everywhere
}  // namespace

Session::Session(GameState& game, const Settings& settings)
    : game_(game),
      settings_(settings),
      standIn_(settings.demoKeysPerSecond ? MakePlayerStandIn(*settings.demoKeysPerSecond) : nullptr),
      presses_(game),
      borders_(settings.ComfortsOn()) {}

void Session::KeepGames(std::optional<uint64_t> runSeed, bool startAnew) {
  keeper_.reset();  // done with its record before it is claimed again
  keeper_ = KeepGamesBetweenRuns(runSeed, startAnew);
}

std::optional<uint8_t> Session::NextKeyByte() {
  if (keeper_) {
    if (const std::optional<uint8_t> replayed = keeper_->NextKeyByte()) return replayed;
  }
  if (standIn_) return standIn_->typing().NextKeyByte();
  if (!settings_.ComfortsOn()) return std::nullopt;
  for (;;) {
    const uint8_t byte = ReadKeyboard();
    const bool scanCode = scanCodeNext_;
    scanCodeNext_ = !scanCode && byte == kExtendedKeyPrefix;
    if (scanCode || byte != kSoundKey) return byte;
    SetSoundOn(!SoundOn());
  }
}

void Session::BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) {
  presses_.BeforeKey(game, gap, cursor);
  if (keeper_) keeper_->BeforeKey(game, gap, cursor);
  news_.BeforeKey(game, gap, cursor);
  for (PlayObserver* watcher : watchers_) watcher->BeforeKey(game, gap, cursor);
}

void Session::AfterKey(const GameState& game, uint8_t key) {
  presses_.AfterKey(game, key);
  if (keeper_) keeper_->AfterKey(game, key);
  news_.AfterKey(game, key);
  borders_.AfterKey(game, key);
  for (PlayObserver* watcher : watchers_) watcher->AfterKey(game, key);
}
