// The platform operations: the rules of both screens, the keyboard, speaker, timer and random,
// acting on the installed backend.
#include "platform/pc/key_codes.h"
#include "platform/pc/palette.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/machine/backend.h"
#include "platform/machine/key_queue.h"
#include "platform/machine/random.h"
#include "platform/machine/stroke_font.h"
#include "platform/machine/text_font.h"

namespace {

// The installed machine and what the platform keeps of it, fresh at each install.
struct Installed {
  Backend* backend = nullptr;
  Typist* typist = nullptr;
  PressTranslator* translator = nullptr;
  bool graphicsOpen = false;
  bool unseen = false;
  std::optional<StatusLine> heldStatus;  // shown when play is seen again
  KeptStore* claimedStore = nullptr;  // the store whose record this run claimed
  KeepingAtOnce* keepingAtOnce = nullptr;
  // Key bytes taken from the keyboard buffer before they are read: the keys of a press, or a
  // key byte that KeyPressed took to see past the presses before it.
  PressBytes ahead;
  uint8_t aheadNext = 0;
  // The pixels an overlay drew over, and what they held before.
  std::vector<std::pair<int, uint8_t>> overlaid;
};
Installed g_installed;

constexpr uint16_t kDefaultTextSize = 1;
constexpr uint16_t kLowestTone = 18;  // the speaker cannot sound this low
constexpr uint8_t kBackgroundMask = 7;
constexpr uint8_t kForegroundMask = 15;
constexpr uint8_t kPaletteMask = 15;
constexpr int kExitNoGraphics = 1;
// Shown on the text screen when a game starts without a graphics screen (code page 437).
constexpr std::string_view kNoGraphicsMessage = "Grafik-Fehler: kein 640x480-Bildschirm";

// The installed backend; with none, nothing sensible can happen: the program ends loudly.
Backend& Machine() {
  if (!g_installed.backend) {
    std::fprintf(stderr, "pellarune: a platform operation with no backend installed\n");
    std::abort();
  }
  return *g_installed.backend;
}
Screen& TheScreen() { return Machine().screen(); }

// The screen changed inside `area`, or its mode switched: shown unless play is unseen.
void Changed(const ScreenArea& area) {
  if (!g_installed.unseen) Machine().ScreenChanged(area);
}
void Switched() {
  g_installed.overlaid.clear();
  if (!g_installed.unseen) Machine().ModeChanged();
}

// Puts back what the overlay drew over.
void ClearOverlay() {
  if (g_installed.overlaid.empty()) return;
  Screen& screen = TheScreen();
  ScreenArea area{DisplayMode::Graphics};
  for (const auto& [at, colour] : g_installed.overlaid) {
    screen.pixels[static_cast<size_t>(at)] = colour;
    area.Add(ScreenArea::OfPixels(at % kScreenWidth, at / kScreenWidth, at % kScreenWidth, at / kScreenWidth));
  }
  g_installed.overlaid.clear();
  Changed(area);
}

TextCell& CellAt(Screen& screen, int column, int row) {
  return screen.Cell(column, row);
}

}  // namespace

InstalledMachine::InstalledMachine(Backend& backend) : outer_(g_installed.backend) {
  g_installed = Installed{};
  g_installed.backend = &backend;
}

InstalledMachine::~InstalledMachine() {
  g_installed = Installed{};
  g_installed.backend = outer_;
}

void CloseMachine::operator()(Backend* backend) const { delete backend; }

uint16_t Backend::DrawRandom(uint16_t n) {
  return UniformBelow(random_, n);
}

bool Backend::FontUsable() { return StrokeFontUsable(); }

// ---- Graphics ------------------------------------------------------------------------------

int16_t RegisterDisplayDriver() { return Machine().DisplayUsable() ? 0 : -1; }

int16_t RegisterTriplexFont() { return Machine().FontUsable() ? kTriplexFont : -1; }

void OpenGraphics(int16_t& driver, int16_t& mode) {
  g_installed.graphicsOpen = driver == kDisplayVga && mode == kModeVgaHigh && Machine().OpenGraphicsScreen();
  if (g_installed.graphicsOpen) EnterGraphicsMode();
}

void EnterGraphicsMode() {
  Screen& screen = TheScreen();
  if (!g_installed.graphicsOpen) {
    // No graphics screen to play on: say so on the text screen and end the program.
    MoveTextCursor(1, 1);
    WriteText(kNoGraphicsMessage);
    Switched();
    std::fprintf(stderr, "pellarune: no graphics screen\n");
    throw ProgramExit{kExitNoGraphics};
  }
  screen.pixels.fill(palette::kBlack);
  screen.drawColour = palette::kWhite;
  screen.textFont = kTriplexFont;
  screen.textSize = kDefaultTextSize;
  screen.mode = DisplayMode::Graphics;
  Switched();
}

