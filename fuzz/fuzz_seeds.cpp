// Writes the fuzzers' seed inputs that only the solver can make, into DIR/keys (the key
// fuzzer's) and DIR/kept (the kept-game fuzzer's): each game won from its menu key to the two
// Returns, each game from half its winning keys on, the demo, and kept games of a few tips.
//
//   pellarune_fuzz_seeds DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/machine/random.h"
#include "platform/pc/key_codes.h"
#include "shell/kept_game.h"
#include "tests/support/game_script.h"

namespace {

constexpr uint64_t kSeed = 1;
constexpr uint8_t kHalf = 128;
constexpr int kTips = 6;
const char* const kGames[] = {"mini", "maxi", "mini-double", "maxi-double"};

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "pellarune_fuzz_seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

std::vector<uint8_t> Begun(FuzzStart start) {
  std::vector<uint8_t> input = {static_cast<uint8_t>(start)};
  AppendSeed(input, kSeed);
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
    std::vector<uint8_t> won = Begun(FuzzStart::Keys);
    const std::vector<uint8_t> winning = WinningShare(kSeed, game, 255);
    won.insert(won.end(), winning.begin(), winning.end());
    won.insert(won.end(), {kKeyReturn, kKeyReturn});
    Write(keys / (std::string("won-") + kGames[game]), won);

    std::vector<uint8_t> half = Begun(FuzzStart::WinningShare);
    half.insert(half.end(), {game, kHalf});
    Write(keys / (std::string("half-") + kGames[game]), half);

    // A record as the program writes it, and the same game for the sealed records.
    const std::vector<uint8_t> menuKey = {kExtendedKeyPrefix, static_cast<uint8_t>(kScanF2 + game)};
    const GameState start = RunUntilKeysRunOut(kSeed, menuKey).game;
    const std::vector<uint8_t> tips = KeyBytes(RandomTips(start, kTips, game));
    const KeptGame record{KindOf(start), kSeed, DealtGame{DerivedSeed(kSeed, 0), 0}, BoardFingerprint(start),
                          std::string(tips.begin(), tips.end())};
    const std::string text = KeptGameRecord(record);
    std::vector<uint8_t> raw = {0};
    raw.insert(raw.end(), text.begin(), text.end());
    Write(kept / (std::string("record-") + kGames[game]), raw);
    std::vector<uint8_t> sealed = {1, game, 0};
    sealed.insert(sealed.end(), tips.begin(), tips.end());
    Write(kept / (std::string("sealed-") + kGames[game]), sealed);
  }
  std::vector<uint8_t> demo = Begun(FuzzStart::Demo);
  demo.insert(demo.end(), {kExtendedKeyPrefix, kScanF2});
  Write(keys / "demo-mini", demo);
  return 0;
}
