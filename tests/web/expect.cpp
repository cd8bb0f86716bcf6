// What the browser must show and sound, worked out on the headless machine: the browser test
// asks this for the frames and samples that the web page's must equal, and for key scripts.
//
//   pellarune_web_expect frames SEED OUT KEY...   the frame (cursor off, then on) after KEYs, as
//                                                 RGBA bytes, into OUT; "--lang en" before the
//                                                 keys shows the English rules, as the option does,
//                                                 and "--original" runs the original alone
//   pellarune_web_expect tones SEED OUT KEY... -- KEY...
//                                                 the tones that the KEYs after "--" sound, once
//                                                 those before it are read: as 16-bit samples
//                                                 at 48 kHz, from the first tone's first sample
//                                                 to the last one's last, into OUT; the tones
//                                                 as "hertz length" lines on stdout
//   pellarune_web_expect tips SEED COUNT          keys of COUNT random tips in the Mini game
//   pellarune_web_expect win SEED                 the first seed from SEED on whose Mini game the
//                                                 solver wins, then the winning keys
//   pellarune_web_expect taps SEED COUNT          the same random tips as taps: for each a line
//                                                 "X Y KEY KEY", the frame pixel of the tipped
//                                                 stone's centre and the keys the tap stands for
//   pellarune_web_expect win-taps SEED            the seed of "win" on its first line, then its
//                                                 winning keys as tap lines, every fifth tap off
//                                                 the stone's centre but within the tolerance
//
// Keys are named as the browser names them: F1-F10, ArrowUp, ArrowDown, ArrowLeft, ArrowRight,
// Enter, Escape, Home, or a single printable character.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <cmath>
#include <numbers>

#include "game/press_keys.h"
#include "platform/machine/compose.h"
#include "platform/machine/tone_synth.h"
#include "rules/geometry.h"
#include "shell/game_news.h"
#include "shell/help.h"
#include "tests/support/game_script.h"

namespace {

constexpr int kMiniGameKey = 2;  // F2
constexpr uint32_t kSampleRate = 48000;
constexpr uint64_t kSamplesPerMilli = kSampleRate / 1000;
constexpr int kMostSeedsTried = 100;

struct BrowserKey {
  std::string_view browser;
  Key key;
};
const BrowserKey kBrowserKeys[] = {
    {"ArrowUp", keys::kUp},         {"ArrowDown", keys::kDown},     {"ArrowLeft", keys::kLeft},
    {"ArrowRight", keys::kRight},   {"Enter", keys::kReturn},       {"Escape", keys::kEscape},
    {"F1", keys::Function(1)},      {"F2", keys::Function(2)},      {"F3", keys::Function(3)},
    {"F4", keys::Function(4)},      {"F5", keys::Function(5)},      {"F6", keys::Function(6)},
    {"F7", keys::Function(7)},      {"F8", keys::Function(8)},      {"Home", Key{"Home", {0, 71}, 2}},
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "pellarune_web_expect: %s\n", why.c_str());
  std::exit(2);
}

std::vector<uint8_t> BytesOf(char** names, int count) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < count; ++i) {
    const std::string_view name = names[i];
    if (name.size() == 1) {
      bytes.push_back(static_cast<uint8_t>(name[0]));
      continue;
    }
    bool known = false;
    for (const BrowserKey& k : kBrowserKeys) {
      if (k.browser != name) continue;
      bytes.insert(bytes.end(), k.key.bytes, k.key.bytes + k.key.count);
      known = true;
    }
    if (!known) Fail("unknown key " + std::string(name));
  }
  return bytes;
}

void PrintNames(const std::vector<Key>& presses) {
  for (const Key& press : presses) {
    for (const BrowserKey& k : kBrowserKeys) {
      if (std::string_view(k.key.name) == press.name) std::printf(" %s", std::string(k.browser).c_str());
    }
  }
  std::printf("\n");
}

void Write(const std::string& path, const void* data, size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
  if (!out) Fail("cannot write " + path);
}

// The frames as the canvas holds them: R, G, B, A bytes.
void WriteFrames(const HeadlessEnd& end, const std::string& path) {
  std::vector<uint8_t> rgba;
  for (const auto& frame : end.frames) {
    for (uint32_t argb : frame) {
      rgba.insert(rgba.end(), {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                               static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)});
    }
  }
  Write(path, rgba.data(), rgba.size());
}

// The tones from `first` on through the same synthesiser as the speaker's, stamped exactly as
// they sounded on the virtual clock.
void WriteTones(const std::vector<ToneRecord>& tones, size_t first, const std::string& path) {
  if (first >= tones.size()) Fail("the keys sound no tone");
  ToneSynth synth(kSampleRate);
  const uint64_t startMs = tones[first].startMs;
  uint64_t endMs = startMs;
  for (size_t i = first; i < tones.size(); ++i) {
    const ToneRecord& tone = tones[i];
    if (tone.startMs != endMs) Fail("the tones have a pause between them");
    synth.Push((tone.startMs - startMs) * kSamplesPerMilli, tone.hertz);
    endMs = tone.startMs + tone.lengthMs;
    std::printf("%u %llu\n", tone.hertz, static_cast<unsigned long long>(tone.lengthMs));
  }
  synth.Push((endMs - startMs) * kSamplesPerMilli, 0);
  std::vector<int16_t> samples((endMs - startMs) * kSamplesPerMilli);
  synth.Render(samples.data(), samples.size());
  Write(path, samples.data(), samples.size() * sizeof(int16_t));
}

