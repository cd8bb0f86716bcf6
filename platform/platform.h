// The machine as the game sees it: graphics screen, text console, keyboard, speaker, timer, random.
//
// Every contact of the game with the machine goes through these operations. They act on the
// backend installed by an InstalledMachine (the SDL2 window, the browser page or the headless
// test machine).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Backend;

// Installs `backend` for every operation below, for as long as this lives; then the machine
// installed around it, if any, is installed again. With none installed, the operations end the
// program with a message. Each install starts afresh: no graphics opened, not unseen, nothing
// claimed, nothing typed ahead, no run's input. The backend must outlive it.
class InstalledMachine {
 public:
  explicit InstalledMachine(Backend& backend);
  InstalledMachine(const InstalledMachine&) = delete;
  InstalledMachine& operator=(const InstalledMachine&) = delete;
  ~InstalledMachine();

 private:
  Backend* outer_;
};

// Thrown by the platform to end the program at once (window closed, no graphics at a game
// start, headless key script used up). Caught only by the program's entry.
struct ProgramExit {
  int code;
};

// ---- Graphics layer: one 640 x 480 screen of 16 palette colours ----------------------------

constexpr int16_t kScreenWidth = 640;
constexpr int16_t kScreenHeight = 480;
constexpr int16_t kDisplayVga = 9;     // display kind handed to OpenGraphics
constexpr int16_t kModeVgaHigh = 2;    // 640 x 480, 16 colours
constexpr uint16_t kBitmapFont = 0;    // the text screen's 8 x 16 glyphs, drawn as pixels
constexpr uint16_t kTriplexFont = 1;   // the stroked font, once registered
constexpr uint16_t kHorizontal = 0;    // text direction

// Checks that the display can be used; 0 or more on success, negative on failure.
int16_t RegisterDisplayDriver();
// Checks that the stroked font can be used (it becomes font 1); negative on failure.
int16_t RegisterTriplexFont();
// Starts the graphics layer once and shows the graphics screen, for the display kind VGA and the
// 640 x 480 16-colour mode. A failure leaves the layer unusable without a word; the next
// EnterGraphicsMode then ends the program with code 1. The two values are passed by reference,
// as the original's graphics layer took them so that it could rewrite them; this one only
// reads them.
void OpenGraphics(int16_t& driver, int16_t& mode);
// Shows the graphics screen all black; drawing colour 15, default text style.
void EnterGraphicsMode();
// Shows the 80 x 25 text screen again, blank, cursor at (1, 1).
void LeaveGraphicsMode();
// Is the graphics screen shown (rather than the text screen)?
bool GraphicsShown();
// Colour of later lines and text.
void SetDrawColour(uint16_t colour);
// Integer Bresenham line in the drawing colour, both end points included, clipped to the screen.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Sets one pixel; off-screen pixels are dropped.
void PlotPixel(int16_t x, int16_t y, uint8_t colour);
// Font, direction and size of later DrawText calls (size 2 = three fifths of the stroked font's
// design size; the bitmap font has one size).
void SelectTextStyle(uint16_t font, uint16_t direction, uint16_t size);
// Writes the text in the drawing colour, its top left corner at (x, y): strokes of the stroked
// font, or the bitmap font's glyph pixels (code page 437; the pixels between them untouched).
void DrawText(int16_t x, int16_t y, std::string_view text);

// A line of the graphics screen from (x1, y1) to (x2, y2).
struct ScreenLine {
  int16_t x1, y1, x2, y2;
};
// Draws `lines` in `colour` over the graphics screen for a while: what they cover comes back
// as soon as ReadKeyCode has the next key (a mode switch drops them). For the comforts' marks
// over the board; the game's own drawing never uses it.
void DrawOverlay(std::span<const ScreenLine> lines, uint8_t colour);

