// Feeds arbitrary key bytes and presses to the whole program on the headless machine, with its
// games kept in the machine's store as the program keeps them between runs, and checks after
// every byte that the board is sound and that every game finds its way back to the menu.
//
// An input is a head byte, eight bytes of the run's seed, then what the player types. The bits
// of the head byte:
//
//   1  a solved game and a share: the next byte picks F2 to F5 (its low two bits), the seed one
//      of that game's solved runs (whose seed the run takes), the byte after how much of the
//      presses that win it are typed after its menu key (0 none to 255 all), before the rest
//      of the input; so play reaches the far side of a board, its win, the melody and the two
//      Returns
//   2  once the keys run out the window is closed, and the program starts again on what it
//      kept: a game left in play is resumed as it was shown
//   4  two more bytes after the seed's: from that many keys read on, every write of the kept
//      game fails
//
// Among the keys, 0xff and three bytes are a press (fuzz_input.h). No input waits for the
// solver: the demo, which solves each board, is not fuzzed, nor are the comforts (the program
// runs as with --original), whose hint solves. The solved games' winning inputs
// make the seed corpus (fuzz_seeds.cpp), fuzz/keys.dict the keys.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzzed_run.h"
#include "platform/hosts/headless/headless.h"

namespace {

std::string RecordName(uint64_t seed) { return "kept-game-seed-" + std::to_string(seed); }

// Whether the machine's store keeps a game to be resumed (not one given up, kept to be taken back).
bool StoreKeepsToResume(const HeadlessBackend& machine, uint64_t seed) {
  const auto found = machine.keptStore.records.find(RecordName(seed));
  return found != machine.keptStore.records.end() && ::KeptToResume(found->second, seed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(std::span<const uint8_t>(data, size));
  const uint8_t head = input.Byte();
  uint64_t seed = input.Seed();
  const bool closed = head & kResumeBit;
  const std::optional<uint64_t> failFrom = (head & kFailingWritesBit) ? std::optional(input.Number(2)) : std::nullopt;
  std::vector<uint8_t> typed;
  if (head & kSolvedShareBit) {
    const SolvedGame& solved = ChosenSolvedGame(input.Byte(), seed);
    seed = solved.seed;
    typed = WinningShare(solved, input.Byte());
  }

  HeadlessBackend machine;
  machine.seed = seed;
  for (uint8_t key : typed) machine.TypeKey(key);
  TypePlayerInput(machine, input.Rest());
  if (failFrom) {
    machine.beforeKeyRead = [&machine, from = *failFrom](uint64_t read) {
      if (read >= from) machine.keptStore.failWrites = true;
    };
  }
  if (!closed) TypeTheWayOutAtTheEnd(machine);
  const bool endedInPlay = RunFuzzedProgram(machine, seed);
  if (!closed && machine.keysExhausted) Broken("the program did not come back to the menu and quit", machine.keysRead());
  // A game is kept only while it is left unfinished, and unless a write failed, always then.
  const bool exact = !machine.keptStore.failWrites;
  const bool kept = StoreKeepsToResume(machine, seed);
  if (kept && !(closed && endedInPlay)) Broken("a game won, given up or not begun is kept to be resumed", machine.keysRead());
  if (exact && closed && endedInPlay && !kept) Broken("a game left in play is not kept", machine.keysRead());
  if (!closed) return 0;

  // The next start: the game kept is played again unseen, and shown as it was left.
  HeadlessBackend again;
  again.seed = seed;
  again.keptStore.records = machine.keptStore.records;
  again.beforeKeyRead = [&again, &machine, compare = exact && kept](uint64_t read) {
    if (read == 0 && compare && !SameShown(again.screen(), machine.screen())) {
      Broken("the game resumed is not shown as it was left", read);
    }
  };
  TypeTheWayOutAtTheEnd(again);
  RunFuzzedProgram(again, seed);
  if (again.keysExhausted) Broken("the program did not come back to the menu and quit", again.keysRead());
  if (StoreKeepsToResume(again, seed)) Broken("a game given up is kept to be resumed", again.keysRead());
  return 0;
}
