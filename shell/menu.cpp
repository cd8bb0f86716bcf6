// Start-up, the main menu screen and its key loop, and the program's exit.
#include "shell/menu.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/pc/key_codes.h"
#include "platform/pc/palette.h"
#include "platform/platform.h"
#include "shell/game_run.h"
#include "shell/games.h"
#include "shell/help.h"
#include "shell/text_box.h"

namespace {

// Menu key codes: the scan codes of F1 and F8, or the characters ; and B; the games' keys are
// in their table.
constexpr uint8_t kKeyHelp = kScanF1;
constexpr uint8_t kKeyQuit = kScanF8;

// The title block: a light grey band at columns 59-79, rows 4 to 6.
constexpr uint8_t kBlockColumn = 59;
constexpr uint8_t kBlockTopRow = 4;
constexpr uint8_t kBlockNameRow = 5;
constexpr uint8_t kBlockBottomRow = 6;
constexpr int kBlockWidth = 21;

struct TitlePiece {
  uint8_t colour;
  std::string_view text;
};
constexpr TitlePiece kTitlePieces[] = {
    {palette::kRed, "    PEL"}, {palette::kGreen, "LA"}, {palette::kYellow, "RU"}, {palette::kBlue, "NE "}, {palette::kBlack, "1.0    "},
};

// The menu box: columns 59-79, rows 8 to 17, 19 characters between its bars.
constexpr uint8_t kBoxColumn = 59;
constexpr uint8_t kBoxTopRow = 8;
constexpr uint8_t kBoxFirstLineRow = 9;
constexpr uint8_t kBoxBottomRow = 17;
constexpr int kBoxInnerWidth = 19;
// Each entry's line: a blank, its word from the box's second column, its function key's name
// ("f1") from the 17th, a blank.
constexpr size_t kEntryKeyNameAt = 16;
struct MenuEntry {
  uint8_t key;
  std::string_view word;
};
// The entries' lines, rows 10 to 15 between a blank line above and below: the help, the games, quit.
constexpr uint8_t kFirstEntryRow = 10;
constexpr size_t kEntryCount = std::size(kMenuGames) + 2;
constexpr std::array<MenuEntry, kEntryCount> MenuEntries() {
  std::array<MenuEntry, kEntryCount> entries{};
  size_t next = 0;
  entries[next++] = {kKeyHelp, "info"};
  for (const MenuGame& game : kMenuGames) entries[next++] = {game.key, game.name};
  entries[next++] = {kKeyQuit, "quit"};
  return entries;
}
constexpr std::array<MenuEntry, kEntryCount> kEntries = MenuEntries();

// The name the menu writes for the function key of scan code `scan`, F1 to F9: "f1" to "f9".
std::string FunctionKeyName(uint8_t scan) { return {'f', static_cast<char>('1' + (scan - kScanF1))}; }
constexpr int kBoxWidth = kBoxInnerWidth + 2;


void StartUp() {
  SetTextBackground(palette::kBlack);
  ClearTextScreen();
  if (RegisterDisplayDriver() < 0) {
    WriteText("EGA/VGA-Fehler");
    std::fputs("pellarune: EGA/VGA-Fehler\n", stderr);
  }
  if (RegisterTriplexFont() < 0) {
    WriteText("Triplex-Fehler");
    std::fputs("pellarune: Triplex-Fehler\n", stderr);
  }
  int16_t driver = kDisplayVga;
  int16_t mode = kModeVgaHigh;
  OpenGraphics(driver, mode);
  LeaveGraphicsMode();
  ShowMenuScreen(kMenuBoxBackground, kMenuBoxForeground);
}

void RunMenuLoop(Session& session) {
  // The last key code read, 0 to 255.
  uint16_t MenuKey = 0;
  do {
    MenuKey = ReadKeyCode();
    if (MenuKey == kKeyHelp) {
      ShowHelpScreen(session.settings().helpLanguage);
    } else if (const MenuGame* chosen = MenuGameOfKey(static_cast<uint8_t>(MenuKey))) {
      RunGame(session.game(), chosen->kind, session.standIn(), &session,
              GameStartComforts{.showCursor = session.settings().ComfortsOn()});
    }
  } while (MenuKey != kKeyQuit);
}

// Leaves a blank black screen with white text and the cursor at (1, 1).
void Exit() {
  BlankTextScreen();
  SetTextBackground(palette::kBlack);
  SetTextForeground(palette::kWhite);
  ClearTextScreen();
}

}  // namespace

void ShowMenuScreen(uint8_t boxBackground, uint8_t boxForeground) {
  SetTextBackground(palette::kBlack);
  ClearTextScreen();

  SetTextBackground(palette::kLightGrey);
  MoveTextCursor(kBlockColumn, kBlockTopRow);
  WriteRepeated(' ', kBlockWidth);
  MoveTextCursor(kBlockColumn, kBlockBottomRow);
  WriteRepeated(' ', kBlockWidth);
  MoveTextCursor(kBlockColumn, kBlockNameRow);
  for (const TitlePiece& piece : kTitlePieces) {
    SetTextForeground(piece.colour);
    WriteText(piece.text);
  }

  SetTextBackground(boxBackground);
  SetTextForeground(boxForeground);
  WriteBoxTop(kBoxColumn, kBoxTopRow, kBoxInnerWidth);
  const std::string blank(kBoxInnerWidth, ' ');
  uint8_t row = kBoxFirstLineRow;
  WriteBoxLine(kBoxColumn, row++, blank);
  for (const MenuEntry& entry : kEntries) {
    std::string line = blank;
    line.replace(1, entry.word.size(), entry.word);
    const std::string keyName = FunctionKeyName(entry.key);
    line.replace(kEntryKeyNameAt, keyName.size(), keyName);
    WriteBoxLine(kBoxColumn, row++, line);
  }
  WriteBoxLine(kBoxColumn, row++, blank);
  WriteBoxBottom(kBoxColumn, kBoxBottomRow, kBoxInnerWidth);
  MoveTextCursor(kRestColumn, kRestRow);
}

std::optional<uint8_t> MenuKeyAt(int column, int row) {
  const int entry = row - kFirstEntryRow;
  if (column < kBoxColumn || column >= kBoxColumn + kBoxWidth || entry < 0 || entry >= int{kEntryCount}) {
    return std::nullopt;
  }
  return kEntries[static_cast<size_t>(entry)].key;
}

int RunPellarune(Session& session) {
  session.game().DoubleSidedFlag = false;
  const RunInput input(&session, &session.presses());
  KeepAtOnceWith(&session);
  int code = 0;
  try {
    if (GameKeeper* keeper = session.keeper()) keeper->ResumeKeptGame();
    StartUp();
    RunMenuLoop(session);
    Exit();
  } catch (const ProgramExit& exit) {
    ToneOff();
    session.KeepNow();
    code = exit.code;
  }
  KeepAtOnceWith(nullptr);
  return code;
}

int RunPellarune(GameState& game) {
  Session session(game);
  return RunPellarune(session);
}
