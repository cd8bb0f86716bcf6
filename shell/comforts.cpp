// The comforts as typed keys.
#include "shell/comforts.h"
#include <array>
#include <cstdio>
#include <new>
#include <string_view>

#include "draw/title.h"
#include "game/game_start.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/palette.h"
#include "platform/platform.h"
#include "rules/cursor.h"
#include "rules/win.h"
#include "shell/counters.h"
#include "shell/keeping.h"
#include "solver/hint.h"

namespace {

bool SameCell(const CellPosition& a, const CellPosition& b) { return a.column == b.column && a.row == b.row; }

bool IsUndoKey(uint8_t byte) {
  return byte == comfort_keys::kUndo || byte == comfort_keys::kUndoUpper || byte == comfort_keys::kUndoCtrl;
}
bool IsRedoKey(uint8_t byte) {
  return byte == comfort_keys::kRedo || byte == comfort_keys::kRedoUpper || byte == comfort_keys::kRedoCtrl;
}

constexpr std::string_view kRestartQuestion = "Restart this game?";

// The keys' help: a box of lines of the bitmap font in the middle of the board.
constexpr int kHelpLines = 14;
using HelpLines = std::array<std::string_view, kHelpLines>;
constexpr HelpLines kEnglishKeys = {
    "Keys in a game",
    "",
    "Arrows     move the cursor beside the gap",
    "Return     tip the stone under the cursor",
    "u, Ctrl+Z  undo the last tip",
    "r, Ctrl+Y  redo a tip undone",
    "h          hint: the cursor goes onto the",
    "           stone to tip next",
    "Home       restart from the deal (twice)",
    "Esc        give up (u in the menu takes it back)",
    "C          the corner regions, until the next key",
    "m          the sound off and on",
    "k          the stone marks off and on",
    "F1         these keys; any key hides them",
};
// Code page 437: \x81 u umlaut, \x84 a umlaut, \xE1 sharp s.
constexpr HelpLines kGermanKeys = {
    "Tasten im Spiel",
    "",
    "Pfeile     Cursor neben der L\x81""cke bewegen",
    "Return     Stein unter dem Cursor kippen",
    "u, Strg+Z  letzten Zug zur\x81""cknehmen",
    "r, Strg+Y  Zug wiederholen",
    "h          Tipp: der Cursor geht auf den",
    "           n\x84""chsten Stein",
    "Pos1       von vorn (zweimal)",
    "Esc        aufgeben (u im Men\x81 holt es zur\x81""ck)",
    "C          die Eckregionen bis zur n\x84""chsten Taste",
    "m          Ton aus und an",
    "k          Zeichen auf den Steinen aus und an",
    "F1         diese Tasten; jede Taste schlie\xE1t",
};
constexpr int kHelpMargin = 16;
constexpr int kHelpLineHeight = 18;
constexpr int kHelpGlyphHeight = 16;
// In the middle of the screen, the lines' height and the margins high.
constexpr int kHelpHeight = 2 * kHelpMargin + kHelpLines * kHelpLineHeight - (kHelpLineHeight - kHelpGlyphHeight);
constexpr int kHelpLeft = 110, kHelpRight = 529;
constexpr int kHelpTop = (kScreenHeight - kHelpHeight) / 2, kHelpBottom = kHelpTop + kHelpHeight - 1;
constexpr uint16_t kBitmapTextSize = 1;

}  // namespace

std::span<const std::string_view> KeysHelpLines(HelpLanguage language) {
  return language == HelpLanguage::German ? kGermanKeys : kEnglishKeys;
}

void TipHistory::Clear() {
  done_.clear();
  undone_.clear();
}

void TipHistory::Add(const TipMade& tip) {
  if (!done_.empty() && SameCell(tip.gap, done_.back().stone) && SameCell(tip.stone, done_.back().gap)) {
    undone_.push_back(done_.back());
    done_.pop_back();
  } else if (!undone_.empty() && SameCell(tip.gap, undone_.back().gap) && SameCell(tip.stone, undone_.back().stone)) {
    done_.push_back(undone_.back());
    undone_.pop_back();
  } else {
    done_.push_back(tip);
    undone_.clear();
  }
}

std::optional<TipMade> TipHistory::Undo() const {
  if (done_.empty()) return std::nullopt;
  return TipMade{done_.back().stone, done_.back().gap};
}

std::optional<TipMade> TipHistory::Redo() const {
  if (undone_.empty()) return std::nullopt;
  return undone_.back();
}

Comforts::Comforts(const GameState& game, HelpLanguage language, Solver* solver, AskTwice& asking)
    : game_(game), language_(language), solver_(solver), asking_(asking) {}

Comforts::~Comforts() = default;

void Comforts::BeforeKey(const GameState&, const CellPosition& gap, const CellPosition& cursor) {
  if (gameOver_) {
    // A game begins (a replayed one too): nothing to undo, nothing asked.
    gameOver_ = false;
    history_.Clear();
    typing_.clear();
    restarting_ = false;
    asking_.Forget();
  } else if (!SameCell(gap, gap_)) {
    history_.Add(TipMade{gap_, gap});
  }
  gap_ = gap;
  cursor_ = cursor;
  inPlay_ = true;
}

