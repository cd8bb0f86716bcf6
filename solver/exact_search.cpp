// IDA* on the larger of two lower bounds, with a table of the positions each round has met.
#include "solver/exact_search.h"

#include <algorithm>
#include <climits>
#include <random>

namespace {

constexpr uint64_t kHashSeed = 0x243F6A8885A308D3u;

}  // namespace

ExactSearch::ExactSearch() : seen_(std::make_unique<std::array<Seen, kTableMask + 1>>()) {
  std::mt19937_64 random(kHashSeed);
  for (uint64_t& key : zobrist_) key = random();
}

ExactSearch::~ExactSearch() = default;

int ExactSearch::Start(BoardSize size, const Fits& fits, const int8_t* kind, int gap, bool again) {
  graph_ = &GraphOf(size);
  distances_ = &DistancesOf(size);
  const int cells = graph_->cells;
  for (int cell = 0; cell < cells && !again; ++cell) {
    right_[0][cell] = graph_->cell[cell].region == Region::Centre;
    for (int stone = 0; stone < kStoneKinds; ++stone) right_[stone + 1][cell] = Assignment::StoneFits(*graph_, fits, stone, cell);
  }
  int32_t total;
  if (again) {
    total = assignment_.Resolve(kind);
  } else {
    assignment_.SetUp(*graph_, *distances_, fits, kind);
    total = assignment_.Solve();
  }
  started_ = total < Assignment::kNoFit;
  if (!started_) return -1;
  assignment_.ValueStones(value_);
  std::copy(kind, kind + cells, kind_.begin());
  gap_ = gap;
  values_ = 0;
  hash_ = 0;
  wrongCount_ = 0;
  wrongAt_.fill(-1);
  for (int cell = 0; cell < cells; ++cell) {
    values_ += value_[cell][kind_[cell] + 1];
    hash_ ^= zobrist_[cell * (kStoneKinds + 1) + kind_[cell] + 1];
    Mark(cell);
  }
  base_ = total - values_;
  return Bound();
}

// The stone on `stone`, next to the Gap, tips into it; tipped back, all is as it was.
void ExactSearch::Tip(int stone) {
  const int moved = kind_[stone], into = gap_;
  constexpr int kKeys = kStoneKinds + 1;
  values_ += value_[into][moved + 1] - value_[stone][moved + 1];
  hash_ ^= zobrist_[into * kKeys] ^ zobrist_[into * kKeys + moved + 1] ^ zobrist_[stone * kKeys + moved + 1] ^
           zobrist_[stone * kKeys];
  kind_[into] = static_cast<int8_t>(moved);
  kind_[stone] = kNoKind;
  gap_ = stone;
  Mark(into);
  Mark(stone);
}

// Puts `cell` into the list of wrong cells, or takes it out, as it now is.
void ExactSearch::Mark(int cell) {
  const bool wrong = !right_[kind_[cell] + 1][cell];
  const bool listed = wrongAt_[cell] >= 0;
  if (wrong == listed) return;
  if (wrong) {
    wrongAt_[cell] = static_cast<int16_t>(wrongCount_);
    wrong_[wrongCount_++] = static_cast<int16_t>(cell);
    return;
  }
  const int at = wrongAt_[cell], last = wrong_[--wrongCount_];
  wrong_[at] = static_cast<int16_t>(last);
  wrongAt_[last] = static_cast<int16_t>(at);
  wrongAt_[cell] = -1;
}

int ExactSearch::Bound() const {
  int walk = 0;
  for (int at = 0; at < wrongCount_; ++at) walk = std::max(walk, distances_->steps[gap_][wrong_[at]] + 1);
  return std::max({0, base_ + values_, walk});
}

// One round from a position `tips` tips deep, the Gap having come from `previousGap`: true when a
// won position lies within the limit (its way in path_, found_ tips long). The position is left
// as it was.
bool ExactSearch::Deepen(int tips, int previousGap) {
  if (wrongCount_ == 0) {
    found_ = tips;
    return true;
  }
  if (++visits_ > mostVisits_) return false;
  Seen& seen = (*seen_)[hash_ & kTableMask];
  if (seen.hash == hash_ && seen.round == round_ && seen.tips <= tips) return false;
  seen = Seen{hash_, round_, tips};
  struct Child {
    int16_t stone;
    int bound;
  };
  std::array<Child, 3> children{};
  int count = 0;
  const int here = gap_;
  for (int stone : graph_->cell[here].next) {
    if (stone == kNoCell || stone == previousGap) continue;
    Tip(stone);
    const int bound = Bound();
    Tip(here);
    if (tips + 1 + bound > limit_) {
      nextLimit_ = std::min(nextLimit_, tips + 1 + bound);
      continue;
    }
    // In order of their bounds, the lowest first.
    int place = count++;
    for (; place > 0 && children[place - 1].bound > bound; --place) children[place] = children[place - 1];
    children[place] = Child{static_cast<int16_t>(stone), bound};
  }
  for (int at = 0; at < count; ++at) {
    Tip(children[at].stone);
    path_[tips] = children[at].stone;
    const bool found = Deepen(tips + 1, here);
    Tip(here);
    if (found || visits_ > mostVisits_) return found;
  }
  return false;
}

bool ExactSearch::Search(int mostTips, int64_t mostVisits, int16_t* tips, int& count) {
  count = 0;
  visits_ = 0;
  mostVisits_ = mostVisits;
  if (!started_) return false;
  if (wrongCount_ == 0) return true;
  mostTips = std::min(mostTips, kMostTips);
  for (limit_ = Bound(); limit_ <= mostTips;) {
    ++round_;
    nextLimit_ = INT_MAX;
    if (Deepen(0, kNoCell)) {
      std::copy(path_.begin(), path_.begin() + found_, tips);
      count = found_;
      return true;
    }
    if (spent() || nextLimit_ == INT_MAX) return false;
    limit_ = nextLimit_;
  }
  return false;
}