// A rectangle of the graphics screen's pixels, kept to be put back: what a picture drawn over
// the board for a while hides.
struct ScreenImage {
  int16_t left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row by row
};
// The pixels from (left, top) to (right, bottom), both included, cut to the screen.
ScreenImage GetImage(int16_t left, int16_t top, int16_t right, int16_t bottom);
// Puts the pixels back where they were taken.
void PutImage(const ScreenImage& image);

// Asks the player a question beside the screen (in the window's title, on the page beside the
// canvas) for `milliseconds`, or until the next one; an empty question takes it away. The
// answer comes as keys or presses.
void ShowQuestion(std::string_view question, uint16_t milliseconds);

// ---- Text console: 80 x 25 cells of code page 437 ----------------------------------------

constexpr uint8_t kTextColumns = 80;
constexpr uint8_t kTextRows = 25;

// Every cell blank in the current colours; cursor to (1, 1).
void ClearTextScreen();
// Background 0, then ClearTextScreen.
void BlankTextScreen();
// Moves the cursor to (column, row), both from 1; a position off the screen is ignored.
void MoveTextCursor(uint8_t column, uint8_t row);
// Text colour (0-15) of later writes.
void SetTextForeground(uint8_t colour);
// Background of later writes and clears; only the low three bits count.
void SetTextBackground(uint8_t colour);
// Writes code page 437 bytes at the cursor and moves it right; never a line break.
// Bytes past column 80 are dropped.
void WriteText(std::string_view cp437);

// ---- Keyboard --------------------------------------------------------------------------------

// Waits for a key byte: a character key gives its code, an extended key 0 and then its scan
// code on the next call. Keys typed ahead come out in order.
uint8_t ReadKeyCode();
// Reads key bytes until Return; what was typed before it is dropped.
void ReadLine();

// Drops the presses waiting in the keyboard buffer, the keys among them staying: the taps made
// while the game read nothing.
void DropPresses();

// Is a key byte waiting to be read? Never blocks; a press waiting is turned into its keys now.
bool KeyPressed();
// The next key byte from the keyboard itself (a press's keys among them), as ReadKeyCode gives
// it with no typist: for a typist, to take the keys the player presses meanwhile.
uint8_t ReadKeyboard();

// Something that types for the player (the shell's demo, or the replay of a kept game).
class Typist {
 public:
  virtual ~Typist() = default;
  // The byte ReadKeyCode gives now, or none: ReadKeyCode then reads the keyboard. It may wait
  // (WaitMilliseconds) and take the player's keys (KeyPressed, ReadKeyboard), but not call
  // ReadKeyCode.
  virtual std::optional<uint8_t> NextKeyByte() = 0;
};

// ---- Pointer: presses of a mouse button, a finger or a pen -----------------------------------

// A press on the screen the player saw: a pixel of the graphics screen, or a cell of the text
// screen; or a secondary press (the mouse's right button, the page's Give up), anywhere. The
// hosts put presses into the keyboard buffer, among the keys in the order they came.
struct PointerPress {
  bool onText = false;  // a text cell (x the column 1-80, y the row 1-25); else a pixel (0-639, 0-479)
  int16_t x = 0;
  int16_t y = 0;
  bool secondary = false;  // the place does not count
  bool operator==(const PointerPress&) const = default;
};

// The key bytes a press stands for: at most two arrows (0 and a scan code each) and Return.
struct PressBytes {
  static constexpr size_t kMost = 8;
  std::array<uint8_t, kMost> bytes{};
  uint8_t count = 0;
  void Add(uint8_t byte) {
    if (count < kMost) bytes[count++] = byte;
  }
  bool operator==(const PressBytes&) const = default;
};

// Turns presses into the keys a player would type for them (the shell's: it knows the screens
// and the board). When a press's turn to be read comes, ReadKeyCode asks the translator for its
// keys, from the state of the game at that moment, and gives them in its place. Without a
// translator a press gives nothing.
class PressTranslator {
 public:
  virtual ~PressTranslator() = default;
  virtual PressBytes KeysOf(const PointerPress& press) = 0;
};

