// The solver over the first thousand boards of each game (--seed 1 to 1000, the first game of
// each run), dealt on the headless machine as the game deals them, before any re-deal: how many
// it decides and wins, how many tips its solutions take against the lower bound of each board,
// how long it takes, and how long the demo types them.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "bench/measure_common.h"
#include "game/game_start.h"
#include "game/tip.h"
#include "rules/geometry.h"
#include "rules/win.h"
#include "platform/hosts/headless/headless.h"
#include "platform/platform.h"
#include "shell/keeping.h"
#include "shell/menu.h"
#include "solver/assignment.h"
#include "solver/board_graph.h"
#include "solver/counting.h"
#include "solver/hint.h"
#include "solver/solver.h"

namespace {

constexpr uint64_t kFirstSeed = 1, kLastSeed = 1000;

struct Game {
  const char* figure;  // the name of its figure on the command line
  const char* name;
  BoardSize size;
  bool doubleSided;
  uint8_t menuKey;         // its F key's scan code
  const char* tipsTarget;  // 60 % of the tips before the search
};
constexpr Game kGames[] = {{"mini", "Mini", BoardSize::Mini, false, 60, "mean <= 1130"},
                           {"maxi", "Maxi", BoardSize::Maxi, false, 61, "mean <= 3340"},
                           {"mini-double", "Mini DoubleSided", BoardSize::Mini, true, 62, "mean <= 740"},
                           {"maxi-double", "Maxi DoubleSided", BoardSize::Maxi, true, 63, "mean <= 2020"}};
constexpr int kDemoKeysPerSecond = 30;  // the demo's default speed
constexpr int kConfirmingReturns = 2;

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double value : values) sum += value;
  return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

double Largest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// "mean / largest" of some values, with `decimals` decimals.
std::string MeanAndLargest(const std::vector<double>& values, int decimals) {
  return Fixed(Mean(values), decimals) + " / " + Fixed(Largest(values), decimals);
}

// The board of the first game of a run with --seed `seed`, as it stands when play begins.
void Deal(GameState& game, const Game& kind, uint64_t seed) {
  HeadlessBackend machine;
  machine.seed = seed;
  InstalledMachine installedMachine(machine);
  int16_t driver = kDisplayVga, mode = kModeVgaHigh;
  OpenGraphics(driver, mode);
  game.DoubleSidedFlag = kind.doubleSided;
  game.Size = kind.size;
  DealBoard(game);
}

// The time a kept game takes to resume, from the program's start to the first key it asks of the
// keyboard: the record read and checked, the board dealt and the keys replayed, unseen, and the
// record written anew. The game is the first of a run with --seed `seed`, started with `menuKey`,
// and holds `keys`. The median of some runs, in milliseconds.
double ResumeMilliseconds(uint64_t seed, uint8_t menuKey, std::span<const uint8_t> keys) {
  constexpr int kRuns = 10;
  std::map<std::string, std::string> records;
  {
    HeadlessBackend machine;
    machine.seed = seed;
    InstalledMachine installed(machine);
    machine.TypeExtended(menuKey);
    for (uint8_t key : keys) machine.TypeKey(key);
    GameState played;
    Session session(played);
    session.KeepGames(seed, false);
    RunPellarune(session);
    records = machine.keptStore.records;
  }
  std::vector<double> milliseconds;
  for (int run = 0; run < kRuns; ++run) {
    HeadlessBackend machine;
    machine.seed = seed;
    machine.keptStore.records = records;
    InstalledMachine installed(machine);
    std::chrono::steady_clock::time_point resumed;
    machine.beforeKeyRead = [&resumed](uint64_t) { resumed = std::chrono::steady_clock::now(); };
    const auto begin = std::chrono::steady_clock::now();
    GameState played;
    Session session(played);
    session.KeepGames(seed, false);
    RunPellarune(session);
    if (machine.keptStore.records != records || played.FrontBoard.at(1, 1) == StoneColour::Gap) {
      Fail("resume: the kept game was not resumed");
      return NAN;
    }
    milliseconds.push_back(std::chrono::duration<double, std::milli>(resumed - begin).count());
  }
  return Quantile(milliseconds, 0.5);
}

