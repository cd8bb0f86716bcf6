// The fuzzers' run of the program, its checks of play and its exit.
#include "fuzz/fuzzed_run.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/play_loop.h"
#include "platform/hosts/headless/headless.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "shell/session.h"
#include "tests/support/board_invariants.h"

namespace {

// Checks the board before every key read of a game, and knows whether one is being read.
class PlayCheck final : public PlayObserver {
 public:
  PlayCheck(const GameState& game, const HeadlessBackend& machine) : game_(game), machine_(machine) {}
  void BeforeKey(const GameState& played, const CellPosition& gap, const CellPosition& cursor) override {
    if (&played != &game_) Broken("a game plays on another state", machine_.keysRead());
    const std::string broken = BrokenPlayInvariant(played, gap, cursor);
    if (!broken.empty()) Broken(broken.c_str(), machine_.keysRead());
    inPlay = true;
  }
  void AfterKey(const GameState&, uint8_t) override { inPlay = false; }
  bool inPlay = false;  // between a game's key read and its pass

 private:
  const GameState& game_;
  const HeadlessBackend& machine_;
};

}  // namespace

void Broken(const char* what, uint64_t keysRead) {
  std::fprintf(stderr, "broken after %llu keys: %s\n", static_cast<unsigned long long>(keysRead), what);
  std::abort();
}

bool RunFuzzedProgram(HeadlessBackend& machine, uint64_t runSeed) {
  InstalledMachine installed(machine);
  static GameState game;
  game = GameState{};  // as a program starts
  PlayCheck check(game, machine);
  Settings settings;
  settings.original = true;
  Session session(game, settings);
  session.Watch(check);
  session.KeepGames(runSeed, false);
  if (RunPellarune(session) != 0) Broken("the program did not end with code 0", machine.keysRead());
  if (machine.toneSounding()) Broken("a tone was left on", machine.keysRead());
  return check.inPlay;
}
