// What the web page (web_library.js, web_page.js) does for the backend: show frames, wait for
// keys and time with the program suspended, and the speaker's audio graph.
#pragma once

#include <cstdint>

// The ints of one rectangle in pellarune_show_frame's `rects`.
constexpr int kFrameRectInts = 4;

extern "C" {
// Puts `count` rectangles of the 640 x 480 RGBA frame on the canvas: `rects` holds four ints
// for each, x, y, width and height.
void pellarune_show_frame(const uint32_t* rgba, const int* rects, int count);
// Suspends the program until a key has been queued or `timeoutMs` has passed (never with -1).
void pellarune_wait_for_key(int timeoutMs);
// Suspends the program for `milliseconds` (to within a twentieth of a millisecond or so).
void pellarune_sleep(double milliseconds);
// Suspends the program for a moment, so that the browser shows the canvas and handles events.
void pellarune_yield();
// Suspends the program until the browser has painted the canvas (or a moment, if it paints
// nothing now, as in a hidden tab).
void pellarune_yield_until_shown();
// The audio graph's sample rate, 0 while there is none (before the first key, or muted).
double pellarune_audio_rate();
// Samples the audio graph renders at a time.
double pellarune_audio_buffer();
// Samples the audio graph has rendered so far.
double pellarune_audio_rendered();
// From sample `stamp` of the audio graph on, a square wave of `hertz` (0: silence).
void pellarune_audio_tone(double stamp, int hertz);
// Silence at once, whatever was stamped for later.
void pellarune_audio_silence();
// The program has ended: the page says so.
void pellarune_ended();
// The screen shown is the graphics screen (1) or the text screen (0).
void pellarune_mode(int graphics);
// What the game does (a GameNews); with Started, `boxes` holds the board's and the title's
// rectangle on the game screen, four ints each (left, top, right, bottom, edges included).
void pellarune_news(int news, const int* boxes);
// Where play stands (PlaySituation): nine ints, the Cursor's stone and its back, the three
// corner colours, the stones at home in the three regions, the cells of a region.
void pellarune_situation(const int* situation);
// The sound's setting kept in the page's storage (1 on, 0 off), and the program's change of it
// (the m key), for the page to show and keep.
int pellarune_sound_kept();
void pellarune_sound_changed(int on);
// Shows the question (`length` bytes of UTF-8) beside the canvas for `milliseconds`; an empty
// one takes it away.
void pellarune_ask(const char* question, int length, int milliseconds);
// The program's change of the stone marks (the k key), for the page to show and keep.
void pellarune_marks_changed(int on);

// The records kept between runs, in the page's storage under the page's address: claims
// record `name` for this page (suspending the program while the browser's lock is asked for);
// 0 when claimed, else the reason in `why` (`whyBytes` long at most).
int pellarune_store_claim(const char* name, char* why, int whyBytes);
// The claimed record's length, -1 when nothing is kept; its bytes into `bytes`.
double pellarune_store_length();
void pellarune_store_copy(char* bytes);
// Writes the record anew, or adds to its end; 0 when done, else the reason in `why`.
int pellarune_store_write(const char* bytes, int length, char* why, int whyBytes);
int pellarune_store_append(const char* bytes, int length, char* why, int whyBytes);
void pellarune_store_discard();
// Moves the record aside, keeping the newest `kept` records set aside: 0, with its new key in
// `key`, or the reason.
int pellarune_store_set_aside(int kept, char* key, int keyBytes);
// A record beside the claimed one, under `name`: read (its length, -1 when there is none; its
// bytes then into `bytes`), or written whole (0 when done, else the reason in `why`).
double pellarune_store_read_beside(const char* name);
void pellarune_store_copy_beside(char* bytes);
int pellarune_store_write_beside(const char* name, const char* bytes, int length, char* why, int whyBytes);

// The player's status line under the canvas (UTF-8): `before`, a clock of the time played that
// the page keeps going from `playedMs` (none when negative), `after`.
void pellarune_show_status(const char* before, double playedMs, const char* after);
}
