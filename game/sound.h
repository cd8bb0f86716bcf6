// The two sound cues: the refusal beep and the victory melody.
#pragma once

// 440 Hz for 25 ms: the answer to every refused key during play.
void Beep();
// Five notes without a break, 2.2 seconds in all: a won game.
void PlayVictoryMelody();