void LeaveGraphicsMode() {
  Screen& screen = TheScreen();
  screen.mode = DisplayMode::Text;
  const TextCell blank{' ', screen.textForeground, palette::kBlack};
  screen.cells.fill(blank);
  screen.cursorColumn = 1;
  screen.cursorRow = 1;
  Switched();
}

bool GraphicsShown() { return TheScreen().mode == DisplayMode::Graphics; }

void SetDrawColour(uint16_t colour) { TheScreen().drawColour = colour & kPaletteMask; }

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Screen& screen = TheScreen();
  RasteriseLine(screen, x1, y1, x2, y2, screen.drawColour);
  Machine().Drawn(DrawCall{x1, y1, x2, y2, screen.drawColour, false});
  Changed(ScreenArea::OfPixels(x1, y1, x2, y2));
}

void DrawOverlay(std::span<const ScreenLine> lines, uint8_t colour) {
  Screen& screen = TheScreen();
  if (screen.mode != DisplayMode::Graphics) return;
  ClearOverlay();
  const auto before = screen.pixels;
  ScreenArea area{DisplayMode::Graphics};
  for (const ScreenLine& line : lines) {
    RasteriseLine(screen, line.x1, line.y1, line.x2, line.y2, colour & kPaletteMask);
    area.Add(ScreenArea::OfPixels(line.x1, line.y1, line.x2, line.y2));
  }
  for (size_t at = 0; at < before.size(); ++at) {
    if (screen.pixels[at] != before[at]) g_installed.overlaid.emplace_back(static_cast<int>(at), before[at]);
  }
  Changed(area);
}

void PlotPixel(int16_t x, int16_t y, uint8_t colour) {
  colour &= kPaletteMask;
  Machine().Drawn(DrawCall{x, y, x, y, colour, true});
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
  TheScreen().Pixel(x, y) = colour;
  Changed(ScreenArea::OfPixels(x, y, x, y));
}

// Text is written horizontally: only the font and the size count.
void SelectTextStyle(uint16_t font, uint16_t /*direction*/, uint16_t size) {
  TheScreen().textFont = font == kBitmapFont ? kBitmapFont : kTriplexFont;
  TheScreen().textSize = size;
}

namespace {

// The bitmap font's glyphs, their set pixels in the drawing colour.
void DrawGlyphs(Screen& screen, int x, int y, std::string_view text) {
  for (char character : text) {
    const uint8_t* rows = kTextFont[static_cast<uint8_t>(character)];
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        const int px = x + column, py = y + row;
        if ((rows[row] & (0x80 >> column)) == 0) continue;
        if (px < 0 || px >= kScreenWidth || py < 0 || py >= kScreenHeight) continue;
        screen.pixels[static_cast<size_t>(py * kScreenWidth + px)] = screen.drawColour;
      }
    }
    x += kGlyphWidth;
  }
}

}  // namespace

void DrawText(int16_t x, int16_t y, std::string_view text) {
  Screen& screen = TheScreen();
  if (screen.textFont == kBitmapFont) {
    DrawGlyphs(screen, x, y, text);
    const int width = static_cast<int>(text.size()) * kGlyphWidth;
    if (width > 0) Changed(ScreenArea::OfPixels(x, y, x + width - 1, y + kGlyphHeight - 1));
    return;
  }
  ScreenArea area{DisplayMode::Graphics};
  ForEachStroke(text, x, y, screen.textSize, [&](int x1, int y1, int x2, int y2) {
    RasteriseLine(screen, x1, y1, x2, y2, screen.drawColour);
    area.Add(ScreenArea::OfPixels(x1, y1, x2, y2));
  });
  Changed(area);
}

ScreenImage GetImage(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  ScreenImage image;
  image.left = std::max<int16_t>(left, 0);
  image.top = std::max<int16_t>(top, 0);
  image.width = static_cast<int16_t>(std::max(0, std::min<int>(right, kScreenWidth - 1) - image.left + 1));
  image.height = static_cast<int16_t>(std::max(0, std::min<int>(bottom, kScreenHeight - 1) - image.top + 1));
  const Screen& screen = TheScreen();
  image.pixels.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (int y = image.top; y < image.top + image.height; ++y) {
    for (int x = image.left; x < image.left + image.width; ++x) image.pixels.push_back(screen.Pixel(x, y));
  }
  return image;
}

void PutImage(const ScreenImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return;
  }
  Screen& screen = TheScreen();
  size_t next = 0;
  for (int y = image.top; y < image.top + image.height; ++y) {
    for (int x = image.left; x < image.left + image.width; ++x) {
      screen.pixels[static_cast<size_t>(y * kScreenWidth + x)] = image.pixels[next++];
    }
  }
  Changed(ScreenArea::OfPixels(image.left, image.top, image.left + image.width - 1, image.top + image.height - 1));
}

