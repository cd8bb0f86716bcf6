// Feeds arbitrary records to the program's start as a kept game, on the headless machine: the
// program resumes the game the record holds or sets the record aside as it was, and whatever
// it holds, the board stays sound and the program finds its way to the menu and quits.
//
// The first byte's lowest bit chooses what the rest is:
//   0  the record itself, byte for byte: the reader's checks meet what a damaged file holds
//   1  a game for a record that passes them: a byte picks F2 to F5 (its low two bits), a byte
//      whose lowest bit spoils the board's fingerprint, then the keys; the record is made with
//      the run's deal of that game and the checks that fit, so that the replay meets any keys
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzzed_run.h"
#include "platform/hosts/headless/headless.h"
#include "platform/machine/random.h"
#include "platform/pc/key_codes.h"
#include "shell/keeping.h"
#include "shell/kept_game.h"
#include "tests/support/game_script.h"

namespace {

constexpr uint64_t kSeed = 1;
const std::string kRecordName = "kept-game-seed-" + std::to_string(kSeed);

// A record of game `game` (F2 + its low two bits) as the first game of a run with kSeed deals it.
std::string SealedRecord(uint8_t game, bool spoiled, std::span<const uint8_t> keys) {
  static GameState boards[4];
  static bool dealt[4] = {};
  game &= 3;
  if (!dealt[game]) {
    boards[game] = RunUntilKeysRunOut(kSeed, {kExtendedKeyPrefix, static_cast<uint8_t>(kScanF2 + game)}).game;
    dealt[game] = true;
  }
  KeptGame kept;
  kept.kind = KindOf(boards[game]);
  kept.runSeed = kSeed;
  kept.deal = DealtGame{DerivedSeed(kSeed, 0), 0};
  kept.board = BoardFingerprint(boards[game]) ^ (spoiled ? 1 : 0);
  kept.keys.assign(keys.begin(), keys.end());
  return KeptGameRecord(kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(std::span<const uint8_t>(data, size));
  std::string record;
  if (input.Byte() & 1) {
    const uint8_t game = input.Byte();
    const bool spoiled = input.Byte() & 1;
    record = SealedRecord(game, spoiled, input.Rest());
  } else {
    const std::span<const uint8_t> rest = input.Rest();
    record.assign(rest.begin(), rest.end());
  }

  HeadlessBackend machine;
  machine.seed = kSeed;
  machine.keptStore.records[kRecordName] = record;
  TypeTheWayOutAtTheEnd(machine);
  RunFuzzedProgram(machine, kSeed);
  if (machine.keysExhausted) Broken("the program did not come back to the menu and quit", machine.keysRead());
  // Resumed (or taken back), the game was given up on the way out, and is kept only to be taken
  // back; else the record is set aside as it was.
  const auto aside = machine.keptStore.records.find(kRecordName + " set aside 1");
  const auto kept = machine.keptStore.records.find(kRecordName);
  if (kept != machine.keptStore.records.end() && KeptToResume(kept->second, kSeed)) {
    Broken("a game given up is kept to be resumed", machine.keysRead());
  }
  if (aside != machine.keptStore.records.end() && aside->second != record) Broken("the record was not set aside as it was", machine.keysRead());
  return 0;
}
