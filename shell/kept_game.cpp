// The kept game's record: written as text, read back as untrusted input.
#include "shell/kept_game.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/pc/key_codes.h"
#include "rules/geometry.h"
#include "platform/quoted.h"

namespace {

constexpr std::string_view kFirstLine = "pellarune kept game, record ";
constexpr uint64_t kKeysRecordVersion = 1;  // the keys alone
constexpr uint64_t kRecordVersion = 2;      // the keys and the time played: the newest read
constexpr char kTimeMark = 't';             // begins a time played among the keys
constexpr int kTimeDigits = 8;
constexpr uint64_t kMostTimeSeconds = 0xffffffffu;
constexpr std::string_view kNoRunSeed = "none";
// The seed of a game without --seed is the time of day in hundredths of a second: below this
// (a day and a leap second).
constexpr uint64_t kMostClockSeed = 8640099;
constexpr int kFingerprintDigits = 16;
constexpr int kCheckDigits = 8;
constexpr char kPadding = '\0';  // what a power cut may leave at a file's end

// FNV-1a, 32 and 64 bits.
constexpr uint32_t kFnv32Basis = 2166136261u, kFnv32Prime = 16777619u;
constexpr uint64_t kFnv64Basis = 14695981039346656037ull, kFnv64Prime = 1099511628211ull;

uint32_t Fnv32(std::string_view text) {
  uint32_t value = kFnv32Basis;
  for (char c : text) value = (value ^ static_cast<uint8_t>(c)) * kFnv32Prime;
  return value;
}

constexpr char kHexDigits[] = "0123456789abcdef";

std::string Hex(uint64_t value, int digits) {
  std::string text(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kHexDigits[value & 15];
  return text;
}

// A whole number of the given base, all of the text, lower-case digits.
bool ReadWhole(std::string_view text, uint64_t& value, int base = 10) {
  if (text.empty() || (base == 16 && text.find_first_of("ABCDEF") != text.npos)) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size();
}

// The head's lines, one at a time.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  // The next line without its line break; false at the end of the text or of the line's room.
  bool Next(std::string_view& line) {
    constexpr size_t kLongestLine = 64;
    const size_t end = text_.find('\n', at_);
    if (end == text_.npos || end - at_ > kLongestLine) return false;
    line = text_.substr(at_, end - at_);
    at_ = end + 1;
    ++number_;
    return true;
  }
  size_t at() const { return at_; }
  int number() const { return number_; }

 private:
  std::string_view text_;
  size_t at_ = 0;
  int number_ = 0;
};

}  // namespace

uint64_t BoardFingerprint(const GameState& game) {
  uint64_t value = kFnv64Basis;
  // Each value as its two low bytes.
  const auto mix = [&value](int number) {
    const auto bits = static_cast<unsigned>(number);
    value = (value ^ (bits & 0xff)) * kFnv64Prime;
    value = (value ^ ((bits >> 8) & 0xff)) * kFnv64Prime;
  };
  mix(game.Size.Code());
  mix(game.DoubleSidedFlag);
  mix(static_cast<int>(game.LeftCornerColour));
  mix(static_cast<int>(game.RightCornerColour));
  mix(static_cast<int>(game.TopCornerColour));
  mix(game.CursorColumn);
  mix(game.CursorRow);
  mix(static_cast<int>(game.CursorOrientation));
  // The board's own cells: a grid's other cells may still hold an earlier game's stones.
  for (int16_t column = 1; column <= kGridColumns; ++column) {
    for (int16_t row = 1; row <= kGridRows; ++row) {
      if (!IsCell(game.Size, column, row)) continue;
      mix(static_cast<int>(game.FrontBoard.at(column, row)));
      if (game.DoubleSidedFlag) mix(static_cast<int>(game.BackBoard.at(column, row)));
    }
  }
  return value;
}

GameKind KindOf(const GameState& game) { return GameKind{game.Size, game.DoubleSidedFlag}; }

constexpr int kCheckShift = 24;  // a check is the chain's top byte

void KeyChain::Record(uint8_t key, char (&text)[kKeyRecordChars]) {
  value_ = (value_ ^ key) * kFnv32Prime;
  const uint32_t both = static_cast<uint32_t>(key) << 8 | value_ >> kCheckShift;
  for (size_t i = 0; i < kKeyRecordChars; ++i) text[i] = kHexDigits[both >> (4 * (kKeyRecordChars - 1 - i)) & 15];
}

