// Feeds arbitrary key bytes to the whole program on the headless machine and checks after every
// byte that the board is sound and that every game finds its way back to the menu.
//
// An input is a start byte, eight bytes of the run's seed, then what the player types:
//
//   start 0 (and 3)  the keys as they are
//   start 1          a game and a share: the next byte picks F2 to F5 (its low two bits), the
//                    one after how much of the keys that win that game's board are typed after
//                    its menu key (0 none to 255 all), before the rest of the input; so play
//                    reaches the far side of a board, its win, the melody and the two Returns
//   start 2          the demo at its fastest: the computer wins each game that the keys start,
//                    while the keys the player presses meanwhile come through it (Esc)
//
// The solver's winning inputs make the seed corpus (fuzz_seeds.cpp), fuzz/keys.dict the keys.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/hosts/headless/headless.h"
#include "shell/game_run.h"
#include "shell/menu.h"
#include "shell/options.h"
#include "tests/support/board_invariants.h"
#include "platform/platform.h"
#include "tests/support/play_watch.h"

namespace {

[[noreturn]] void Fail(const char* what, uint64_t keysRead) {
  std::fprintf(stderr, "broken after %llu keys: %s\n", static_cast<unsigned long long>(keysRead), what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(std::span<const uint8_t>(data, size));
  const FuzzStart start = input.Start();
  const uint64_t seed = input.Seed();
  std::vector<uint8_t> typed;
  if (start == FuzzStart::WinningShare) {
    const uint8_t game = input.Byte();
    typed = WinningShare(seed, game, input.Byte());
  }
  const std::span<const uint8_t> rest = input.Rest();
  typed.insert(typed.end(), rest.begin(), rest.end());

  HeadlessBackend machine;
  InstalledMachine installed(machine);
  machine.seed = seed;
  for (uint8_t key : typed) machine.TypeKey(key);
  TypeTheWayOutAtTheEnd(machine);

  static GameState game;
  // Before every key read of a game: the board, its size and sides as the state says, is sound.
  PlayWatch watch([&](const GameState& played, const CellPosition& gap, const CellPosition& cursor) {
    if (&played != &game) Fail("a game plays on another state", machine.keysRead());
    const std::string broken = BrokenPlayInvariant(played, gap, cursor);
    if (!broken.empty()) Fail(broken.c_str(), machine.keysRead());
  });

  Settings settings;
  if (start == FuzzStart::Demo) settings.demoKeysPerSecond = kFastestDemoSpeed;
  Session session(game, settings);
  session.Watch(watch);
  const int code = RunPellarune(session);
  if (code != 0 || machine.keysExhausted) Fail("the program did not come back to the menu and quit", machine.keysRead());
  if (machine.toneSounding()) Fail("a tone was left on", machine.keysRead());
  return 0;
}