// The run's own sources of keys beside the keyboard, on the installed machine for as long as
// this lives (the shell's session makes one for its run): ReadKeyCode asks `typist` first for
// every byte, and a press's keys come from `translator`. Either may be null: none.
class RunInput {
 public:
  RunInput(Typist* typist, PressTranslator* translator);
  RunInput(const RunInput&) = delete;
  RunInput& operator=(const RunInput&) = delete;
  ~RunInput();

 private:
  Typist* outerTypist_;
  PressTranslator* outerTranslator_;
};

// ---- Speaker, timer, random ------------------------------------------------------------------

// Sounds a square wave until ToneOff; a new call changes the pitch at once, with no gap.
// 18 Hz or less does nothing.
void ToneOn(uint16_t hertz);
// Silence.
void ToneOff();
// Returns after that many milliseconds, keeping the window alive; 0 returns at once.
void WaitMilliseconds(uint16_t milliseconds);
// Shows the screen as drawn so far at once, and lets the display put it up, before work that
// draws nothing for a while (the demo's solving): the player sees it meanwhile.
void ShowScreenNow();
// Uniform integer from 0 to n - 1 (0 when n is 0).
uint16_t RandomBelow(uint16_t n);
// Seeds RandomBelow from the time of day to the hundredth of a second (or from --seed).
void SeedRandomFromClock();
// Microseconds on a steady clock, from an arbitrary start: for pacing by deadline.
uint64_t ClockMicros();

// The game last dealt: the seed its SeedRandomFromClock took, and its number among the games of
// the run (0 for the first). With --seed, a game's seed follows from the run's seed and its number.
struct DealtGame {
  uint64_t seed = 0;
  uint64_t number = 0;
  bool operator==(const DealtGame&) const = default;
};
DealtGame LastDeal();
// The next SeedRandomFromClock deals `game` again, whatever the clock or --seed would give; the
// numbering of the games after it is left as it is.
void DealAgain(const DealtGame& game);
// The games dealt from now on are numbered on from `game`, as they would have been in its run.
void NumberDealsAfter(const DealtGame& game);

// ---- The player's settings -------------------------------------------------------------------

// Is the sound on? Off (the player's choice, kept between runs where the machine keeps its
// settings), every tone is silence.
bool SoundOn();
// Turns the sound on or off from now on; a tone sounding stops. Kept for the runs to come.
void SetSoundOn(bool on);

// Are the stone marks for colour-blind players on (a shape per colour on every stone and back)?
// Off unless chosen; kept for the runs to come like the sound.
bool StoneMarksOn();
void SetStoneMarks(bool on);

// ---- Unseen play ---------------------------------------------------------------------------

// While unseen, the machine shows nothing, sounds nothing and waits for nothing: the screens
// are written and keys read as ever, but no frame is shown, no tone sounds and every wait
// returns at once. Ending it shows the screen as it is at once. For replaying a kept game.
void PlayUnseen(bool unseen);

// ---- News for a host that shows more than the screens ----------------------------------------

// A host with more around the screens (a web page: its controls, a line read aloud, a short
// vibration) is told what the game does; the others let it pass. While play is unseen a game's
// start is still told (where its board lies), its tips and its end are not. GivenUp is also told
// at the start when a game given up in an earlier run can be taken back.
enum class GameNews : uint8_t { Started, Resumed, Tipped, Won, GivenUp };

// A rectangle of the graphics screen, its edges included.
struct ScreenBox {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  bool operator==(const ScreenBox&) const = default;
};

// Tells the host `news`; with Started, where the board and the title lie on the game screen.
void TellHost(GameNews news, const ScreenBox& board = {}, const ScreenBox& title = {});