void Comforts::AfterKey(const GameState& game, uint8_t key) {
  inPlay_ = false;
  if (key == kKeyEscape || IsWon(game)) {
    gameOver_ = true;
    typing_.clear();
    restarting_ = false;
    asking_.Forget();
  }
}

std::optional<uint8_t> Comforts::NextKeyByte(GameKeeper* keeper, bool& again) {
  again = false;
  if (typing_.empty() && restarting_ && inPlay_) {
    if (const std::optional<TipMade> undo = history_.Undo()) {
      TypeTip(*undo, true);
    } else {
      restarting_ = false;
    }
  }
  if (!typing_.empty()) {
    const uint8_t byte = typing_.front();
    typing_.pop_front();
    return byte;
  }
  const bool onMenu = !GraphicsShown();
  const uint8_t byte = ReadKeyboard();
  if (scanCodeNext_) {
    scanCodeNext_ = false;
    if (!inPlay_) return byte;
    if (byte == comfort_keys::kKeysHelpScan) {
      ShowKeysHelp();
    } else if (byte == comfort_keys::kRestartScan) {
      Restart();
    } else {
      return byte;
    }
    again = true;
    return std::nullopt;
  }
  if (byte == kExtendedKeyPrefix) {
    scanCodeNext_ = true;
    return byte;
  }
  if (byte == comfort_keys::kSound) {
    SetSoundOn(!SoundOn());
    again = true;
    return std::nullopt;
  }
  if (byte == comfort_keys::kStoneMarks) {
    SetStoneMarks(!StoneMarksOn());
    if (!onMenu) ShowStoneMarks(game_);  // the board shown has them at once
    again = true;
    return std::nullopt;
  }
  if (!inPlay_ && !onMenu) return byte;  // the lines after a win
  if (!inPlay_) {
    // The menu: a game given up comes back.
    if (IsUndoKey(byte) && keeper && keeper->TakeBack()) {
      again = true;
      return std::nullopt;
    }
    return byte;
  }
  const std::optional<uint8_t> own = InPlay(byte);
  if (!own) again = true;
  return own;
}

// The player's byte in a game: typed keys in its place for a comfort's, else itself.
std::optional<uint8_t> Comforts::InPlay(uint8_t byte) {
  if (IsUndoKey(byte)) {
    if (const std::optional<TipMade> undo = history_.Undo()) TypeTip(*undo, true);
  } else if (IsRedoKey(byte)) {
    if (const std::optional<TipMade> redo = history_.Redo()) TypeTip(*redo, true);
  } else if (byte == comfort_keys::kHint) {
    Hint();
  } else {
    return byte;
  }
  return std::nullopt;
}

// The keys that bring the Cursor onto the stone of `tip` and, with `withReturn`, tip it.
void Comforts::TypeTip(const TipMade& tip, bool withReturn) {
  const TipKeys keys = KeysToTip(tip.gap, cursor_, tip.stone);
  const size_t count = withReturn ? keys.count : keys.count - 1u;  // the Return is the last
  for (size_t at = 0; at < count; ++at) typing_.push_back(keys.bytes[at]);
}

void Comforts::Hint() {
  if (!guide_ && !guideFailed_) {
    try {
      guide_ = solver_ ? std::make_unique<HintGuide>(*solver_) : std::make_unique<HintGuide>();
    } catch (const std::bad_alloc&) {
      guideFailed_ = true;
      std::fputs("pellarune: not enough memory for hints\n", stderr);
    }
  }
  if (!guide_) return;
  const ::Hint hint = guide_->Next(game_, gap_);
  if (hint.verdict != HintVerdict::Tip) return;
  TypeTip(TipMade{gap_, hint.stone}, false);
  if (counters_) counters_->CountHint();
}

void Comforts::Restart() {
  if (!history_.Undo()) return;  // at the deal already
  if (asking_.Answered(kRestartQuestion)) restarting_ = true;
}

// Over the board until the next key or press, then the board as it was.
void Comforts::ShowKeysHelp() {
  const ScreenImage under = GetImage(kHelpLeft, kHelpTop, kHelpRight, kHelpBottom);
  FillRectangle(kHelpLeft, kHelpTop, kHelpRight, kHelpBottom, palette::kBlack);
  SetDrawColour(palette::kWhite);
  DrawLine(kHelpLeft, kHelpTop, kHelpRight, kHelpTop);
  DrawLine(kHelpRight, kHelpTop, kHelpRight, kHelpBottom);
  DrawLine(kHelpRight, kHelpBottom, kHelpLeft, kHelpBottom);
  DrawLine(kHelpLeft, kHelpBottom, kHelpLeft, kHelpTop);
  SelectTextStyle(kBitmapFont, kHorizontal, kBitmapTextSize);
  int y = kHelpTop + kHelpMargin;
  for (std::string_view line : KeysHelpLines(language_)) {
    DrawText(static_cast<int16_t>(kHelpLeft + kHelpMargin), static_cast<int16_t>(y), line);
    y += kHelpLineHeight;
  }
  helpShown_ = true;
  if (ReadKeyboard() == kExtendedKeyPrefix) ReadKeyboard();  // an extended key's scan code with it
  helpShown_ = false;
  PutImage(under);
}
