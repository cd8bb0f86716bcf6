// A fixed set of games won by the solver, made once by a build without the fuzzers'
// instrumentation (make_solved_games.cpp writes them as a source file the fuzz build compiles),
// so that no fuzz input waits for a solve.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tests/support/game_script.h"

// The first game of a run with --seed `seed`, and the presses that win it from the start of
// play, one letter each (kPressLetters).
struct SolvedGame {
  uint8_t game;     // 0 to 3: F2 to F5
  uint64_t seed;
  bool dealtAgain;  // a double-sided board that could not be won as first dealt
  std::string_view presses;
};

// The letter of each press a win is made of.
struct PressLetter {
  char letter;
  Key key;
};
inline constexpr PressLetter kPressLetters[] = {
    {'u', keys::kUp}, {'d', keys::kDown}, {'l', keys::kLeft}, {'r', keys::kRight}, {'e', keys::kReturn}};

// The set, in the order it was made.
std::span<const SolvedGame> SolvedGames();