// Where play stands before a key is read, for a host that says it in words on request. Colours
// are StoneColour codes (0 the Gap, 1 red, 2 blue, 3 yellow, 4 green); the corners in the order
// left, right, top.
struct PlaySituation {
  uint8_t cursorFront = 0;  // the stone under the Cursor (0: the Cursor is on the Gap)
  uint8_t cursorBack = 0;   // its back in a DoubleSided game, else 0
  std::array<uint8_t, 3> cornerColours{};
  std::array<uint8_t, 3> atHome{};  // the stones of its corner's colour in each CornerRegion
  uint8_t regionCells = 0;          // the cells of one CornerRegion
  bool operator==(const PlaySituation&) const = default;
};
// Tells the host where play stands (not while play is unseen).
void TellSituation(const PlaySituation& situation);
// ---- The player's status line ---------------------------------------------------------------

// A line for the player beside the screens: natively the window's title after the program's
// name, on a web page the line under the canvas. UTF-8, with a clock of the time played between
// `before` and `after` where `played` is set (its value now): the host keeps that clock going,
// second by second, until the next line. An empty line shows nothing but the program's name.
// While play is unseen the line is held, and shown when play is seen again.
struct StatusLine {
  std::string before;
  std::optional<uint64_t> played;  // microseconds
  std::string after;
  bool operator==(const StatusLine&) const = default;
};
void ShowStatusLine(const StatusLine& line);

// The time played as a clock: "0:07", "12:05", "1:02:05".
std::string PlayedClock(uint64_t playedMicros);
// What `line` reads `sinceMicros` after it was shown.
std::string StatusText(const StatusLine& line, uint64_t sinceMicros = 0);

// ---- A record kept between runs ------------------------------------------------------------
//
// The machine keeps records of bytes for the program from one run to the next, each under a
// name (natively a file in the user's state folder, on a web page the page's own storage). A
// run claims a record before it uses it; the other operations act on the claimed record and do
// nothing without one. A message for the player is left in `why` (one line, no full stop).

// Claims record `name` (letters, digits and '-') for this run: no other program running at
// the same time can claim it. False, with why, when there is no record to keep: no place for
// it, or another program has it.
bool ClaimKeptRecord(std::string_view name, std::string& why);
// What the claimed record holds, into `bytes` (none: nothing is kept). False, with why, when it
// cannot be read, or holds more than `most` bytes.
bool ReadKeptRecord(std::optional<std::string>& bytes, size_t most, std::string& why);
// Replaces the record by `bytes`, all or nothing: after a crash at any moment it holds the old
// bytes or the new.
bool WriteKeptRecord(std::string_view bytes, std::string& why);
// Adds `bytes` at its end. A crash may cut the last addition short, never an earlier one.
bool AppendKeptRecord(std::string_view bytes, std::string& why);
// Removes the record: nothing is kept.
void DiscardKeptRecord();
// Moves the record aside under a name of its own, where it stays for the player; nothing is
// kept under its name then. Returns where it went (a path or a storage key), for a message;
// with why, and empty, when it could not be moved.
std::string SetKeptRecordAside(std::string& why);

// A small record of the program's own beside the claimed one, in the same place, read and
// replaced whole (all or nothing), under `name` (letters, digits and '-'): the runs share it,
// whoever claimed. False, with why, when nothing is claimed or it cannot be read or written.
bool ReadRecordBeside(std::string_view name, std::optional<std::string>& bytes, size_t most, std::string& why);
bool WriteRecordBeside(std::string_view name, std::string_view bytes, std::string& why);

// What is kept at once when the host may end the program without a word (a web page hidden or
// left): the host says so between the program's steps. The program's own ends (the window
// closed, a signal) reach RunPellarune as ProgramExit instead.
class KeepingAtOnce {
 public:
  virtual ~KeepingAtOnce() = default;
  virtual void KeepNow() = 0;
};
// `keeping` (none: nobody) is told from now on.
void KeepAtOnceWith(KeepingAtOnce* keeping);