void ShowQuestion(std::string_view question, uint16_t milliseconds) {
  if (!g_installed.unseen) Machine().Ask(question, milliseconds);
}

// ---- Text console --------------------------------------------------------------------------

void ClearTextScreen() {
  Screen& screen = TheScreen();
  screen.cells.fill(TextCell{' ', screen.textForeground, screen.textBackground});
  screen.cursorColumn = 1;
  screen.cursorRow = 1;
  Changed(ScreenArea::AllCells());
}

void BlankTextScreen() {
  SetTextBackground(palette::kBlack);
  ClearTextScreen();
}

void MoveTextCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  Screen& screen = TheScreen();
  screen.cursorColumn = column;
  screen.cursorRow = row;
  Changed(ScreenArea{});
}

void SetTextForeground(uint8_t colour) { TheScreen().textForeground = colour & kForegroundMask; }

void SetTextBackground(uint8_t colour) { TheScreen().textBackground = colour & kBackgroundMask; }

void WriteText(std::string_view cp437) {
  Screen& screen = TheScreen();
  const int first = screen.cursorColumn;
  int last = first - 1;  // the last column written
  for (char character : cp437) {
    if (screen.cursorColumn > kTextColumns) break;
    CellAt(screen, screen.cursorColumn, screen.cursorRow) =
        TextCell{static_cast<uint8_t>(character), screen.textForeground, screen.textBackground};
    last = screen.cursorColumn;
    if (screen.cursorColumn < kTextColumns) {
      ++screen.cursorColumn;
    } else {
      break;  // the last column holds the cursor; nothing wraps
    }
  }
  Changed(ScreenArea::OfTextRun(screen.cursorRow, first, last));
}

// ---- Keyboard ------------------------------------------------------------------------------

namespace {

bool KeysAhead() { return g_installed.aheadNext < g_installed.ahead.count; }

// Takes the oldest input from the keyboard buffer, waiting for one: a key byte is kept ahead as
// it is, a press turned into its keys (none without a translator).
void TakeInput() {
  const Input input = Machine().NextInput();
  g_installed.ahead = {};
  g_installed.aheadNext = 0;
  if (!input.press) {
    g_installed.ahead.Add(input.byte);
  } else if (g_installed.translator) {
    g_installed.ahead = g_installed.translator->KeysOf(*input.press);
  }
}

}  // namespace

void DropPresses() { Machine().DropPresses(); }

bool KeyPressed() {
  while (!KeysAhead() && Machine().KeyWaiting()) TakeInput();
  return KeysAhead();
}

uint8_t ReadKeyboard() {
  while (!KeysAhead()) TakeInput();
  return g_installed.ahead.bytes[g_installed.aheadNext++];
}

RunInput::RunInput(Typist* typist, PressTranslator* translator)
    : outerTypist_(g_installed.typist), outerTranslator_(g_installed.translator) {
  g_installed.typist = typist;
  g_installed.translator = translator;
}

RunInput::~RunInput() {
  g_installed.typist = outerTypist_;
  g_installed.translator = outerTranslator_;
}

uint8_t ReadKeyCode() {
  std::optional<uint8_t> typed;
  if (g_installed.typist) typed = g_installed.typist->NextKeyByte();
  const uint8_t byte = typed ? *typed : ReadKeyboard();
  ClearOverlay();  // shown until this key came
  return byte;
}


void ReadLine() {
  for (;;) {
    const uint8_t byte = ReadKeyCode();
    if (byte == kExtendedKeyPrefix) {
      ReadKeyCode();  // the scan code of an extended key belongs to it, whatever its value
    } else if (byte == kKeyReturn) {
      return;
    }
  }
}

// ---- Speaker, timer, random ----------------------------------------------------------------

void ToneOn(uint16_t hertz) {
  if (hertz <= kLowestTone || g_installed.unseen || !Machine().SoundOn()) return;
  Machine().Tone(hertz);
}

bool SoundOn() { return Machine().SoundOn(); }

void SetSoundOn(bool on) {
  Backend& machine = Machine();
  if (!on && !g_installed.unseen) machine.Tone(0);
  machine.SetSoundOn(on);
  if (SettingsKeeper* settings = machine.Settings()) {
    settings->Change([on](PlayerSettings& kept) { kept.sound = on; });
  }
}

bool StoneMarksOn() { return Machine().StoneMarksOn(); }

void SetStoneMarks(bool on) {
  Backend& machine = Machine();
  machine.SetStoneMarks(on);
  if (SettingsKeeper* settings = machine.Settings()) {
    settings->Change([on](PlayerSettings& kept) { kept.stoneMarks = on; });
  }
}

void ToneOff() {
  if (!g_installed.unseen) Machine().Tone(0);
}

