// Key scripts from the headless machine: a headless run of the whole program, a search that
// wins a board, and random tips.
#include "tests/sdl/game_script.h"

#include <algorithm>
#include <array>
#include <deque>
#include <random>
#include <unordered_map>

#include "rules/geometry.h"
#include "rules/win.h"
#include "platform/compose.h"
#include "platform/platform.h"
#include "shell/menu.h"
#include "tests/support/installed_platform.h"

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

HeadlessEnd RunUntilKeysRunOut(uint64_t seed, const std::vector<uint8_t>& typed) {
  HeadlessBackend machine;
  machine.seed = seed;
  InstalledPlatform installed(machine);
  for (uint8_t byte : typed) machine.TypeKey(byte);
  HeadlessEnd end;
  RunPellarune(end.game);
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
// game to tip stones on, and the keys pressed so far.
class Puzzle {
 public:
  struct Cell {
    int16_t column, row;
    uint8_t orientation;
    std::array<int, 3> next;  // across the left, right and horizontal side; kNoCell at the edge
    StoneColour need;         // the colour its CornerRegion asks for; 0 in the centre
  };

  Puzzle(const GameState& start, uint8_t size) : size_(size), game_(start) {
    const BoardGeometry& board = GeometryOf(size);
    for (int16_t row = 1; row <= board.rows; ++row) {
      for (int16_t column = 1; column <= CellsInRow(size, row); ++column) {
        index_[column][row] = static_cast<int>(cells_.size());
        cells_.push_back(Cell{column, row, OrientationOf(column, row), {}, NeedOf(column, row)});
      }
    }
    for (Cell& cell : cells_) {
      for (int side = 0; side < 3; ++side) {
        CellPosition neighbour{};
        cell.next[side] = EdgeNeighbour(size, cell.column, cell.row, kSides[side], neighbour)
                              ? index_[neighbour.column][neighbour.row]
                              : kNoCell;
      }
    }
    gap_ = index_[board.startCell.column][board.startCell.row];
  }

  const std::vector<Cell>& cells() const { return cells_; }
  int gap() const { return gap_; }
  const std::vector<Key>& presses() const { return presses_; }
  bool Won() const { return IsWon(game_, size_); }

  // The colour the stone now on cell `at` shows once it lies on `cell`: a DoubleSided stone
  // turns over at every tip, and every tip takes it to a cell of the other orientation.
  StoneColour Shows(int at, int cell) const {
    const Cell& here = cells_[at];
    if (!game_.DoubleSidedFlag || here.orientation == cells_[cell].orientation) return Front(at);
    return game_.BackBoard.at(here.column, here.row);
  }
  StoneColour Front(int at) const { return game_.FrontBoard.at(cells_[at].column, cells_[at].row); }
  bool Suits(int at, int cell) const { return at != gap_ && Shows(at, cell) == cells_[cell].need; }

  // Tips the stone on `from`, a neighbour of the Gap, into the Gap: the arrow, then Return.
  void Tip(int from) {
    const Cell& gap = cells_[gap_];
    const Cell& stone = cells_[from];
    const int side = static_cast<int>(std::find(gap.next.begin(), gap.next.end(), from) - gap.next.begin());
    constexpr Key kArrows[] = {keys::kLeft, keys::kRight};
    presses_.push_back(side < 2 ? kArrows[side] : gap.orientation == kUp ? keys::kDown : keys::kUp);
    presses_.push_back(keys::kReturn);
    TipOn(game_, gap, stone);
    gap_ = from;
  }

  // Would tipping the stone on `from` into the Gap win the game?
  bool TipWins(int from) const {
    GameState after = game_;
    TipOn(after, cells_[gap_], cells_[from]);
    return IsWon(after, size_);
  }

 private:
  // The stone moves into the Gap, turned over in a DoubleSided game; its cell is the new Gap.
  static void TipOn(GameState& game, const Cell& gap, const Cell& stone) {
    Board& front = game.FrontBoard;
    Board& back = game.BackBoard;
    if (game.DoubleSidedFlag) {
      front.at(gap.column, gap.row) = back.at(stone.column, stone.row);
      back.at(gap.column, gap.row) = front.at(stone.column, stone.row);
      back.at(stone.column, stone.row) = kGapColour;
    } else {
      front.at(gap.column, gap.row) = front.at(stone.column, stone.row);
    }
    front.at(stone.column, stone.row) = kGapColour;
  }

  // The CornerRegions: the corner sub-triangles of half the side, without the CornerStones;
  // row 1 lacks the two bottom CornerStones, so its borders lie one column further left.
  StoneColour NeedOf(int16_t column, int16_t row) const {
    const int n = GeometryOf(size_).sideTriangles;
    const int h = n / 2;
    if (row > h) return game_.TopCornerColour;
    const int leftEnd = row == 1 ? 2 * h - 2 : 2 * (h - row) + 1;
    const int rightBegin = row == 1 ? 2 * h : 2 * h + 1;
    if (column <= leftEnd) return game_.LeftCornerColour;
    if (column >= rightBegin) return game_.RightCornerColour;
    return kGapColour;
  }

  uint8_t size_;
  GameState game_;
  std::vector<Cell> cells_;
  int index_[kGridColumns + 1][kGridRows + 1] = {};
  int gap_ = 0;
  std::vector<Key> presses_;
};

// Thrown by the search the moment the board is won: the play loop ends at that tip.
struct BoardWon {};

// Fills the CornerRegions cell by cell, from the cells farthest from the centre inwards. A cell
// is filled by bringing a stone that will show its colour there while the filled cells stay put.
// A cell off every cycle of the free cells keeps its stone for good (the Gap can only go in and
// back out): a cell whose filling would strand others goes together with them, and a stranded
// centre cell must be left with a spare stone, one that no unfilled cell needs. Such a step is
// found by an exhaustive search over a window of free cells.
class Search {
 public:
  Search(const GameState& start, uint8_t size) : puzzle_(start, size), fixed_(puzzle_.cells().size(), false) {}

  std::optional<std::vector<Key>> Run() {
    if (puzzle_.Won()) return std::vector<Key>{};
    try {
      for (int target : FillingOrder()) {
        if (fixed_[target]) continue;
        const Step step = StepFor(target);
        if (!Take(step)) return std::nullopt;
        for (int cell : step.fill) fixed_[cell] = true;
      }
    } catch (const BoardWon&) {
      return puzzle_.presses();
    }
    return std::nullopt;
  }

 private:
  using Cells = std::vector<Puzzle::Cell>;
  static constexpr int kLargestWindowRadius = 12;
  static constexpr size_t kMostStates = 1'000'000;

  // One step of the filling: region cells to fill and fix, centre cells that it strands and
  // that must end with a spare stone, and centre cells stranded before, which stay as they are.
  struct Step {
    std::vector<int> fill;
    std::vector<int> spare;
    std::vector<bool> sealed;
    std::vector<bool> after;  // the fixed cells once the step is done
  };

  const Cells& cells() const { return puzzle_.cells(); }
  int CellCount() const { return static_cast<int>(cells().size()); }

  void Tip(int from) {
    puzzle_.Tip(from);
    if (puzzle_.Won()) throw BoardWon{};
  }

  std::vector<bool> FreeCells() const {
    std::vector<bool> free(cells().size());
    for (int cell = 0; cell < CellCount(); ++cell) free[cell] = !fixed_[cell];
    return free;
  }

  // Graph distances over the cells that `open` admits, from the `from` cells.
  std::vector<int> Distances(const std::vector<int>& from, const std::vector<bool>& open) const {
    std::vector<int> distance(cells().size(), -1);
    std::deque<int> queue;
    for (int cell : from) {
      distance[cell] = 0;
      queue.push_back(cell);
    }
    while (!queue.empty()) {
      const int cell = queue.front();
      queue.pop_front();
      for (int next : cells()[cell].next) {
        if (next == kNoCell || !open[next] || distance[next] >= 0) continue;
        distance[next] = distance[cell] + 1;
        queue.push_back(next);
      }
    }
    return distance;
  }

  std::vector<int> FillingOrder() const {
    std::vector<int> centre, targets;
    for (int cell = 0; cell < CellCount(); ++cell) (cells()[cell].need == kGapColour ? centre : targets).push_back(cell);
    const std::vector<int> distance = Distances(centre, std::vector<bool>(cells().size(), true));
    std::stable_sort(targets.begin(), targets.end(), [&](int a, int b) { return distance[a] > distance[b]; });
    return targets;
  }

  // The free cells that would be stranded with the cells `with` fixed: off every cycle of the
  // free cells, or cut off from the largest group of them.
  std::vector<bool> Stranded(const std::vector<bool>& with) const {
    std::vector<bool> core(cells().size()), free(cells().size());
    std::vector<int> degree(cells().size(), 0);
    std::deque<int> peel;
    for (int cell = 0; cell < CellCount(); ++cell) {
      if (with[cell]) continue;
      free[cell] = core[cell] = true;
      for (int next : cells()[cell].next) degree[cell] += next != kNoCell && !with[next];
      if (degree[cell] <= 1) peel.push_back(cell);
    }
    while (!peel.empty()) {
      const int cell = peel.front();
      peel.pop_front();
      if (!core[cell]) continue;
      core[cell] = false;
      for (int next : cells()[cell].next) {
        if (next != kNoCell && core[next] && --degree[next] <= 1) peel.push_back(next);
      }
    }
    std::vector<bool> largest(cells().size());
    std::vector<bool> seen(cells().size());
    size_t most = 0;
    for (int cell = 0; cell < CellCount(); ++cell) {
      if (!free[cell] || seen[cell]) continue;
      const std::vector<int> distance = Distances({cell}, free);
      std::vector<bool> group(cells().size());
      size_t members = 0;
      for (int other = 0; other < CellCount(); ++other) {
        if (distance[other] >= 0) group[other] = seen[other] = true, ++members;
      }
      if (members > most) most = members, largest = group;
    }
    std::vector<bool> stranded(cells().size());
    for (int cell = 0; cell < CellCount(); ++cell) stranded[cell] = free[cell] && (!core[cell] || !largest[cell]);
    return stranded;
  }

  // Does some region cell left unfilled by the cells `after` want the stone on `at`?
  bool Wanted(int at, const std::vector<bool>& after) const {
    for (int cell = 0; cell < CellCount(); ++cell) {
      if (!after[cell] && cells()[cell].need != kGapColour && puzzle_.Suits(at, cell)) return true;
    }
    return false;
  }

  Step StepFor(int target) const {
    Step step;
    std::vector<bool> with = fixed_;
    with[target] = true;
    const std::vector<bool> stranded = Stranded(with);
    step.fill = {target};
    for (int cell = 0; cell < CellCount(); ++cell) {
      if (stranded[cell] && cells()[cell].need != kGapColour) step.fill.push_back(cell);
    }
    step.after = fixed_;
    for (int cell : step.fill) step.after[cell] = true;
    // Centre cells stranded already hold a spare stone for good; those the step strands must
    // be left with one.
    step.sealed = Stranded(fixed_);
    for (int cell = 0; cell < CellCount(); ++cell) {
      if (cells()[cell].need != kGapColour) {
        step.sealed[cell] = false;
      } else if (stranded[cell] && !step.sealed[cell]) {
        step.spare.push_back(cell);
      }
    }
    return step;
  }

  bool Done(const Step& step) const {
    for (int cell : step.fill) {
      if (!puzzle_.Suits(cell, cell)) return false;
    }
    for (int cell : step.spare) {
      if (cell == puzzle_.gap() || Wanted(cell, step.after)) return false;
    }
    return true;
  }

  bool Take(const Step& step) {
    // First one stone at a time, keeping what is placed: the cells that the target would strand
    // come first, while the target still leaves a way round them.
    std::vector<bool> kept = fixed_;
    for (size_t i = 0; i < step.sealed.size(); ++i) kept[i] = kept[i] || step.sealed[i];
    for (auto cell = step.fill.rbegin(); cell != step.fill.rend(); ++cell) {
      if (puzzle_.Suits(*cell, *cell) || BringStone(*cell, *cell, kept)) kept[*cell] = true;
    }
    if (Done(step)) return true;
    Gather(step);
    // Wider windows only while the searches stay small.
    for (int radius = 2; radius <= kLargestWindowRadius; ++radius) {
      bool tooLarge = false;
      if (Arrange(step, radius, tooLarge)) return true;
      if (tooLarge) break;
    }
    return false;
  }

  // Brings a stone that suits each cell to fill near it, as far as it can: within kNear of the
  // step's cells, one for each cell, the nearest not already counted.
  void Gather(const Step& step) {
    constexpr int kNear = 2;
    const std::vector<int> distance = Distances(step.fill, FreeCells());
    std::vector<int> near;
    for (int cell = 0; cell < CellCount(); ++cell) {
      if (distance[cell] >= 0 && distance[cell] <= kNear && !step.sealed[cell]) near.push_back(cell);
    }
    std::stable_sort(near.begin(), near.end(), [&](int a, int b) { return distance[a] < distance[b]; });
    std::vector<bool> kept = fixed_;
    for (size_t i = 0; i < step.sealed.size(); ++i) kept[i] = kept[i] || step.sealed[i];
    for (int cell : step.fill) {
      const auto counted = std::find_if(near.begin(), near.end(), [&](int at) { return !kept[at] && puzzle_.Suits(at, cell); });
      if (counted != near.end()) {
        kept[*counted] = true;
        continue;
      }
      for (int room : near) {
        if (!kept[room] && BringStone(room, cell, kept)) {
          kept[room] = true;
          break;
        }
      }
    }
  }

  // Moves a stone that suits the cell `suited` onto `target`, the Gap staying off the `kept`
  // cells: a search over the places of the Gap and of that one stone. A stone suits a cell
  // wherever it lies, for a DoubleSided stone turns over as often as its orientation changes.
  bool BringStone(int target, int suited, const std::vector<bool>& kept) {
    const int count = CellCount();
    constexpr int kSource = -2;
    std::vector<int> previous(static_cast<size_t>(count) * count, -1);
    std::deque<int> queue;
    const int gap = puzzle_.gap();
    for (int at = 0; at < count; ++at) {
      if (kept[at] || !puzzle_.Suits(at, suited)) continue;
      previous[gap * count + at] = kSource;
      queue.push_back(gap * count + at);
    }
    int reached = -1;
    while (!queue.empty()) {
      const int state = queue.front();
      queue.pop_front();
      const int hole = state / count, stone = state % count;
      if (stone == target) {
        reached = state;
        break;
      }
      for (int next : cells()[hole].next) {
        if (next == kNoCell || kept[next]) continue;
        const int following = next * count + (next == stone ? hole : stone);
        if (previous[following] != -1) continue;
        previous[following] = state;
        queue.push_back(following);
      }
    }
    if (reached < 0) return false;
    std::vector<int> holes;
    for (int state = reached; previous[state] != kSource; state = previous[state]) holes.push_back(state / count);
    for (auto hole = holes.rbegin(); hole != holes.rend(); ++hole) Tip(*hole);
    return true;
  }

  // Takes the whole step at once: an exhaustive search over the places of the Gap and of a few
  // followed stones, within the free cells near the step's cells. Stones that show the same
  // colours on both orientations are alike, so their order does not count.
  bool Arrange(const Step& step, int radius, bool& tooLarge) {
    const std::vector<bool> free = FreeCells();
    std::vector<int> goal = step.fill;
    goal.insert(goal.end(), step.spare.begin(), step.spare.end());
    const std::vector<int> distance = Distances(goal, free);
    std::vector<int> window, local(cells().size(), -1);  // local numbers fit in a byte
    for (int cell = 0; cell < CellCount(); ++cell) {
      if (distance[cell] >= 0 && distance[cell] <= radius && !step.sealed[cell]) {
        local[cell] = static_cast<int>(window.size());
        window.push_back(cell);
      }
    }
    constexpr size_t kLargestWindow = 255;
    tooLarge = window.size() > kLargestWindow;
    if (tooLarge) return false;
    if (local[puzzle_.gap()] < 0) {
      const std::vector<int> toWindow = Distances(window, free);
      while (local[puzzle_.gap()] < 0) {
        for (int next : cells()[puzzle_.gap()].next) {
          if (next != kNoCell && free[next] && toWindow[next] == toWindow[puzzle_.gap()] - 1) {
            Tip(next);
            break;
          }
        }
      }
    }
    // The followed stones: for the cells to fill the nearest that suit one of them, one more
    // than needed; for the stranded centre cells as many spare stones, and one more.
    std::vector<int> suiting, spares;
    for (int cell : window) {
      if (cell == puzzle_.gap()) continue;
      if (std::any_of(step.fill.begin(), step.fill.end(), [&](int f) { return puzzle_.Suits(cell, f); })) {
        suiting.push_back(cell);
      } else if (!Wanted(cell, step.after)) {
        spares.push_back(cell);
      }
    }
    const auto nearest = [&](std::vector<int>& stones, size_t wanted) {
      std::stable_sort(stones.begin(), stones.end(), [&](int a, int b) { return distance[a] < distance[b]; });
      stones.resize(std::min(stones.size(), wanted + 1));
      return stones.size() >= wanted;
    };
    if (!nearest(suiting, step.fill.size())) return false;
    if (!step.spare.empty() && !nearest(spares, step.spare.size())) return false;
    if (step.spare.empty()) spares.clear();
    std::vector<int> followed = suiting;
    followed.insert(followed.end(), spares.begin(), spares.end());
    constexpr size_t kMostFollowed = 7;
    if (followed.size() > kMostFollowed) return false;

    struct Kind {
      StoneColour onUp, onDown;
      auto operator<=>(const Kind&) const = default;
    };
    int upCell = -1, downCell = -1;
    for (int cell = 0; cell < CellCount(); ++cell) (cells()[cell].orientation == kUp ? upCell : downCell) = cell;
    const auto kindOf = [&](int at) { return Kind{puzzle_.Shows(at, upCell), puzzle_.Shows(at, downCell)}; };
    std::stable_sort(followed.begin(), followed.end(), [&](int a, int b) { return kindOf(a) < kindOf(b); });
    std::vector<Kind> slotKind;
    std::vector<bool> slotSpare;
    for (int at : followed) {
      slotKind.push_back(kindOf(at));
      slotSpare.push_back(!Wanted(at, step.after));
    }
    const size_t slots = followed.size();

    using State = std::array<uint8_t, 8>;  // the Gap, then the followed stones, by kind
    const auto key = [](const State& state) {
      uint64_t packed = 0;
      for (uint8_t byte : state) packed = packed << 8 | byte;
      return packed;
    };
    const auto canonical = [&](State& state) {
      // Places in ascending order within each kind (an insertion sort: a few stones at most).
      for (size_t slot = 1; slot < slots; ++slot) {
        for (size_t at = slot; at > 0 && slotKind[at - 1] == slotKind[at] && state[1 + at] < state[at]; --at) {
          std::swap(state[1 + at], state[at]);
        }
      }
    };
    const auto slotOn = [&](const State& state, int cell) {
      for (size_t slot = 0; slot < slots; ++slot) {
        if (window[state[1 + slot]] == cell) return static_cast<int>(slot);
      }
      return -1;
    };
    const auto done = [&](const State& state) {
      for (int cell : step.fill) {
        const int slot = slotOn(state, cell);
        if (slot < 0) return false;
        const Kind& kind = slotKind[slot];
        if ((cells()[cell].orientation == kUp ? kind.onUp : kind.onDown) != cells()[cell].need) return false;
      }
      for (int cell : step.spare) {
        const int slot = slotOn(state, cell);
        if (slot < 0 || !slotSpare[slot]) return false;
      }
      return true;
    };

    State start{};
    start[0] = static_cast<uint8_t>(local[puzzle_.gap()]);
    for (size_t slot = 0; slot < slots; ++slot) start[1 + slot] = static_cast<uint8_t>(local[followed[slot]]);
    canonical(start);
    struct Move {
      uint64_t from;
      int hole;
    };
    std::unordered_map<uint64_t, Move> previous;
    std::deque<State> queue = {start};
    previous[key(start)] = Move{key(start), -1};
    std::optional<State> reached;
    while (!queue.empty() && previous.size() < kMostStates) {
      const State state = queue.front();
      queue.pop_front();
      if (done(state)) {
        reached = state;
        break;
      }
      for (int next : cells()[window[state[0]]].next) {
        if (next == kNoCell || local[next] < 0) continue;
        State following = state;
        following[0] = static_cast<uint8_t>(local[next]);
        for (size_t slot = 0; slot < slots; ++slot) {
          if (following[1 + slot] == local[next]) following[1 + slot] = state[0];
        }
        canonical(following);
        if (previous.try_emplace(key(following), Move{key(state), next}).second) queue.push_back(following);
      }
    }
    tooLarge = previous.size() >= kMostStates;
    if (!reached) return false;
    std::vector<int> holes;
    for (uint64_t at = key(*reached); previous.at(at).hole >= 0; at = previous.at(at).from) holes.push_back(previous.at(at).hole);
    for (auto hole = holes.rbegin(); hole != holes.rend(); ++hole) Tip(*hole);
    return Done(step);
  }

  Puzzle puzzle_;
  std::vector<bool> fixed_;
};

}  // namespace

std::optional<std::vector<Key>> WinningKeys(const GameState& start, uint8_t size) {
  return Search(start, size).Run();
}

std::vector<Key> RandomTips(const GameState& start, uint8_t size, int tips, uint32_t seed) {
  Puzzle puzzle(start, size);
  std::mt19937 random(seed);
  for (int tip = 0; tip < tips; ++tip) {
    std::vector<int> stones;
    for (int next : puzzle.cells()[puzzle.gap()].next) {
      if (next != kNoCell && !puzzle.TipWins(next)) stones.push_back(next);
    }
    puzzle.Tip(stones[std::uniform_int_distribution<size_t>(0, stones.size() - 1)(random)]);
  }
  return puzzle.presses();
}
