// Keeping a game between runs: recording it as it is played, and playing it again unseen.
#include "shell/keeping.h"

#include <cstdio>
#include <memory>
#include <string>

#include "game/play_loop.h"
#include "platform/pc/key_codes.h"
#include "platform/platform.h"
#include "rules/win.h"
#include "shell/games.h"
#include "shell/kept_game.h"

namespace {

// The time played is kept with a key once this many seconds have passed since it was last kept.
constexpr uint64_t kKeepTimeEverySeconds = 10;
constexpr uint64_t kMicrosPerSecond = 1000000;

// The record's name: one for the runs without --seed, one for each seed.
std::string RecordName(std::optional<uint64_t> runSeed) {
  return runSeed ? "kept-game-seed-" + std::to_string(*runSeed) : std::string("kept-game");
}

void Say(const std::string& line, KeepingNews* news) {
  std::fprintf(stderr, "pellarune: %s\n", line.c_str());
  if (news) news->Told(line);
}

// "1st", "2nd", "3rd", "4th", ..., "11th", ..., "21st".
std::string Ordinal(size_t number) {
  const size_t lastTwo = number % 100, last = number % 10;
  const char* suffix = lastTwo / 10 == 1 || last == 0 || last > 3 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : "rd";
  return std::to_string(number) + suffix;
}

// What the record still holds once the game's later keys cannot be kept.
std::string KeptUpTo(size_t keys) {
  return keys == 0 ? "the game is kept as it was dealt; its keys are not"
                   : "the game is kept up to its " + Ordinal(keys) + " key; later keys are not";
}

// A game given up: its keys end with the Esc (the 0 of an extended key before it, when it came
// as a scan code). Its keys without it, to be played again; none for a game not given up.
std::optional<std::string> KeysBeforeGivingUp(const std::string& keys) {
  if (keys.empty() || static_cast<uint8_t>(keys.back()) != kKeyEscape) return std::nullopt;
  std::string before = keys.substr(0, keys.size() - 1);
  // A 0 that began an extended key counts as no key of its own.
  if (!before.empty() && static_cast<uint8_t>(before.back()) == kExtendedKeyPrefix &&
      KeysIn(before) == KeysIn(std::string_view(before).substr(0, before.size() - 1))) {
    before.pop_back();
  }
  return before;
}

// Records the games as they are played, and plays a kept one again: the first through the play
// loop's observer, the second as the typist of the menu's and the play loop's keys.
class Keeper final : public GameKeeper {
 public:
  Keeper(std::optional<uint64_t> runSeed, bool takeBack, KeepingNews* news)
      : runSeed_(runSeed), takeBack_(takeBack), news_(news) {}

  // Reads what the record holds; a record that cannot be resumed is set aside, and a game given
  // up is kept to be taken back: the host hears of it as of a game given up in this run.
  void Load() {
    kept_ = Read();
    if (kept_ && KeysBeforeGivingUp(kept_->keys)) {
      givenUp_ = true;
      kept_.reset();
      if (takeBack_) TellHost(GameNews::GivenUp);
    }
  }

  void ResumeKeptGame() override {
    if (!kept_) return;
    if (news_) news_->Replaying();
    PlayUnseen(true);
    DealAgain(kept_->deal);
    replaying_ = true;
    typed_ = 0;
    inPlay_ = false;
    boardChecked_ = false;
    problem_.clear();
    returnsOwed_ = 0;
  }

  bool TakeBack() override {
    if (!givenUp_ || replaying_) return false;
    givenUp_ = false;
    kept_ = Read();
    if (!kept_) return false;
    const std::optional<std::string> keys = KeysBeforeGivingUp(kept_->keys);
    if (!keys) {
      kept_.reset();
      return false;
    }
    kept_->keys = *keys;
    ResumeKeptGame();
    return true;
  }

  void BeforeKey(const GameState& game, const CellPosition&, const CellPosition&) override {
    if (replaying_) {
      inPlay_ = true;
      if (!boardChecked_) {
        boardChecked_ = true;
        if (KindOf(game) != kept_->kind || BoardFingerprint(game) != kept_->board) {
          Fail("has a board that this version of Pellarune does not deal from its seed");
        }
      }
      return;
    }
    if (stopped_ || recording_ != Recording::Idle) return;
    // A game begins: the head of its record.
    givenUp_ = false;  // its record takes the place of the one given up
    std::optional<uint64_t> played;
    if (news_) played = 0;
    const KeptGame head{KindOf(game), runSeed_, LastDeal(), BoardFingerprint(game), {}, played};
    std::string why;
    if (!WriteKeptRecord(KeptGameHead(head, chain_), why)) return StopKeeping(why);
    StartRecording(0, played);
  }

