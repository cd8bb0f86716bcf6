// Key scripts from the headless machine: a headless run of the whole program, the solver's keys
// that win a board, and random tips.
#include "tests/support/game_script.h"

#include <algorithm>
#include <array>
#include <random>

#include "rules/geometry.h"
#include "rules/win.h"
#include "platform/machine/compose.h"
#include "platform/platform.h"
#include "solver/solver.h"
#include "shell/menu.h"

std::vector<std::string> KeyNames(const std::vector<Key>& presses) {
  std::vector<std::string> names;
  for (const Key& key : presses) names.push_back(key.name);
  return names;
}

std::vector<uint8_t> KeyBytes(const std::vector<Key>& presses) {
  std::vector<uint8_t> bytes;
  for (const Key& key : presses) bytes.insert(bytes.end(), key.bytes, key.bytes + key.count);
  return bytes;
}

std::vector<Key> Joined(std::vector<Key> first, const std::vector<Key>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

HeadlessEnd RunUntilKeysRunOut(uint64_t seed, const std::vector<uint8_t>& typed, const Settings& settings) {
  HeadlessBackend machine;
  machine.seed = seed;
  InstalledMachine installed(machine);
  for (uint8_t byte : typed) machine.TypeKey(byte);
  HeadlessEnd end;
  Session session(end.game, settings);
  RunPellarune(session);
  for (bool cursor : {false, true}) {
    std::vector<uint32_t> frame(kFramePixels);
    ComposeFrame(machine.screen(), cursor, PixelOrder::Argb, frame.data());
    end.frames.push_back(std::move(frame));
  }
  end.tones = machine.tones();
  end.keysRead = machine.keysRead();
  return end;
}

namespace {

constexpr int kNoCell = -1;
constexpr Side kSides[] = {Side::Left, Side::Right, Side::Horizontal};

// The board as a graph of cells, with the play loop's rules for moving the Gap, a copy of the
// game to tip stones on, and the keys pressed so far: enough to tip stones at random.
class Puzzle {
 public:
  struct Cell {
    int16_t column, row;
    Orientation orientation;
    std::array<int, 3> next;  // across the left, right and horizontal side; kNoCell at the edge
  };

  explicit Puzzle(const GameState& start) : size_(start.Size), game_(start) {
    const BoardGeometry& board = GeometryOf(size_);
    for (int16_t row = 1; row <= board.rows; ++row) {
      for (int16_t column = 1; column <= CellsInRow(size_, row); ++column) {
        index_[column][row] = static_cast<int>(cells_.size());
        cells_.push_back(Cell{column, row, OrientationOf(column, row), {}});
      }
    }
    for (Cell& cell : cells_) {
      for (size_t side = 0; side < 3; ++side) {
        CellPosition neighbour{};
        cell.next[side] = EdgeNeighbour(size_, cell.column, cell.row, kSides[side], neighbour)
                              ? index_[neighbour.column][neighbour.row]
                              : kNoCell;
      }
    }
    gap_ = index_[board.startCell.column][board.startCell.row];
  }

  // The cell of an index (never kNoCell).
  const Cell& cell(int index) const { return cells_[static_cast<size_t>(index)]; }
  int gap() const { return gap_; }
  const std::vector<Key>& presses() const { return presses_; }

  // Tips the stone on `from`, a neighbour of the Gap, into the Gap: the arrow, then Return.
  void Tip(int from) {
    const Cell& gap = cell(gap_);
    const Cell& stone = cell(from);
    const int side = static_cast<int>(std::find(gap.next.begin(), gap.next.end(), from) - gap.next.begin());
    constexpr Key kArrows[] = {keys::kLeft, keys::kRight};
    presses_.push_back(side < 2 ? kArrows[side] : gap.orientation == Orientation::Up ? keys::kDown : keys::kUp);
    presses_.push_back(keys::kReturn);
    TipOn(game_, gap, stone);
    gap_ = from;
  }

  // Would tipping the stone on `from` into the Gap win the game?
  bool TipWins(int from) const {
    GameState after = game_;
    TipOn(after, cell(gap_), cell(from));
    return IsWon(after);
  }

 private:
  // The stone moves into the Gap, turned over in a DoubleSided game; its cell is the new Gap.
  static void TipOn(GameState& game, const Cell& gap, const Cell& stone) {
    Board& front = game.FrontBoard;
    Board& back = game.BackBoard;
    if (game.DoubleSidedFlag) {
      front.at(gap.column, gap.row) = back.at(stone.column, stone.row);
      back.at(gap.column, gap.row) = front.at(stone.column, stone.row);
      back.at(stone.column, stone.row) = StoneColour::Gap;
    } else {
      front.at(gap.column, gap.row) = front.at(stone.column, stone.row);
    }
    front.at(stone.column, stone.row) = StoneColour::Gap;
  }

  BoardSize size_;
  GameState game_;
  std::vector<Cell> cells_;
  int index_[kGridColumns + 1][kGridRows + 1] = {};
  int gap_ = 0;
  std::vector<Key> presses_;
};

}  // namespace

std::optional<std::vector<Key>> WinningKeys(const GameState& start) {
  static Solver solver;
  if (solver.SolveStart(start) != Verdict::Won) return std::nullopt;
  return KeysOf(solver.keys());
}

std::vector<Key> KeysOf(std::span<const uint8_t> bytes) {
  constexpr Key kArrows[] = {keys::kUp, keys::kDown, keys::kLeft, keys::kRight};
  std::vector<Key> presses;
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == keys::kReturn.bytes[0]) {
      presses.push_back(keys::kReturn);
      continue;
    }
    const uint8_t scan = bytes[++at];
    for (const Key& arrow : kArrows) {
      if (arrow.bytes[1] == scan) presses.push_back(arrow);
    }
  }
  return presses;
}

std::vector<Key> RandomTips(const GameState& start, int tips, uint32_t seed) {
  Puzzle puzzle(start);
  std::mt19937 random(seed);
  for (int tip = 0; tip < tips; ++tip) {
    std::vector<int> stones;
    for (int next : puzzle.cell(puzzle.gap()).next) {
      if (next != kNoCell && !puzzle.TipWins(next)) stones.push_back(next);
    }
    puzzle.Tip(stones[std::uniform_int_distribution<size_t>(0, stones.size() - 1)(random)]);
  }
  return puzzle.presses();
}
