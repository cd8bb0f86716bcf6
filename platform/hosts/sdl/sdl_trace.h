// An opt-in timing record of the SDL backend, for measuring the program from outside.
//
// With PELLARUNE_TRACE=<file> in the environment the backend writes one line per event to that
// file, as it happens:
//
//   <microseconds> <event> <values>
//
// The microseconds are those of the monotonic clock (CLOCK_MONOTONIC, std::chrono::steady_clock),
// so another process can set them against its own. The events:
//
//   keydown <scancode>, keyup <scancode>, text   a keyboard event taken from SDL's queue
//   byte <value>                 a key byte handed to the game
//   block                        the game asks for a key and none is waiting
//   frame full <text|graphics>   a whole frame presented in the window (the call returned)
//   frame rects <text|graphics> <count> <x,y,w,h>...  the frame presented where it changed:
//                                <count> rectangles of it, each its place in the 640 x 480 frame
//   shown                        the screen was shown at once, before work that draws nothing
//   wait <ms>                    the game begins a wait
//   woke <late>                  the wait ended, <late> microseconds after its time
//   speaker <rate> <buffer> <opening>  the audio device opened, at start-up or again for a tone
//                                after it slept, which took <opening> microseconds: samples a
//                                second and a buffer; its count of samples starts at 0
//   asleep                       the audio device closed after a second of silence
//   tone <hertz> <stamp|-> <rendered> [refused]  a tone command (0: off) to start at sample
//                                <stamp> ("-": it changes nothing), given when <rendered> samples
//                                were done; "refused": the device's queue was full, and the
//                                speaker fell silent instead
//   close <draw|mode|key|wait> <rendered>  the window was closed while the game drew, switched
//                                the screen mode, read a key or waited; the speaker is silent
//                                from sample <rendered> on
//
// Every line is written on the program's thread: the audio thread writes nothing (a file write
// there could hold up the sound). What the device rendered is in each tone and close line.
//
// With PELLARUNE_TRACE_BUFFERED=1 as well, the lines are gathered and written at once before the
// program sleeps (TraceBeforeSleep), and at its end: a measurement of processor time then pays
// one write for the trace a wake-up, however many lines the wake-up has, in the game and in a
// program set beside it alike. Without it each line is written as it happens.
//
// Unset, nothing is opened and every trace point costs one test of a null pointer.
#pragma once

#include <cstdio>

namespace trace_detail {
extern std::FILE* file;
extern bool buffered;
void WriteGathered();
}

// Is a trace being written?
inline bool Tracing() { return trace_detail::file != nullptr; }

// The program is about to sleep: a buffered trace writes the lines gathered.
inline void TraceBeforeSleep() {
  if (trace_detail::buffered) trace_detail::WriteGathered();
}

// Writes one line: the time, then the formatted text. Call it only while Tracing().
void TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Opens the trace file named by PELLARUNE_TRACE, if set, for its lifetime.
class TraceFile {
 public:
  TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  ~TraceFile();
};
