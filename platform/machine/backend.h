// What a backend supplies beneath the platform operations: showing the screens, keys, time, sound.
//
// The platform operations (platform.cpp) keep the Screen and the rules; a backend only shows
// the Screen, delivers key bytes, waits, sounds and reads the clock. The pieces every backend
// shares lie beside this file: frame_pacer.h (when to show a frame), speaker.h (stamping tones
// for a sound device), game_seeds.h, clock.h and kept_store.h (records kept between runs).
//
// Threads. The program has one thread, the one that runs RunPellarune, and every operation
// below is called on it and only on it. A backend may have threads of its own (the SDL audio
// callback renders samples on SDL's audio thread, a browser renders them in its audio
// worklet), but those never call into the program, and the program reaches them only through
// the speaker's device (speaker.h), never by a lock that the program's thread waits on while
// it draws.
//
// Blocking. Only NextInput and Wait block: they return when a key is there or the time is
// up, and keep the display alive meanwhile (events handled, frames shown, the cursor
// blinking). Every other operation returns promptly; ScreenChanged and ModeChanged may show a
// frame and look at the events waiting, but never wait for one. A host that cannot block its
// program's thread (a browser page) must suspend the program inside NextInput and Wait, for
// the game relies on them returning only when done; the page also suspends it once at the
// start, in its store's Claim, while the browser answers whether the record is free.
//
// Ending. A backend ends the program by throwing ProgramExit (platform.h) from an operation
// that looks at events — ScreenChanged, ModeChanged, NextInput, Wait — when the window is
// closed (code 0), after silencing its speaker; the headless machine throws it from
// NextInput when its key script is used up. platform.cpp throws it itself, with code 1, when
// a game starts without a graphics screen. It unwinds the game's stack (the game holds nothing
// that needs freeing) to RunPellarune, which turns the speaker off and returns the code; the
// program's entry returns that from main. Nothing else throws across the game.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

#include "platform/machine/clock.h"
#include "platform/machine/game_seeds.h"
#include "platform/machine/kept_store.h"
#include "platform/machine/key_queue.h"
#include "platform/machine/player_settings.h"
#include "platform/machine/screen.h"
#include "platform/platform.h"

// One line, or one pixel (a line of one point), as the program drew it.
struct DrawCall {
  int16_t x1, y1, x2, y2;
  uint8_t colour;
  bool pixel;
  bool operator==(const DrawCall&) const = default;
};

// Called by a host that may end the program without a word (a web page hidden or left), from
// outside the program's steps: what is to be kept is kept now (KeepAtOnceWith).
void KeepAtOnce();

class Backend {
 public:
  virtual ~Backend() = default;

  // The screens that the platform operations write and the backend shows.
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Is there a display the graphics screen can be shown on? Does not block; start-up only.
  virtual bool DisplayUsable() = 0;
  // Is the stroked font usable? Backends that can fail it on request override this. Does not
  // block; start-up only.
  virtual bool FontUsable();
  // Creates what the graphics screen needs; false when it cannot. Does not block; once.
  virtual bool OpenGraphicsScreen() = 0;
  // The screen changed (after every line, pixel, text, clear or cursor move), inside `area`.
  // Does not block: it is called thousands of times while a board is drawn. A backend with a
  // display shows a frame when one is due (FramePacer), looking at its events first; it may
  // throw ProgramExit then.
  virtual void ScreenChanged(const ScreenArea& area) = 0;
  // A line or pixel was drawn; backends that record drawing override this. Does not block.
  virtual void Drawn(const DrawCall&) {}
  // The display mode switched (text and graphics): shown at once, after a look at the events.
  // Does not block; may throw ProgramExit.
  virtual void ModeChanged() = 0;
  // Blocks until a key byte or a press is in the keyboard buffer (key_queue.h) and takes the
  // oldest, showing the screen meanwhile. Throws ProgramExit when the window is closed (or,
  // headless, the script is used up).
  virtual Input NextInput() = 0;
  // Is a key byte or a press there to be read? Takes in what has been typed; never blocks.
  // Throws ProgramExit when the window is closed.
  virtual bool KeyWaiting() = 0;
  // Drops the presses in the keyboard buffer, after taking in what has been typed; never blocks.
  virtual void DropPresses() = 0;
  // Shows the question beside the screen for that long (ShowQuestion); none by default.
  virtual void Ask(std::string_view /*question*/, uint16_t /*milliseconds*/) {}
  // Blocks for that many milliseconds, showing the screen and keeping keys meanwhile. Throws
  // ProgramExit when the window is closed.
  virtual void Wait(uint16_t milliseconds) = 0;
  // Shows what changed at once, and lets the display put it up before the program goes on.
  // Does not block for long; a backend without a display does nothing.
  virtual void ShowNow() {}
  // Sounds a square wave at that frequency from now on; 0 is silence. Does not block: the
  // command is stamped and handed to the sound device (Speaker).
  virtual void Tone(uint16_t hertz) = 0;
  // The seeds of the games: the time of day in hundredths of a second, or, with a fixed seed
  // given, one derived from it that differs from game to game. Does not block.
  virtual GameSeeds& Seeds() = 0;
  // Microseconds on a steady clock; the headless backend's runs on its virtual time.
  virtual uint64_t ClockMicros() { return NowMicros(); }
  // Where records are kept between runs; none by default (nothing is kept).
  virtual KeptStore* Store() { return nullptr; }
  // What the game does, for a host that shows more than the screens (TellHost); ignored by
  // default. Does not block.
  virtual void Told(GameNews /*news*/, const ScreenBox& /*board*/, const ScreenBox& /*title*/) {}
  virtual void ToldSituation(const PlaySituation& /*situation*/) {}
  // The player's settings kept between runs; none by default (nothing is kept).
  virtual SettingsKeeper* Settings() { return nullptr; }
  // Is the sound on? While it is off the platform sounds no tone. Does not block. A host whose
  // page shows the setting overrides SetSoundOn to show it too.
  bool SoundOn() const { return soundOn_; }
  virtual void SetSoundOn(bool on) { soundOn_ = on; }
  // Are the stone marks on? Does not block. A host whose page shows the setting overrides
  // SetStoneMarks to show it too.
  bool StoneMarksOn() const { return stoneMarks_; }
  virtual void SetStoneMarks(bool on) { stoneMarks_ = on; }
  // Shows the player's status line (ShowStatusLine); a host without one lets it pass. Does
  // not block.
  virtual void ShowStatus(const StatusLine& /*line*/) {}
  // Uniform integer from 0 to n - 1 (n at least 1) from the seeded generator; the headless
  // backend can script the values instead. Does not block.
  virtual uint16_t DrawRandom(uint16_t n);
  void SeedRandom(uint64_t seed) { random_.seed(seed); }

 private:
  Screen screen_;
  std::mt19937_64 random_;
  bool soundOn_ = true;
  bool stoneMarks_ = false;
};
