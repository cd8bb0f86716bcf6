// How long the game's own work takes on the headless machine, without any display.
#include <benchmark/benchmark.h>

#include <vector>

#include "draw/title.h"
#include "game/game_start.h"
#include "rules/geometry.h"
#include "game/play_loop.h"
#include "game/tip.h"
#include "rules/win.h"
#include "platform/machine/compose.h"
#include "platform/hosts/headless/headless.h"
#include "platform/pc/key_codes.h"
#include "platform/platform.h"

namespace {

constexpr uint8_t kRefusedUp = 'H';  // Up at the Mini start cell is refused
constexpr int kKeysPerRun = 1000;

void OpenScreen() {
  int16_t driver = kDisplayVga, mode = kModeVgaHigh;
  OpenGraphics(driver, mode);
}

// A Maxi DoubleSided game start: title, both grids, corners, front and back boards (dealt
// again, now and then, when they cannot be won).
void MaxiDoubleSidedStart(benchmark::State& state) {
  HeadlessBackend machine;
  InstalledMachine installed(machine);
  OpenScreen();
  static GameState game;
  game.DoubleSidedFlag = true;
  game.Size = BoardSize::Maxi;
  for (auto _ : state) {
    DrawGameScreen(game);
    DealGame(game);
    benchmark::DoNotOptimize(machine.screen().pixels.data());
  }
}
BENCHMARK(MaxiDoubleSidedStart)->Unit(benchmark::kMillisecond);

// One DoubleSided Maxi tip and the win test that follows it, tipping one stone to and fro.
void TipWithWinTest(benchmark::State& state) {
  HeadlessBackend machine;
  InstalledMachine installed(machine);
  OpenScreen();
  static GameState game;
  game.DoubleSidedFlag = true;
  game.Size = BoardSize::Maxi;
  DealBoard(game);
  const BoardGeometry& board = GeometryOf(BoardSize::Maxi);
  CellPosition gap = board.startCell;
  CellPosition stone{};
  EdgeNeighbour(BoardSize::Maxi, gap.column, gap.row, Side::Left, stone);
  for (auto _ : state) {
    const CellPosition from = gap;
    game.CursorOrientation = OrientationOf(stone.column, stone.row);
    TipStone(game, gap, stone);
    benchmark::DoNotOptimize(IsWon(game));
    stone = from;
  }
}
BENCHMARK(TipWithWinTest)->Unit(benchmark::kMicrosecond);

// Refused moves through the whole play loop: key read, dispatch, beep, win test, Esc test.
void RefusedMoveWithBeep(benchmark::State& state) {
  HeadlessBackend machine;
  InstalledMachine installed(machine);
  OpenScreen();
  static GameState game;
  game.Size = BoardSize::Mini;
  DealBoard(game);  // refused moves leave the Cursor on its start
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kKeysPerRun; ++i) machine.TypeKey(kRefusedUp);
    machine.TypeKey(kKeyEscape);
    state.ResumeTiming();
    PlayLoop(game);
  }
  state.SetItemsProcessed(state.iterations() * kKeysPerRun);
}
BENCHMARK(RefusedMoveWithBeep)->Unit(benchmark::kMillisecond);

void Wipe(benchmark::State& state) {
  HeadlessBackend machine;
  InstalledMachine installed(machine);
  OpenScreen();
  for (auto _ : state) {
    WipeScreen();
    benchmark::DoNotOptimize(machine.screen().pixels.data());
  }
}
BENCHMARK(Wipe)->Unit(benchmark::kMicrosecond);

// The 640 x 480 screen turned into the window's pixels (the graphics screen, then text mode).
void ComposeWindowFrame(benchmark::State& state) {
  HeadlessBackend machine;
  InstalledMachine installed(machine);
  OpenScreen();
  static GameState game;
  game.Size = BoardSize::Maxi;
  DealBoard(game);
  if (state.range(0) == 0) LeaveGraphicsMode();
  std::vector<uint32_t> frame(kFramePixels);
  for (auto _ : state) {
    ComposeFrame(machine.screen(), true, PixelOrder::Argb, frame.data());
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(ComposeWindowFrame)->Arg(1)->Arg(0)->ArgNames({"graphics"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
