// The counters of a game and its win in words, shown in the player's status line.
#include "shell/counters.h"

#include <string>

#include "platform/pc/key_codes.h"
#include "platform/platform.h"
#include "rules/geometry.h"
#include "rules/win.h"
#include "shell/kept_game.h"
#include "solver/assignment.h"
#include "solver/solver.h"

namespace {

constexpr char kNarrowSpace[] = "\xe2\x80\xaf";  // U+202F, between the thousands
constexpr char kDash[] = " \xe2\x80\x94 ";       // " — ", between the parts of the line
constexpr size_t kGroupDigits = 3;
constexpr uint64_t kMicrosPerSecond = 1000000;

std::string Counted(uint64_t count, const char* one, const char* many) {
  return GroupedNumber(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string GroupedNumber(uint64_t number) {
  std::string digits = std::to_string(number);
  for (size_t at = digits.size(); at > kGroupDigits; at -= kGroupDigits) digits.insert(at - kGroupDigits, kNarrowSpace);
  return digits;
}

GameCounters::GameCounters(Solver* solver) : solver_(solver) {}
GameCounters::~GameCounters() = default;

uint64_t GameCounters::playedMicros() const {
  if (endedMicros_) return *endedMicros_;
  return inGame_ ? ClockMicros() - startMicros_ : 0;
}

void GameCounters::StartGame(const GameState& game) {
  inGame_ = true;
  deal_ = game;
  gameName_ = std::string(MenuGameOf(KindOf(game)).name);
  tips_ = 0;
  hints_ = 0;
  timeKnown_ = true;
  startMicros_ = ClockMicros();
  endedMicros_.reset();
  winWords_.clear();
}

void GameCounters::BeforeKey(const GameState& game, const CellPosition& gap, const CellPosition& cursor) {
  cursorOnStone_ = cursor.column != gap.column || cursor.row != gap.row;
  int home = 0;
  for (int corner = 0; corner < kCornerRegions; ++corner) home += StonesAtHome(game, static_cast<Region>(corner));
  const int cells = kCornerRegions * GeometryOf(game.Size).stonesPerColour;
  bool changed = home != home_ || cells != regionCells_;
  home_ = home;
  regionCells_ = cells;
  if (!inGame_) {
    StartGame(game);
    changed = true;
  }
  if (changed) Show();
}

void GameCounters::AfterKey(const GameState& game, uint8_t key) {
  if (key == kKeyReturn && cursorOnStone_) {
    ++tips_;
    notice_.clear();
  }
  if (IsWon(game)) {
    // The clock stops at the winning tip; the words come once the melody has played, so that
    // a page laid out anew for them does not hold up its sound.
    endedMicros_ = ClockMicros() - startMicros_;
  } else if (key == kKeyEscape) {
    endedMicros_ = ClockMicros() - startMicros_;  // kept with a game given up
    inGame_ = false;
    replaying_ = false;
    gameName_.clear();
    winWords_.clear();
  } else if (key != kKeyReturn) {
    return;  // a move: the line stays
  }
  Show();
}

void GameCounters::AfterVictoryMelody() {
  if (!inGame_ || !endedMicros_) return;
  inGame_ = false;
  if (replaying_) {
    // A kept game whose keys win: no win of the player's, and no time of it to offer.
    replaying_ = false;
    gameName_.clear();
    return Show();
  }
  winWords_ = "Solved in " + Counted(tips_, "tip", "tips") + " and " + PlayedClock(*endedMicros_);
  if (hints_ > 0) winWords_ += ", " + Counted(hints_, "hint", "hints");
  winWords_ += ". " + ComputersWay();
  if (keepBest_) winWords_ += BestSoFar();
  Show();
}

// The best results of this kind of game with this one offered: " A best! Fewest tips ..." when
// it beat one of them, else " Fewest tips ...".
std::string GameCounters::BestSoFar() {
  std::optional<std::string> text;
  std::string why;
  if (!ReadRecordBeside(kBestResultsRecord, text, kMostBestResultsBytes, why)) {
    return " The best results cannot be read: " + why + ".";
  }
  BestResults best = BestResults::FromText(text ? *text : std::string());
  const GameKind kind = KindOf(deal_);
  BestResult result{tips_, *endedMicros_ / kMicrosPerSecond};
  if (!timeKnown_) result.seconds.reset();
  const bool better = best.Offer(kind, result);
  if (better && !WriteRecordBeside(kBestResultsRecord, best.Text(), why)) {
    return " The best results cannot be kept: " + why + ".";
  }
  const BestResult kept = *best.Of(kind);
  std::string words = std::string(better ? " A best! " : " ") + "Fewest tips " + GroupedNumber(kept.tips);
  if (kept.seconds) words += ", shortest time " + PlayedClock(*kept.seconds * kMicrosPerSecond);
  return words + ".";
}

// The computer's way from the deal and the lower bound of the tips that win it.
std::string GameCounters::ComputersWay() {
  if (!solver_) {
    if (!ownSolver_) ownSolver_ = std::make_unique<Solver>();
    solver_ = ownSolver_.get();
  }
  std::string way;
  if (solver_->SolveStart(deal_) == Verdict::Won) {
    way = "The computer's way: " + Counted(static_cast<uint64_t>(solver_->tips()), "tip", "tips") + "; ";
  } else {
    way = "The computer finds no way; ";
  }
  const int bound = LowerBoundOfTips(deal_);
  return way + "no way is shorter than " + GroupedNumber(static_cast<uint64_t>(bound < 0 ? 0 : bound)) + ".";
}

void GameCounters::Told(const std::string& line) {
  notice_ = line;
  Show();
}

void GameCounters::Resumed(std::optional<uint64_t> playedMicros) {
  replaying_ = false;
  timeKnown_ = playedMicros.has_value();
  startMicros_ = ClockMicros() - playedMicros.value_or(0);
  Told("resumed at tip " + GroupedNumber(tips_) + (timeKnown_ ? "" : ", the time played before not known"));
}

void GameCounters::Show() {
  StatusLine line;
  auto add = [&](const std::string& part) {
    if (part.empty()) return;
    if (!line.before.empty()) line.before += kDash;
    line.before += part;
  };
  add(gameName_);
  if (!winWords_.empty()) {
    add(winWords_);
  } else if (inGame_) {
    add(Counted(tips_, "tip", "tips"));
    line.before += kDash;
    line.after = kDash + std::to_string(home_) + " of " + std::to_string(regionCells_) + " home";
    if (!notice_.empty()) line.after += kDash + notice_;
    if (endedMicros_) {
      line.before += PlayedClock(*endedMicros_) + line.after;  // stopped at the winning tip
      line.after.clear();
    } else {
      line.played = playedMicros();
    }
    return ShowStatusLine(line);
  }
  add(notice_);
  ShowStatusLine(line);
}
