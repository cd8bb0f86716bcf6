// Writes the key fuzzer's solved games as a C++ source file: for each of the four games the
// first game of the runs with --seed 1 to kSeedsPerGame, and the first Mini DoubleSided board
// that cannot be won as first dealt (so the game deals another), each with the solver's presses
// that win it, played through the whole program once to check that they do.
//
//   pellarune_fuzz_solved_games FILE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/solved_games.h"
#include "game/game_start.h"
#include "platform/platform.h"
#include "platform/pc/key_codes.h"
#include "rules/win.h"

namespace {

constexpr uint64_t kSeedsPerGame = 4;
constexpr uint8_t kMiniDoubleSided = 2;  // F4
constexpr uint64_t kMostSeedsSearched = 10000;
// The longest string literal that every compiler must take.
constexpr size_t kMostLetters = 65535;
constexpr size_t kLettersPerLine = 96;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "pellarune_fuzz_solved_games: %s\n", what.c_str());
  std::exit(1);
}

std::vector<uint8_t> MenuKey(uint8_t game) { return {kExtendedKeyPrefix, static_cast<uint8_t>(kScanF2 + game)}; }

char LetterOf(const Key& key) {
  for (const PressLetter& press : kPressLetters) {
    if (press.key.count == key.count && press.key.bytes[0] == key.bytes[0] && press.key.bytes[1] == key.bytes[1]) {
      return press.letter;
    }
  }
  Fail(std::string("the solver pressed ") + key.name + ", which a win is not made of");
}

// The letters of the presses that win the first game of a run with --seed `seed`.
std::string Solve(uint8_t game, uint64_t seed) {
  const std::string which = "game " + std::to_string(game) + " of seed " + std::to_string(seed);
  const std::optional<std::vector<Key>> winning = WinningKeys(RunUntilKeysRunOut(seed, MenuKey(game)).game);
  if (!winning) Fail("the solver does not win " + which);
  std::vector<uint8_t> typed = MenuKey(game);
  const std::vector<uint8_t> bytes = KeyBytes(*winning);
  typed.insert(typed.end(), bytes.begin(), bytes.end());
  if (!IsWon(RunUntilKeysRunOut(seed, typed).game)) Fail("the solver's presses do not win " + which);
  std::string letters;
  for (const Key& key : *winning) letters += LetterOf(key);
  if (letters.size() > kMostLetters) Fail(which + " takes more presses than a literal holds");
  return letters;
}

// Whether the game deals the first Mini DoubleSided board of a run with --seed `seed` again,
// as it cannot be won.
bool DealtAgain(uint64_t seed) {
  HeadlessBackend machine;
  machine.seed = seed;
  InstalledMachine installed(machine);
  static GameState game;
  game = GameState{};
  game.Size = BoardSize::Mini;
  game.DoubleSidedFlag = true;
  int16_t driver = kDisplayVga, mode = kModeVgaHigh;
  OpenGraphics(driver, mode);
  DrawGameScreen(game);
  return DealGame(game) > 1;
}

std::string Entry(uint8_t game, uint64_t seed, bool dealtAgain) {
  const std::string letters = Solve(game, seed);
  std::string entry = "    {" + std::to_string(game) + ", " + std::to_string(seed) + ", " +
                      (dealtAgain ? "true" : "false") + ",\n";
  for (size_t at = 0; at < letters.size(); at += kLettersPerLine) {
    entry += "     \"" + letters.substr(at, kLettersPerLine) + "\"\n";
  }
  return entry + "    },\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pellarune_fuzz_solved_games FILE\n");
    return 2;
  }
  std::string source =
      "// The key fuzzer's solved games, written by pellarune_fuzz_solved_games: not to be edited.\n"
      "#include \"fuzz/solved_games.h\"\n\n"
      "namespace {\n\n"
      "constexpr SolvedGame kSolvedGames[] = {\n";
  bool dealtAgain = false;
  for (uint8_t game = 0; game < 4; ++game) {
    for (uint64_t seed = 1; seed <= kSeedsPerGame; ++seed) {
      const bool again = game == kMiniDoubleSided && DealtAgain(seed);
      dealtAgain = dealtAgain || again;
      source += Entry(game, seed, again);
    }
  }
  for (uint64_t seed = kSeedsPerGame + 1; !dealtAgain; ++seed) {
    if (seed > kMostSeedsSearched) Fail("no Mini DoubleSided board of the first seeds is dealt again");
    dealtAgain = DealtAgain(seed);
    if (dealtAgain) source += Entry(kMiniDoubleSided, seed, true);
  }
  source +=
      "};\n\n"
      "}  // namespace\n\n"
      "std::span<const SolvedGame> SolvedGames() { return kSolvedGames; }\n";
  std::ofstream out(argv[1], std::ios::binary);
  out << source;
  if (!out.flush()) Fail(std::string("cannot write ") + argv[1]);
  return 0;
}