void MeasureGame(const Game& kind, const std::string& command) {
  static Solver solver;
  static GameState game;
  int decided = 0, won = 0, refused = 0, boards = 0, stripped = 0;
  std::vector<double> tips, bounds, ratios, demoSeconds, milliseconds;
  // The longest solution: its seed and keys.
  uint64_t longestSeed = 0;
  std::vector<uint8_t> longest;
  for (uint64_t seed = kFirstSeed; seed <= kLastSeed; ++seed, ++boards) {
    Deal(game, kind, seed);
    const auto begin = std::chrono::steady_clock::now();
    const Verdict verdict = solver.SolveStart(game);
    const auto end = std::chrono::steady_clock::now();
    milliseconds.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
    decided += verdict != Verdict::Failed;
    refused += verdict == Verdict::CannotBeWon;
    if (verdict == Verdict::Failed) std::fprintf(stderr, "%s: not decided with --seed %llu\n", kind.name, static_cast<unsigned long long>(seed));
    if (verdict == Verdict::Won) {
      ++won;
      stripped += !solver.searched();
      const int bound = LowerBoundOfTips(game);
      tips.push_back(solver.tips());
      bounds.push_back(bound);
      ratios.push_back(static_cast<double>(solver.tips()) / bound);
      demoSeconds.push_back(static_cast<double>(solver.keys().size() + kConfirmingReturns) / kDemoKeysPerSecond);
      if (solver.keys().size() > longest.size()) longest.assign(solver.keys().begin(), solver.keys().end()), longestSeed = seed;
    }
  }
  const std::string boardsText = std::to_string(boards) + " " + kind.name + " boards (seeds 1-1000)";
  PrintRow({"solver: decided / won of " + boardsText,
            Fixed(100.0 * decided / boards, 1) + " % / " + Fixed(100.0 * won / boards, 1) + " %",
            kind.doubleSided ? "100 % decided" : "100 % / 100 %", command});
  if (kind.doubleSided) {
    PrintRow({"re-deal: " + std::string(kind.name) + " boards dealt again (cannot be won as first dealt)",
              Fixed(100.0 * refused / boards, 1) + " % (" + std::to_string(refused) + " of " +
                  std::to_string(boards) + ")",
              "", command});
  }
  const std::string name = kind.name;
  PrintRow({"solver: tips of a won " + name + " board, mean / largest", MeanAndLargest(tips, 0), kind.tipsTarget, command});
  PrintRow({"solver: won " + name + " boards whose keys the strip method found or finished (the search gave up, or ran briefly on a double-sided board)",
            std::to_string(stripped) + " of " + std::to_string(won), kind.doubleSided ? "" : "none", command});
  PrintRow({"solver: lower bound of the tips of a won " + name + " board, mean / largest", MeanAndLargest(bounds, 0), "",
            command});
  PrintRow({"solver: tips / lower bound, " + name + ", mean / largest", MeanAndLargest(ratios, 2), "mean <= 2.1", command});
  PrintRow({"solver: time for a " + name + " board, mean / median / largest",
            Fixed(Mean(milliseconds), 1) + " / " + Fixed(Quantile(milliseconds, 0.5), 1) + " / " +
                Fixed(Largest(milliseconds), 1) + " ms",
            kind.size == BoardSize::Maxi ? "median < 500 ms, all < 1 s" : "all < 1 s", command});
  PrintRow({"demo: a won " + name + " game typed at 30 keys a second, mean / largest",
            Fixed(Mean(demoSeconds) / 60, 1) + " / " + Fixed(Largest(demoSeconds) / 60, 1) + " min", "", command});
  if (longest.empty()) {
    Fail("no " + name + " board won");
    return;
  }
  // Kept one key before its end, the longest game is resumed.
  longest.pop_back();
  PrintRow({"resume: a kept " + std::string(kind.name) + " game, the longest the solver plays (--seed " +
                std::to_string(longestSeed) + ", " + std::to_string(longest.size()) +
                " keys), program start to its first key read, headless (median of 10)",
            Fixed(ResumeMilliseconds(longestSeed, kind.menuKey, longest), 1) + " ms", "< 200 ms", command});
}

