// The record of a kept game: what it takes to play a game again from its deal to where it was
// left. The game is its kind, the deal (its seed, and its number in the run), a fingerprint of
// the board as dealt, and the key bytes its play loop has read since.
//
// The record is text, written in two steps: the head when play begins (written whole, or not at
// all), then one record of four characters for each key as it is read, appended. A key's
// record is its byte and a check in hexadecimal; each check is chained to the head's and to
// every key before it, so a key changed, left out or put in shows. A record cut short at the
// end (a crash while it was written) is no key and is dropped. The keys of a game given up end
// with its Esc, and only there: such a game is not resumed, only taken back.
//
// Record 2 keeps the time played as well: now and then, among the keys, a record of the whole
// seconds played so far, "t" and eight hexadecimal digits and a check on the chain of the keys
// before it (the keys' own checks do not count it); the last one holds. Record 1, which keeps
// no time, is what a run without the comforts writes.
//
//   pellarune kept game, record 2
//   game minipellarune
//   run-seed none
//   seed 4321000
//   number 0
//   board 5d0c1f3ad1e2b4c7
//   check 6b1c2d3e
//   keys
//   4872004b9c0d...t0000002a5e...
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "rules/board.h"
#include "shell/games.h"

struct KeptGame {
  GameKind kind;
  std::optional<uint64_t> runSeed;  // the --seed of the run that played it
  DealtGame deal;
  uint64_t board = 0;  // BoardFingerprint of the board as dealt
  std::string keys;    // the bytes the play loop read
  // The whole seconds played, in a record that keeps them (none: a record of the keys alone).
  std::optional<uint64_t> playedSeconds;
};

// The longest game that is kept, in keys (an arrow, two bytes, is one key): many times the
// longest the solver plays, and replayed in a fraction of a second.
constexpr size_t kMostKeptKeys = 250000;
// The largest record, with a head of any sane length: two bytes a key at most.
constexpr size_t kKeyRecordChars = 4;
constexpr size_t kTimeRecordChars = 11;
// A time follows a key once at most, and begins a run once.
constexpr size_t kMostKeptRecordBytes = 1024 + 2 * kMostKeptKeys * kKeyRecordChars + kMostKeptKeys * kTimeRecordChars;

// The keys in the bytes a play loop read: an extended key's two bytes are one key, and a last
// byte that begins an extended key is none yet.
size_t KeysIn(std::string_view bytes);

// A fingerprint of the board as dealt: size and sides, corner colours, the stones of its cells
// (both sides of a double-sided board), start cell.
uint64_t BoardFingerprint(const GameState& game);

// The kind of game that `game` is.
GameKind KindOf(const GameState& game);

// The key records, chained from a head's check.
class KeyChain {
 public:
  explicit KeyChain(uint32_t headCheck = 0) : value_(headCheck) {}
  // The record of the next key, into `text`.
  void Record(uint8_t key, char (&text)[kKeyRecordChars]);
  // The record of the time played, checked on the chain so far; the chain does not move.
  std::string TimeRecord(uint64_t playedSeconds) const;

 private:
  uint32_t value_;
};

// The head of the record of `game` (of the record that keeps the time where the game has it),
// through its "keys" line; `chain` is the chain its keys follow.
std::string KeptGameHead(const KeptGame& game, KeyChain& chain);

// The whole record of `game`: head, keys and the time played where the game has it;
// `chainAfter` is left as the next key's record would follow it.
std::string KeptGameRecord(const KeptGame& game, KeyChain* chainAfter = nullptr);

// Reads a record that a run with `runSeed` has kept. None, with what is wrong with it in
// `problem` (words that follow "the kept game"), when it is not a game this run can resume:
// damaged, changed by hand, of another run or of another version. `chain` is left as the next
// key's record would follow it.
std::optional<KeptGame> ReadKeptGame(std::string_view record, std::optional<uint64_t> runSeed, std::string& problem,
                                     KeyChain* chain = nullptr);