  void AfterKey(const GameState& game, uint8_t key) override {
    const bool over = key == kKeyEscape || IsWon(game);
    if (replaying_) {
      inPlay_ = false;
      if (over && problem_.empty()) {
        Fail("has keys that win the game");
        returnsOwed_ = 2;  // the lines after the win
      }
      return;
    }
    if (recording_ == Recording::Idle) return;
    if (over) {
      // What is kept of it, whole or up to a key, is of a game that has ended: it goes, but
      // for a game given up that can be taken back, whose record ends with the Esc.
      if (!(takeBack_ && recording_ == Recording::Keys && !IsWon(game) && AppendKey(key, true))) DiscardKeptRecord();
      givenUp_ = takeBack_ && !IsWon(game) && recording_ == Recording::Keys;
      recording_ = Recording::Idle;
      return;
    }
    if (recording_ == Recording::Skipped) return;
    if (!heldPrefix_ && keysKept_ == kMostKeptKeys) {
      recording_ = Recording::Skipped;
      Say("this game is too long to be kept any longer (" + std::to_string(kMostKeptKeys) + " keys); " +
              KeptUpTo(keysKept_),
          news_);
      return;
    }
    // An extended key's two bytes go in one addition, so that the record holds whole keys.
    if (!heldPrefix_ && key == kExtendedKeyPrefix) {
      heldPrefix_ = true;
      return;
    }
    AppendKey(key);
  }

  void KeepTimePlayed() override {
    if (replaying_ || recording_ != Recording::Keys || !keptSeconds_ || !mayKeepTime_) return;
    const uint64_t seconds = PlayedSeconds();
    if (seconds <= *keptSeconds_) return;  // a game's time only grows: no clock, no time to keep
    std::string why;
    if (!AppendKeptRecord(chain_.TimeRecord(seconds), why)) return StopKeeping(why, keysKept_);
    keptSeconds_ = seconds;
    mayKeepTime_ = false;
  }

  std::optional<uint8_t> NextKeyByte() override {
    if (!replaying_) return std::nullopt;
    if (!problem_.empty()) return WindUp();
    if (typed_ < kMenuKeyBytes) {
      const uint8_t menuKey[kMenuKeyBytes] = {kExtendedKeyPrefix, MenuGameOf(kept_->kind).key};
      return menuKey[typed_++];
    }
    const size_t played = typed_ - kMenuKeyBytes;
    if (played < kept_->keys.size()) {
      ++typed_;
      return static_cast<uint8_t>(kept_->keys[played]);
    }
    FinishReplay();
    return std::nullopt;
  }

 private:
  enum class Recording { Idle, Keys, Skipped };
  static constexpr size_t kMenuKeyBytes = 2;

  // Keys from now on follow the record's `keys` (a time played kept since `played` seconds).
  void StartRecording(size_t keys, std::optional<uint64_t> played) {
    recording_ = Recording::Keys;
    keysKept_ = keys;
    heldPrefix_ = false;
    keptSeconds_ = played;
    mayKeepTime_ = true;
  }

  uint64_t PlayedSeconds() const { return news_->PlayedMicros() / kMicrosPerSecond; }

  // Adds the key (after the extended key's 0 held for it) to the record, and in the same write
  // the time played when it is kept and a stretch has passed since (or with `withTime`); false,
  // and nothing more is kept, when it cannot be written.
  bool AppendKey(uint8_t key, bool withTime = false) {
    std::string records;  // a key's, eight characters at most: within the string's own room
    char text[kKeyRecordChars];
    if (heldPrefix_) {
      chain_.Record(kExtendedKeyPrefix, text);
      records.append(text, kKeyRecordChars);
      heldPrefix_ = false;
    }
    chain_.Record(key, text);
    records.append(text, kKeyRecordChars);
    std::optional<uint64_t> seconds;
    if (keptSeconds_) {
      seconds = PlayedSeconds();
      const bool due = withTime ? *seconds > *keptSeconds_ : *seconds >= *keptSeconds_ + kKeepTimeEverySeconds;
      if (!due) seconds.reset();
    }
    if (seconds) records += chain_.TimeRecord(*seconds);
    std::string why;
    if (!AppendKeptRecord(records, why)) {
      StopKeeping(why, keysKept_);
      return false;
    }
    ++keysKept_;
    mayKeepTime_ = !seconds;
    if (seconds) keptSeconds_ = seconds;
    return true;
  }

