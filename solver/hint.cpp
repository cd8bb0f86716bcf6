// The way a hint follows: found on the way by walking it from its start, made anew by the exact
// search or the solver, its end shortened by the exact search.
#include "solver/hint.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>

#include "rules/geometry.h"
#include "rules/win.h"
#include "solver/board_graph.h"
#include "solver/counting.h"
#include "solver/exact_search.h"
#include "solver/solver.h"

namespace {

// The longest way the exact search looks for: every position up to this many tips from won
// gets a way of the fewest tips.
constexpr int kExactTips = 40;
// Positions the exact search may visit for one hint, per board size (Mini, Maxi): about 60 and
// 120 ms, some times what a position 30 tips from won takes. A position whose shortest way it
// cannot find so gets the solver's.
constexpr int64_t kExactVisits[] = {500000, 1000000};
// When the exact search found no shorter way, it tries again once the bound has fallen this much.
constexpr int kRetryFall = 4;

}  // namespace

struct HintGuide::Work {
  explicit Work(Solver* given) : own(given ? nullptr : std::make_unique<Solver>()), solver(given ? *given : *own) {}

  std::unique_ptr<Solver> own;
  Solver& solver;
  ExactSearch exact;

  // The way: the game and position it starts from, and its tips.
  bool held = false;
  BoardSize size = BoardSize::Mini;
  bool doubleSided = false;
  std::array<StoneColour, kCornerRegions> corners{};
  std::array<int8_t, kMostCells> start{};
  int startGap = kNoCell;
  std::array<int16_t, kMostSolutionTips> way{};
  int count = 0;
  bool shortest = false;   // no way from its positions is shorter (the exact search made it)
  int retryBound = INT_MAX;  // the exact search shortens it once the bound is below this

  // The position asked about.
  std::array<int8_t, kMostCells> kind{};
  int gap = kNoCell;
  Fits fits;
  std::array<int8_t, kMostCells> walked{};
  std::array<int16_t, ExactSearch::kMostTips> shortcut{};
  bool madeNewWay = false;

  static std::array<StoneColour, kCornerRegions> CornersOf(const GameState& game) {
    return {game.LeftCornerColour, game.RightCornerColour, game.TopCornerColour};
  }

  bool SameGame(const GameState& game) const {
    return held && game.Size == size && game.DoubleSidedFlag == doubleSided && CornersOf(game) == corners;
  }

  // The last place of the position asked about on the way (0 its start, count its end); -1 when
  // it is not on it.
  int Find() {
    const int cells = GraphOf(size).cells;
    walked = start;
    int hole = startGap, found = -1;
    for (int at = 0;; ++at) {
      if (hole == gap && std::memcmp(walked.data(), kind.data(), static_cast<size_t>(cells)) == 0) found = at;
      if (at == count) return found;
      const int stone = way[at];
      walked[hole] = walked[stone];
      walked[stone] = kNoKind;
      hole = stone;
    }
  }

  // A way from the position asked about: the exact search's if it finds one quickly, else the
  // solver's.
  bool MakeWay(const GameState& game, const CellPosition& gapCell) {
    madeNewWay = true;
    held = false;
    size = game.Size;
    doubleSided = game.DoubleSidedFlag;
    corners = CornersOf(game);
    start = kind;
    startGap = gap;
    retryBound = INT_MAX;
    const int bound = exact.Start(size, fits, kind.data(), gap);
    shortest = bound >= 0 && bound <= kExactTips &&
               exact.Search(kExactTips, kExactVisits[size.Index()], way.data(), count);
    if (!shortest) {
      if (bound >= 0 && bound <= kExactTips) retryBound = bound - kRetryFall + 1;
      if (solver.Solve(game, gapCell, gapCell) != Verdict::Won) return false;
      count = static_cast<int>(solver.way().size());
      std::copy(solver.way().begin(), solver.way().end(), way.begin());
    }
    held = true;
    return true;
  }

  // What is left of the way from its place `at` (the position asked about), searched exactly
  // once the bound is small: a shorter end replaces it.
  void Shorten(int at) {
    const int left = count - at;
    if (shortest || left <= 1) return;
    const int bound = exact.Start(size, fits, kind.data(), gap, true);
    const int most = std::min(left - 1, kExactTips);
    if (bound < 0 || bound > most || bound >= retryBound) return;
    int found = 0;
    if (exact.Search(most, kExactVisits[size.Index()], shortcut.data(), found)) {
      std::copy(shortcut.begin(), shortcut.begin() + found, way.begin() + at);
      count = at + found;
      shortest = true;
    } else {
      shortest = !exact.spent() && most == left - 1;  // none shorter than what is left
      retryBound = bound - kRetryFall + 1;
    }
  }
};

HintGuide::HintGuide() : work_(std::make_unique<Work>(nullptr)) {}
HintGuide::HintGuide(Solver& solver) : work_(std::make_unique<Work>(&solver)) {}
HintGuide::~HintGuide() = default;

Hint HintGuide::Next(const GameState& game, const CellPosition& gap) {
  Work& work = *work_;
  work.madeNewWay = false;
  if (!ReadKinds(game, work.kind.data(), work.gap)) return {};
  const BoardGraph& graph = GraphOf(game.Size);
  if (graph.cell[work.gap].column != gap.column || graph.cell[work.gap].row != gap.row) return {};
  if (!CanBeWon(game)) return {HintVerdict::CannotBeWon};
  if (IsWon(game)) return {HintVerdict::Won};
  work.fits = FitsFor(game);
  int at = work.SameGame(game) ? work.Find() : -1;
  if (at < 0 || at == work.count) {
    if (!work.MakeWay(game, gap)) return {};
    at = 0;
  } else {
    work.Shorten(at);
  }
  const GraphCell& stone = graph.cell[work.way[at]];
  return {HintVerdict::Tip, CellAt(game.Size, stone.column, stone.row), work.count - at};
}

void HintGuide::Forget() { work_->held = false; }

bool HintGuide::madeNewWay() const { return work_->madeNewWay; }