std::string KeyChain::TimeRecord(uint64_t playedSeconds) const {
  const std::string seconds = Hex(std::min(playedSeconds, kMostTimeSeconds), kTimeDigits);
  uint32_t check = (value_ ^ static_cast<uint8_t>(kTimeMark)) * kFnv32Prime;
  for (char digit : seconds) check = (check ^ static_cast<uint8_t>(digit)) * kFnv32Prime;
  return kTimeMark + seconds + Hex(check >> kCheckShift, 2);
}

std::string KeptGameHead(const KeptGame& game, KeyChain& chain) {
  const uint64_t version = game.playedSeconds ? kRecordVersion : kKeysRecordVersion;
  std::string head = std::string(kFirstLine) + std::to_string(version) + "\n";
  head += "game " + std::string(MenuGameOf(game.kind).name) + "\n";
  head += "run-seed " + (game.runSeed ? std::to_string(*game.runSeed) : std::string(kNoRunSeed)) + "\n";
  head += "seed " + std::to_string(game.deal.seed) + "\n";
  head += "number " + std::to_string(game.deal.number) + "\n";
  head += "board " + Hex(game.board, kFingerprintDigits) + "\n";
  const uint32_t check = Fnv32(head);
  chain = KeyChain(check);
  return head + "check " + Hex(check, kCheckDigits) + "\nkeys\n";
}

std::string KeptGameRecord(const KeptGame& game, KeyChain* chainAfter) {
  KeyChain chain;
  std::string record = KeptGameHead(game, chain);
  for (char key : game.keys) {
    char text[kKeyRecordChars];
    chain.Record(static_cast<uint8_t>(key), text);
    record.append(text, kKeyRecordChars);
  }
  if (game.playedSeconds.value_or(0) > 0) record += chain.TimeRecord(*game.playedSeconds);
  if (chainAfter) *chainAfter = chain;
  return record;
}

size_t KeysIn(std::string_view bytes) {
  size_t keys = 0;
  bool extended = false;  // the byte before began an extended key
  for (char byte : bytes) {
    extended = !extended && static_cast<uint8_t>(byte) == kExtendedKeyPrefix;
    if (!extended) ++keys;
  }
  return keys;
}

namespace {

// Reads a record from its first line to its last key, one step at a time; each step is false
// once the record is refused, with why in `problem`.
class RecordReader {
 public:
  RecordReader(std::string_view record, std::string& problem) : record_(record), lines_(record), problem_(problem) {}

  // The first line: a record of this program, of a version this one reads.
  bool ReadVersion() {
    if (record_.empty()) return Refuse("is empty");
    std::string_view line;
    if (!record_.starts_with(kFirstLine) || !lines_.Next(line)) return Refuse("is not a game that Pellarune kept");
    const std::string_view number = line.substr(kFirstLine.size());
    if (!ReadWhole(number, version_) || version_ == 0) return Refuse("has an unknown record version " + Quoted(number));
    if (version_ > kRecordVersion) {
      return Refuse("was kept by a newer Pellarune (record " + std::to_string(version_) + "; this one reads record " +
                    std::to_string(kRecordVersion) + ")");
    }
    return true;
  }

  // The game, the deal and the board, through the head's check and the "keys" line.
  bool ReadHead(KeptGame& game) {
    std::string_view value;
    if (!Field("game", value)) return false;
    const MenuGame* named = MenuGameNamed(value);
    if (!named) return Refuse("is of a game " + Quoted(value) + ", none of the four");
    game.kind = named->kind;
    if (!Field("run-seed", value)) return false;
    if (value != kNoRunSeed) {
      uint64_t seed = 0;
      if (!ReadWhole(value, seed)) return Refuse("has a run seed " + Quoted(value) + " that is out of range");
      game.runSeed = seed;
    }
    if (!Field("seed", value)) return false;
    if (!ReadWhole(value, game.deal.seed)) return Refuse("has a seed " + Quoted(value) + " that is out of range");
    if (!game.runSeed && game.deal.seed > kMostClockSeed) {
      return Refuse("has a seed " + Quoted(value) + " that is no time of day, as a game's without --seed is");
    }
    if (!Field("number", value)) return false;
    if (!ReadWhole(value, game.deal.number)) return Refuse("has a game number " + Quoted(value) + " that is out of range");
    if (!Field("board", value)) return false;
    if (value.size() != kFingerprintDigits || !ReadWhole(value, game.board, 16)) {
      return Refuse("has a damaged board fingerprint " + Quoted(value));
    }
    headCheck_ = Fnv32(record_.substr(0, lines_.at()));
    uint64_t check = 0;
    if (!Field("check", value)) return false;
    if (value.size() != kCheckDigits || !ReadWhole(value, check, 16) || check != headCheck_) {
      return Refuse("has its first lines changed or damaged (their check does not match)");
    }
    std::string_view line;
    if (!lines_.Next(line) || line != "keys") {
      return Refuse("has a damaged line " + std::to_string(lines_.number() + 1) + " (the 'keys' line was expected)");
    }
    return true;
  }