  // The game the record holds; none, and a record that cannot be resumed is set aside.
  std::optional<KeptGame> Read() {
    std::optional<std::string> record;
    std::string problem;
    std::optional<KeptGame> kept;
    if (ReadKeptRecord(record, kMostKeptRecordBytes, problem) && record) {
      kept = ReadKeptGame(*record, runSeed_, problem, &chain_);
    }
    if (!kept && !problem.empty()) SetAside(problem);
    return kept;
  }

  // The replay found the kept game is not this one: it is wound up unseen, then set aside.
  void Fail(std::string problem) { problem_ = std::move(problem); }

  // Esc ends the play loop, two Returns the lines after a win; then the menu asks for a key.
  std::optional<uint8_t> WindUp() {
    if (inPlay_) return kKeyEscape;
    if (returnsOwed_ > 0) {
      --returnsOwed_;
      return kKeyReturn;
    }
    EndReplay();
    SetAside(problem_);
    PlayUnseen(false);  // the menu, as at any start
    return std::nullopt;
  }

  // Every key is read again: the game goes on, and its record with it, written anew without a
  // torn end; then it is shown.
  void FinishReplay() {
    EndReplay();
    NumberDealsAfter(kept_->deal);
    std::string why;
    const size_t keys = KeysIn(kept_->keys);
    // The time goes on where it is kept, and where the record does not say it is not known.
    if (!news_) kept_->playedSeconds.reset();
    if (WriteKeptRecord(KeptGameRecord(*kept_, &chain_), why)) {
      StartRecording(keys, kept_->playedSeconds);
    } else {
      // The record as it was read holds the game up to here: it stays for the next start.
      StopKeeping(why, keys);
    }
    std::optional<uint64_t> playedMicros;
    if (kept_->playedSeconds) playedMicros = *kept_->playedSeconds * kMicrosPerSecond;
    kept_.reset();
    PlayUnseen(false);
    TellHost(GameNews::Resumed);
    if (news_) news_->Resumed(playedMicros);
  }

  void EndReplay() { replaying_ = false; }

  void SetAside(const std::string& problem) {
    std::string why;
    const std::string aside = SetKeptRecordAside(why);
    Say("not resuming the kept game, which " + problem +
            (aside.empty() ? "; it could not be set aside: " + why : "; it is set aside as " + aside),
        news_);
    kept_.reset();
  }

  // Writing failed: nothing more is kept in this run. A record of the game up to `keysKept`
  // stays as it is, for the next start, unless the game ends.
  void StopKeeping(const std::string& why, std::optional<size_t> keysKept = std::nullopt) {
    recording_ = keysKept ? Recording::Skipped : Recording::Idle;
    stopped_ = true;
    Say("games are not kept any more: " + why + (keysKept ? "; " + KeptUpTo(*keysKept) : std::string()), news_);
  }

  const std::optional<uint64_t> runSeed_;
  const bool takeBack_;  // a game given up is kept to be taken back
  bool givenUp_ = false;  // the record holds a game given up
  KeepingNews* news_;
  // Recording.
  Recording recording_ = Recording::Idle;
  KeyChain chain_;
  size_t keysKept_ = 0;      // keys the record holds
  bool heldPrefix_ = false;  // an extended key's first byte, recorded with its second
  std::optional<uint64_t> keptSeconds_;  // the time played the record holds (none: not kept)
  // A key was kept since the last time, or none yet in this run: a time follows a key once at
  // most, but for one of a run's own (the record began, or was written anew, at its start).
  bool mayKeepTime_ = false;
  bool stopped_ = false;
  // Replaying.
  std::optional<KeptGame> kept_;
  bool replaying_ = false;
  size_t typed_ = 0;           // bytes typed: the menu key's two, then the kept keys
  bool inPlay_ = false;        // between a play loop's key read and its pass
  bool boardChecked_ = false;  // the dealt board was compared with the kept one
  std::string problem_;        // why the kept game cannot be resumed, once found
  int returnsOwed_ = 0;
};

}  // namespace

std::unique_ptr<GameKeeper> KeepGamesBetweenRuns(std::optional<uint64_t> runSeed, bool startAnew, bool takeBack,
                                                 KeepingNews* news) {
  std::string why;
  if (!ClaimKeptRecord(RecordName(runSeed), why)) {
    Say("games are not kept: " + why, news);
    return nullptr;
  }
  if (startAnew) DiscardKeptRecord();
  auto keeper = std::make_unique<Keeper>(runSeed, takeBack, news);
  keeper->Load();
  return keeper;
}

void DiscardKeptGame(std::optional<uint64_t> runSeed) {
  std::string why;
  if (ClaimKeptRecord(RecordName(runSeed), why)) {
    DiscardKeptRecord();
  } else {
    Say("the kept game is not discarded: " + why, nullptr);
  }
}