// The share of DoubleSided boards dealt again, by the counting alone, over more boards.
void MeasureRedeals(const std::string& command) {
  constexpr uint64_t kBoards = 10000;
  static GameState game;
  for (const Game& kind : kGames) {
    if (!kind.doubleSided) continue;
    uint64_t again = 0;
    for (uint64_t seed = 1; seed <= kBoards; ++seed) {
      Deal(game, kind, seed);
      again += !CanBeWon(game);
    }
    PrintRow({"re-deal: " + std::string(kind.name) + " boards that cannot be won as first dealt, seeds 1-10000",
              Fixed(100.0 * static_cast<double>(again) / kBoards, 2) + " % (" + std::to_string(again) + ")", "",
              command});
  }
}

// A cell of the solver's graph of the board, and the number of a cell.
const GraphCell& GraphCellOf(BoardSize size, int cell) { return GraphOf(size).cell[static_cast<size_t>(cell)]; }
int CellNumber(BoardSize size, int16_t column, int16_t row) {
  return GraphOf(size).index[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

CellPosition CellOf(BoardSize size, int cell) {
  const GraphCell& here = GraphCellOf(size, cell);
  return CellAt(size, here.column, here.row);
}

// A headless machine to tip stones on as in play, installed for as long as this lives.
struct TippingMachine {
  HeadlessBackend machine;
  InstalledMachine installed{machine};
  TippingMachine() {
    int16_t driver = kDisplayVga, mode = kModeVgaHigh;
    OpenGraphics(driver, mode);
  }
};

// The stone on `cell`, next to the Gap on `gap`, tips into it as in play (on a TippingMachine);
// `gap` is then that cell.
void Tip(GameState& game, int& gap, int cell) {
  CellPosition hole = CellOf(game.Size, gap);
  const CellPosition stone = CellOf(game.Size, cell);
  game.CursorOrientation = OrientationOf(stone.column, stone.row);
  TipStone(game, hole, stone);
  gap = cell;
}

// `count` random tips, never straight back.
void TipAtRandom(GameState& game, int& gap, int count, std::mt19937& random) {
  int previous = kNoCell;
  for (int tip = 0; tip < count; ++tip) {
    int choices[3], found = 0;
    for (int next : GraphCellOf(game.Size, gap).next) {
      if (next != kNoCell && next != previous) choices[found++] = next;
    }
    previous = gap;
    Tip(game, gap, choices[random() % static_cast<unsigned>(found)]);
  }
}

// The first `count` tips of the solver's way.
void TipTheSolversWay(GameState& game, int& gap, const Solver& solver, int count) {
  for (int16_t cell : solver.way().first(static_cast<size_t>(count))) Tip(game, gap, cell);
}

double MillisecondsSince(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// The hints from a position to the win: whether they won it, each keeping its way and each way
// shorter than the last; the time of each after the first into `later`.
bool FollowHints(HintGuide& guide, GameState& game, int gap, Hint hint, std::vector<double>& later) {
  while (hint.verdict == HintVerdict::Tip) {
    Tip(game, gap, CellNumber(game.Size, hint.stone.column, hint.stone.row));
    const auto begin = std::chrono::steady_clock::now();
    const Hint next = guide.Next(game, CellOf(game.Size, gap));
    later.push_back(MillisecondsSince(begin));
    if (guide.madeNewWay() || (next.verdict == HintVerdict::Tip && next.tipsToWin >= hint.tipsToWin)) return false;
    hint = next;
  }
  return hint.verdict == HintVerdict::Won && IsWon(game);
}

std::string MeanMedianLargest(const std::vector<double>& values, int decimals) {
  return Fixed(Mean(values), decimals) + " / " + Fixed(Quantile(values, 0.5), decimals) + " / " + Fixed(Largest(values), decimals);
}

// The hint of each game: its first hint early in a game and in mid-game, the hints after it to
// the win, and the ways of positions a few tips from won.
void MeasureHints(const std::string& command) {
  constexpr uint64_t kPositions = 30;  // of each game, early and mid-game
  constexpr int kEarlyTips = 150;      // random tips after the deal
  constexpr int kDetourTips = 20;      // random tips halfway along the solver's way
  constexpr uint64_t kWonBoards = 10;
  constexpr int kPositionsPerWonBoard = 10;
  constexpr int kMostTipsFromWon = 30;
  static Solver solver;
  static HintGuide guide;
  static GameState game;
  for (const Game& kind : kGames) {
    const std::string name = kind.name;
    const std::string target = kind.size == BoardSize::Maxi ? "median < 500 ms" : "median < 150 ms";
    std::vector<double> early, middle, later, overTips, solverAlone, solverOverTips;
    int followed = 0, won = 0, longer = 0;
    for (uint64_t seed = kFirstSeed; seed < kFirstSeed + kPositions; ++seed) {
      std::mt19937 random(static_cast<uint32_t>(seed));
      for (bool midGame : {false, true}) {
        Deal(game, kind, seed);
        int gap = CellNumber(kind.size, game.CursorColumn, game.CursorRow);
        const TippingMachine tipping;
        if (midGame) {
          if (solver.SolveStart(game) != Verdict::Won) break;  // a double-sided deal dealt again
          TipTheSolversWay(game, gap, solver, solver.tips() / 2);
        }
        TipAtRandom(game, gap, midGame ? kDetourTips : kEarlyTips, random);
        guide.Forget();
        const auto begin = std::chrono::steady_clock::now();
        const Hint hint = guide.Next(game, CellOf(kind.size, gap));
        (midGame ? middle : early).push_back(MillisecondsSince(begin));
        if (!midGame) {
          const auto solved = std::chrono::steady_clock::now();
          solver.Solve(game, CellOf(kind.size, gap), CellOf(kind.size, gap));
          solverAlone.push_back(MillisecondsSince(solved));
          continue;
        }
        ++followed;
        won += FollowHints(guide, game, gap, hint, later);
      }
    }
    for (uint64_t seed = kFirstSeed; seed < kFirstSeed + kWonBoards; ++seed) {
      Deal(game, kind, seed);
      if (solver.SolveStart(game) != Verdict::Won) continue;
      int wonGap = CellNumber(kind.size, game.CursorColumn, game.CursorRow);
      const TippingMachine tipping;
      TipTheSolversWay(game, wonGap, solver, solver.tips());
      const GameState wonGame = game;
      std::mt19937 random(static_cast<uint32_t>(seed));
      for (int position = 0; position < kPositionsPerWonBoard; ++position) {
        const int tipsBack = 1 + static_cast<int>(random() % kMostTipsFromWon);
        game = wonGame;
        int gap = wonGap;
        TipAtRandom(game, gap, tipsBack, random);
        guide.Forget();
        const Hint hint = guide.Next(game, CellOf(kind.size, gap));
        const int tips = hint.verdict == HintVerdict::Tip ? hint.tipsToWin : 0;
        overTips.push_back(static_cast<double>(tips) / tipsBack);
        longer += tips > tipsBack;
        solver.Solve(game, CellOf(kind.size, gap), CellOf(kind.size, gap));
        solverOverTips.push_back(static_cast<double>(solver.tips()) / tipsBack);
      }
    }
    PrintRow({"hint: the first hint of a " + name + " position early in a game (a dealt board, " +
                  std::to_string(kEarlyTips) + " random tips), mean / median / largest of " + std::to_string(kPositions),
              MeanMedianLargest(early, 1) + " ms (the solver alone " + MeanMedianLargest(solverAlone, 1) + " ms)", target, command});
    PrintRow({"hint: the first hint of a " + name + " position in mid-game (halfway along the solver's way from the deal, " +
                  std::to_string(kDetourTips) + " random tips), mean / median / largest of " + std::to_string(middle.size()),
              MeanMedianLargest(middle, 1) + " ms", target, command});
    PrintRow({"hint: the hints after it to the win, " + name + ", mean / largest", Fixed(Mean(later), 3) + " / " + Fixed(Largest(later), 1) + " ms",
              "at once", command});
    PrintRow({"hint: those mid-game " + name + " positions won by following the hints, each way shorter than the last",
              std::to_string(won) + " of " + std::to_string(followed), "all", command});
    PrintRow({"hint: tips of the way from a " + name + " position 1-30 random tips from won, over the tips back, mean / largest (ways longer than the tips back)",
              MeanAndLargest(overTips, 2) + " (" + std::to_string(longer) + " of " + std::to_string(overTips.size()) +
                  "; the solver alone " + MeanAndLargest(solverOverTips, 2) + ")",
              "largest <= 1", command});
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Figure> figures;
  for (const Game& kind : kGames) {
    figures.push_back({kind.figure, [&kind](const std::string& command) { MeasureGame(kind, command); }});
  }
  figures.push_back({"redeal", MeasureRedeals});
  figures.push_back({"hint", MeasureHints});
  return RunFigures(argc, argv, figures);
}
