// What a backend supplies beneath the platform operations: showing the screens, keys, time, sound.
//
// The platform operations (platform.cpp) keep the Screen and the rules; a backend only shows
// the Screen, delivers key bytes, waits, sounds and reads the clock.
#pragma once

#include <cstdint>
#include <random>

#include "platform/screen.h"

// One line, or one pixel (a line of one point), as the program drew it.
struct DrawCall {
  int16_t x1, y1, x2, y2;
  uint8_t colour;
  bool pixel;
  bool operator==(const DrawCall&) const = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The screens that the platform operations write and the backend shows.
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Is there a display the graphics screen can be shown on?
  virtual bool DisplayUsable() = 0;
  // Is the stroked font usable? Backends that can fail it on request override this.
  virtual bool FontUsable();
  // Creates what the graphics screen needs; false when it cannot.
  virtual bool OpenGraphicsScreen() = 0;
  // The screen changed: a backend with a window shows it when a frame is due.
  virtual void ScreenChanged() = 0;
  // A line or pixel was drawn; backends that record drawing override this.
  virtual void Drawn(const DrawCall&) {}
  // The display mode switched (text and graphics): shown at once.
  virtual void ModeChanged() = 0;
  // Blocks until a key byte is there and returns it, showing the screen meanwhile.
  virtual uint8_t NextKeyByte() = 0;
  // Blocks for that many milliseconds, showing the screen and keeping keys meanwhile.
  virtual void Wait(uint16_t milliseconds) = 0;
  // Sounds a square wave at that frequency; 0 is silence.
  virtual void Tone(uint16_t hertz) = 0;
  // A seed for the random generator: the time of day in hundredths of a second, or, with a
  // fixed seed given, one derived from it that differs from game to game.
  virtual uint64_t ClockSeed() = 0;
  // Uniform integer from 0 to n - 1 (n at least 1) from the seeded generator; the headless
  // backend can script the values instead.
  virtual uint16_t DrawRandom(uint16_t n);
  void SeedRandom(uint64_t seed) { random_.seed(seed); }

 private:
  Screen screen_;
  std::mt19937_64 random_;
};