void WaitMilliseconds(uint16_t milliseconds) {
  if (milliseconds == 0 || g_installed.unseen) return;
  Machine().Wait(milliseconds);
}

void ShowScreenNow() {
  if (!g_installed.unseen) Machine().ShowNow();
}

uint16_t RandomBelow(uint16_t n) { return n == 0 ? 0 : Machine().DrawRandom(n); }

void SeedRandomFromClock() { Machine().SeedRandom(Machine().Seeds().Next().seed); }

uint64_t ClockMicros() { return Machine().ClockMicros(); }

DealtGame LastDeal() { return Machine().Seeds().Last(); }

void DealAgain(const DealtGame& game) { Machine().Seeds().Repeat(game); }

void NumberDealsAfter(const DealtGame& game) { Machine().Seeds().NumberAfter(game); }

// ---- Unseen play ---------------------------------------------------------------------------

void PlayUnseen(bool unseen) {
  const bool ending = g_installed.unseen && !unseen;
  g_installed.unseen = unseen;
  if (!ending) return;
  Machine().ModeChanged();  // shows the whole screen at once
  if (g_installed.heldStatus) Machine().ShowStatus(*g_installed.heldStatus);
  g_installed.heldStatus.reset();
}

// ---- The player's status line ----------------------------------------------------------------

void ShowStatusLine(const StatusLine& line) {
  if (g_installed.unseen) {
    g_installed.heldStatus = line;
  } else {
    Machine().ShowStatus(line);
  }
}

std::string PlayedClock(uint64_t playedMicros) {
  constexpr uint64_t kMicrosPerSecond = 1000000, kSecondsPerMinute = 60, kMinutesPerHour = 60;
  const uint64_t seconds = playedMicros / kMicrosPerSecond;
  const uint64_t minutes = seconds / kSecondsPerMinute, hours = minutes / kMinutesPerHour;
  char text[32];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(hours),
                  static_cast<unsigned long long>(minutes % kMinutesPerHour),
                  static_cast<unsigned long long>(seconds % kSecondsPerMinute));
  } else {
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(minutes),
                  static_cast<unsigned long long>(seconds % kSecondsPerMinute));
  }
  return text;
}

std::string StatusText(const StatusLine& line, uint64_t sinceMicros) {
  if (!line.played) return line.before + line.after;
  return line.before + PlayedClock(*line.played + sinceMicros) + line.after;
}

// ---- News for the host ------------------------------------------------------------------

void TellHost(GameNews news, const ScreenBox& board, const ScreenBox& title) {
  if (g_installed.unseen && news != GameNews::Started) return;
  Machine().Told(news, board, title);
}

void TellSituation(const PlaySituation& situation) {
  if (!g_installed.unseen) Machine().ToldSituation(situation);
}

// ---- Records kept between runs -------------------------------------------------------------

bool ClaimKeptRecord(std::string_view name, std::string& why) {
  KeptStore* store = Machine().Store();
  if (!store) {
    why = "this machine keeps nothing between runs";
    return false;
  }
  if (!store->Claim(name, why)) return false;
  g_installed.claimedStore = store;
  return true;
}

bool ReadKeptRecord(std::optional<std::string>& bytes, size_t most, std::string& why) {
  bytes.reset();
  return !g_installed.claimedStore || g_installed.claimedStore->Read(bytes, most, why);
}

bool WriteKeptRecord(std::string_view bytes, std::string& why) {
  return !g_installed.claimedStore || g_installed.claimedStore->Write(bytes, why);
}

bool AppendKeptRecord(std::string_view bytes, std::string& why) {
  return !g_installed.claimedStore || g_installed.claimedStore->Append(bytes, why);
}

void DiscardKeptRecord() {
  if (g_installed.claimedStore) g_installed.claimedStore->Discard();
}

std::string SetKeptRecordAside(std::string& why) {
  return g_installed.claimedStore ? g_installed.claimedStore->SetAside(why) : std::string();
}

bool ReadRecordBeside(std::string_view name, std::optional<std::string>& bytes, size_t most, std::string& why) {
  if (!g_installed.claimedStore) {
    why = "nothing is kept";
    return false;
  }
  return g_installed.claimedStore->ReadBeside(name, bytes, most, why);
}

void KeepAtOnceWith(KeepingAtOnce* keeping) { g_installed.keepingAtOnce = keeping; }

void KeepAtOnce() {
  if (g_installed.keepingAtOnce) g_installed.keepingAtOnce->KeepNow();
}

bool WriteRecordBeside(std::string_view name, std::string_view bytes, std::string& why) {
  if (!g_installed.claimedStore) {
    why = "nothing is kept";
    return false;
  }
  return g_installed.claimedStore->WriteBeside(name, bytes, why);
}
