// The refusal beep and the victory melody, as tones and waits on the speaker.
#include "game/sound.h"

#include <cstdint>

#include "platform/platform.h"

namespace {

constexpr uint16_t kBeepHertz = 440;
constexpr uint16_t kBeepMilliseconds = 25;

struct Note {
  uint16_t hertz;
  uint16_t milliseconds;
};
constexpr Note kVictoryMelody[] = {{880, 200}, {1320, 300}, {1520, 300}, {1320, 400}, {880, 1000}};

}  // namespace

void Beep() {
  ToneOn(kBeepHertz);
  WaitMilliseconds(kBeepMilliseconds);
  ToneOff();
}

void PlayVictoryMelody() {
  for (const Note& note : kVictoryMelody) {
    ToneOn(note.hertz);
    WaitMilliseconds(note.milliseconds);
  }
  ToneOff();
}