// The bytes of a press of the Mini board at (x, y), with the Gap and the Cursor on `gap`.
std::vector<uint8_t> PressedAt(const CellPosition& gap, int x, int y) {
  GameState mini;
  mini.Size = BoardSize::Mini;
  const PressBytes bytes = PlayPressKeys(mini, gap, gap, x, y);
  return {bytes.bytes.begin(), bytes.bytes.begin() + bytes.count};
}

// Off the centre of `stone`, as far as the tolerance allows, where a press still tips it, on the
// board's rectangle (all that a phone shows of the frame in a game).
CellPosition OffCentre(const CellPosition& gap, const CellPosition& stone, const std::vector<uint8_t>& keys) {
  const ScreenBox board = BoardBox(BoardSize::Mini);
  constexpr int kDirections = 12;
  constexpr double kReach[] = {0.9, 0.7, 0.5};  // of a cell's height
  const int height = GeometryOf(BoardSize::Mini).rowHeight;
  for (double reach : kReach) {
    for (int direction = 0; direction < kDirections; ++direction) {
      const double angle = 2 * std::numbers::pi * direction / kDirections;
      const int x = stone.x + static_cast<int>(std::lround(reach * height * std::cos(angle)));
      const int y = stone.y + static_cast<int>(std::lround(reach * height * std::sin(angle)));
      const bool onBoard = x >= board.left && x <= board.right && y >= board.top && y <= board.bottom;
      if (onBoard && PressedAt(gap, x, y) == keys) return CellPosition{stone.column, stone.row, static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
  }
  return stone;
}

// Prints the tips of `presses` (an arrow and Return each, from the Mini start with the Cursor
// on the Gap) as taps on the stones they tip; every fifth off the centre when asked.
void PrintTaps(const std::vector<Key>& presses, bool offCentre) {
  constexpr int kOffCentreEvery = 5;
  const BoardGeometry& board = GeometryOf(BoardSize::Mini);
  CellPosition gap = CellAt(BoardSize::Mini, board.startCell.column, board.startCell.row);
  for (size_t at = 0; at + 1 < presses.size(); at += 2) {
    std::vector<uint8_t> keys = KeyBytes({presses[at], presses[at + 1]});
    std::optional<CellPosition> stone;
    for (Side side : {Side::Left, Side::Right, Side::Horizontal}) {
      CellPosition neighbour{};
      if (EdgeNeighbour(BoardSize::Mini, gap.column, gap.row, side, neighbour) &&
          PressedAt(gap, neighbour.x, neighbour.y) == keys) {
        stone = neighbour;
      }
    }
    if (!stone) Fail("a tip that no tap stands for");
    const CellPosition tap = offCentre && at / 2 % kOffCentreEvery == kOffCentreEvery - 1 ? OffCentre(gap, *stone, keys) : *stone;
    std::printf("%d %d", tap.x, tap.y);
    PrintNames({presses[at], presses[at + 1]});
    gap = *stone;
  }
}

GameState MiniStart(uint64_t seed) {
  return RunUntilKeysRunOut(seed, KeyBytes({keys::Function(kMiniGameKey)})).game;
}

uint64_t Number(const char* text) { return std::strtoull(text, nullptr, 10); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Fail("usage: pellarune_web_expect frames|tones|tips|win|taps|win-taps SEED ...");
  const std::string_view command = argv[1];
  const uint64_t seed = Number(argv[2]);
  if (command == "frames" && argc >= 4) {
    Settings settings;
    int first = 4;
    for (;;) {
      if (argc >= first + 2 && std::string_view(argv[first]) == "--lang" && std::string_view(argv[first + 1]) == "en") {
        settings.helpLanguage = HelpLanguage::English;
        first += 2;
      } else if (argc > first && std::string_view(argv[first]) == "--original") {
        settings.original = true;
        first += 1;
      } else {
        break;
      }
    }
    WriteFrames(RunUntilKeysRunOut(seed, BytesOf(argv + first, argc - first), settings), argv[3]);
  } else if (command == "tones" && argc >= 4) {
    int split = 4;
    while (split < argc && std::string_view(argv[split]) != "--") ++split;
    if (split == argc) Fail("tones needs the keys that sound them after --");
    const std::vector<uint8_t> before = BytesOf(argv + 4, split - 4);
    std::vector<uint8_t> all = before;
    const std::vector<uint8_t> after = BytesOf(argv + split + 1, argc - split - 1);
    all.insert(all.end(), after.begin(), after.end());
    WriteTones(RunUntilKeysRunOut(seed, all).tones, RunUntilKeysRunOut(seed, before).tones.size(), argv[3]);
  } else if (command == "tips" && argc == 4) {
    PrintNames(RandomTips(MiniStart(seed), static_cast<int>(Number(argv[3])), static_cast<uint32_t>(seed)));
  } else if (command == "taps" && argc == 4) {
    PrintTaps(RandomTips(MiniStart(seed), static_cast<int>(Number(argv[3])), static_cast<uint32_t>(seed)), false);
  } else if (command == "win" || command == "win-taps") {
    for (uint64_t tried = seed; tried < seed + kMostSeedsTried; ++tried) {
      if (const auto winning = WinningKeys(MiniStart(tried))) {
        std::printf("%llu", static_cast<unsigned long long>(tried));
        if (command == "win") {
          PrintNames(*winning);
        } else {
          std::printf("\n");
          PrintTaps(*winning, true);
        }
        return 0;
      }
    }
    Fail("no seed won");
  } else {
    Fail("usage: pellarune_web_expect frames|tones|tips|win|taps|win-taps SEED ...");
  }
  return 0;
}