  // A record of another run is not this run's to resume.
  bool CheckRun(const KeptGame& game, std::optional<uint64_t> runSeed) {
    if (game.runSeed == runSeed) return true;
    const auto run = [](std::optional<uint64_t> seed) {
      return seed ? "a run with --seed " + std::to_string(*seed) : std::string("a run without --seed");
    };
    return Refuse("was kept by " + run(game.runSeed) + ", not by " + run(runSeed) + " as this one is");
  }

  // The keys, each checked along the chain, and the times played among them. What a power cut
  // left at the end, a key or a time cut short and an extended key without its second byte
  // are no keys.
  bool ReadKeys(KeptGame& game) {
    std::string_view keys = record_.substr(lines_.at());
    while (!keys.empty() && keys.back() == kPadding) keys.remove_suffix(1);
    if (version_ >= kRecordVersion) game.playedSeconds = 0;
    chain_ = KeyChain(headCheck_);
    KeyChain beforeKey = chain_;
    game.keys.reserve(keys.size() / kKeyRecordChars);
    bool extended = false;
    for (size_t at = 0; at < keys.size();) {
      if (game.playedSeconds && keys[at] == kTimeMark) {
        if (keys.size() - at < kTimeRecordChars) break;  // cut short
        const std::string_view text = keys.substr(at, kTimeRecordChars);
        uint64_t seconds = 0;
        if (!ReadWhole(text.substr(1, kTimeDigits), seconds, 16) || text != chain_.TimeRecord(seconds)) {
          return Refuse("has its time played after key " + std::to_string(game.keys.size()) +
                        " changed or damaged (its check does not match)");
        }
        game.playedSeconds = seconds;
        at += kTimeRecordChars;
        continue;
      }
      if (keys.size() - at < kKeyRecordChars) break;  // cut short
      const std::string_view text = keys.substr(at, kKeyRecordChars);
      const size_t number = game.keys.size() + 1;
      uint64_t byte = 0;
      char expected[kKeyRecordChars];
      if (!ReadWhole(text.substr(0, 2), byte, 16)) return Refuse("has a damaged key " + std::to_string(number));
      if (!extended) beforeKey = chain_;
      chain_.Record(static_cast<uint8_t>(byte), expected);
      if (text != std::string_view(expected, kKeyRecordChars)) {
        return Refuse("has its key " + std::to_string(number) + " changed or damaged (its check does not match)");
      }
      // A game given up ends with its Esc: it is kept only to be taken back.
      if (!game.keys.empty() && static_cast<uint8_t>(game.keys.back()) == kKeyEscape) {
        return Refuse("has keys that give the game up (Esc is key " + std::to_string(number - 1) + ")");
      }
      if (number > 2 * kMostKeptKeys) return Refuse("holds more keys than a game is kept with");
      extended = !extended && byte == kExtendedKeyPrefix;
      game.keys.push_back(static_cast<char>(byte));
      at += kKeyRecordChars;
    }
    if (extended) {
      game.keys.pop_back();
      chain_ = beforeKey;
    }
    if (KeysIn(game.keys) > kMostKeptKeys) return Refuse("holds more keys than a game is kept with");
    return true;
  }

  const KeyChain& chain() const { return chain_; }

 private:
  bool Refuse(std::string why) {
    problem_ = std::move(why);
    return false;
  }

  // A line of the head: its name, a blank and its value.
  bool Field(std::string_view name, std::string_view& value) {
    std::string_view line;
    if (!lines_.Next(line) || !line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ' ') {
      return Refuse("has a damaged line " + std::to_string(lines_.number() + 1) + " (a '" + std::string(name) +
                    "' line was expected)");
    }
    value = line.substr(name.size() + 1);
    return true;
  }

  std::string_view record_;
  Lines lines_;
  std::string& problem_;
  uint64_t version_ = 0;
  uint32_t headCheck_ = 0;
  KeyChain chain_;
};

}  // namespace

std::optional<KeptGame> ReadKeptGame(std::string_view record, std::optional<uint64_t> runSeed, std::string& problem,
                                     KeyChain* chainAfter) {
  RecordReader reader(record, problem);
  KeptGame game;
  if (!reader.ReadVersion() || !reader.ReadHead(game) || !reader.CheckRun(game, runSeed) || !reader.ReadKeys(game)) {
    return std::nullopt;
  }
  if (chainAfter) *chainAfter = reader.chain();
  return game;
}
