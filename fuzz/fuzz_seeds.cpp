// Writes the fuzzers' seed inputs that only the solver or the program's layout can make, into
// DIR/keys (the key fuzzer's) and DIR/kept (the kept-game fuzzer's): each game won from its
// menu key to the two Returns, each game from half its winning presses on, the same closed and
// resumed (the board dealt again among them), with writes failing, presses of the menu and of
// a stone, and kept games of a few tips.
//
//   pellarune_fuzz_seeds DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "game/press_keys.h"
#include "platform/machine/random.h"
#include "platform/pc/key_codes.h"
#include "rules/geometry.h"
#include "shell/kept_game.h"
#include "shell/menu.h"
#include "tests/support/game_script.h"

namespace {

constexpr uint64_t kSeed = 1;
constexpr uint8_t kHalf = 128;
constexpr uint8_t kWhole = 255;
constexpr int kTips = 6;
constexpr uint64_t kTimedSeconds = 754;  // a kept game's time played, 12:34
constexpr uint16_t kFailingFromKey = 300;
const char* const kGames[] = {"mini", "maxi", "mini-double", "maxi-double"};

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "pellarune_fuzz_seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

std::vector<uint8_t> Begun(int head, uint64_t seed = kSeed) {
  std::vector<uint8_t> input = {static_cast<uint8_t>(head)};
  AppendSeed(input, seed);
  return input;
}

// The choice (the seed bytes) that picks `solved` among the solved games of its game.
uint64_t ChoiceOf(const SolvedGame& solved) {
  uint64_t choice = 0;
  while (&ChosenSolvedGame(solved.game, choice) != &solved) ++choice;
  return choice;
}

// The press bytes: a mark, then the three bytes of the first press that `wanted` accepts.
template <typename Wanted>
std::vector<uint8_t> FirstPress(uint8_t kind, Wanted wanted) {
  for (int x = 0; x < 256; ++x) {
    for (int y = 0; y < 256; ++y) {
      if (wanted(PressOf(kind, static_cast<uint8_t>(x), static_cast<uint8_t>(y)))) {
        return {kPressMark, kind, static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
      }
    }
  }
  std::fprintf(stderr, "pellarune_fuzz_seeds: no press fits\n");
  std::exit(1);
}

// Presses alone: the menu's line of F2, then a stone next to the Gap at the start of a Mini
// game, then Esc.
std::vector<uint8_t> Presses() {
  std::vector<uint8_t> input = Begun(0);
  const std::vector<uint8_t> menu = FirstPress(1, [](const PointerPress& press) {
    return MenuKeyAt(press.x, press.y) == kScanF2;
  });
  static GameState start;
  start = RunUntilKeysRunOut(kSeed, {kExtendedKeyPrefix, kScanF2}).game;
  const CellPosition& cell = GeometryOf(BoardSize::Mini).startCell;
  const std::vector<uint8_t> stone = FirstPress(0, [&cell](const PointerPress& press) {
    return PlayPressKeys(start, cell, cell, press.x, press.y).count > 0;
  });
  input.insert(input.end(), menu.begin(), menu.end());
  input.insert(input.end(), stone.begin(), stone.end());
  input.push_back(kKeyEscape);
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pellarune_fuzz_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path keys = std::filesystem::path(argv[1]) / "keys", kept = std::filesystem::path(argv[1]) / "kept";
  std::filesystem::create_directories(keys);
  std::filesystem::create_directories(kept);
  for (uint8_t game = 0; game < 4; ++game) {
    std::vector<uint8_t> won = Begun(kSolvedShareBit);
    won.insert(won.end(), {game, kWhole, kKeyReturn, kKeyReturn});
    Write(keys / (std::string("won-") + kGames[game]), won);

    std::vector<uint8_t> half = Begun(kSolvedShareBit);
    half.insert(half.end(), {game, kHalf});
    Write(keys / (std::string("half-") + kGames[game]), half);
    half[0] = kSolvedShareBit | kResumeBit;
    Write(keys / (std::string("resumed-") + kGames[game]), half);

    // A record as the program writes it, and the same game for the sealed records.
    const std::vector<uint8_t> menuKey = {kExtendedKeyPrefix, static_cast<uint8_t>(kScanF2 + game)};
    const GameState start = RunUntilKeysRunOut(kSeed, menuKey).game;
    const std::vector<uint8_t> tips = KeyBytes(RandomTips(start, kTips, game));
    const KeptGame record{KindOf(start), kSeed, DealtGame{DerivedSeed(kSeed, 0), 0}, BoardFingerprint(start),
                          std::string(tips.begin(), tips.end()), std::nullopt};
    const auto raw = [](const KeptGame& keptGame) {
      const std::string text = KeptGameRecord(keptGame);
      std::vector<uint8_t> bytes = {0};
      bytes.insert(bytes.end(), text.begin(), text.end());
      return bytes;
    };
    Write(kept / (std::string("record-") + kGames[game]), raw(record));
    // The same with its time played kept, as a run with the comforts writes it.
    KeptGame timed = record;
    timed.playedSeconds = kTimedSeconds;
    Write(kept / (std::string("timed-record-") + kGames[game]), raw(timed));
    std::vector<uint8_t> sealed = {1, game, 0};
    sealed.insert(sealed.end(), tips.begin(), tips.end());
    Write(kept / (std::string("sealed-") + kGames[game]), sealed);
  }
  for (const SolvedGame& solved : SolvedGames()) {
    if (!solved.dealtAgain) continue;
    std::vector<uint8_t> again = Begun(kSolvedShareBit | kResumeBit, ChoiceOf(solved));
    again.insert(again.end(), {solved.game, kHalf});
    Write(keys / ("resumed-dealt-again-" + std::to_string(solved.seed)), again);
  }
  // Writes fail in the middle of a game, which is then closed and resumed.
  std::vector<uint8_t> failing = Begun(kSolvedShareBit | kResumeBit | kFailingWritesBit);
  failing.insert(failing.end(), {static_cast<uint8_t>(kFailingFromKey), static_cast<uint8_t>(kFailingFromKey >> 8), 0, kHalf});
  Write(keys / "failing-writes-mini", failing);
  Write(keys / "presses", Presses());
  return 0;
}
