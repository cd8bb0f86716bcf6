// One run of the whole program as both fuzzers play it, and how they report what broke.
#pragma once

#include <cstdint>

class HeadlessBackend;

// Reports what broke after `keysRead` keys and aborts, for the fuzzer to keep the input.
[[noreturn]] void Broken(const char* what, uint64_t keysRead);

// One run of the program on `machine`, as with --original (the comforts' hint would ask the
// solver, which no input waits for), its games kept in the machine's store for the runs with
// `runSeed`, the board checked before every key read of a game; broken unless it ends with code
// 0 and no tone left on. Returns whether it ended in the middle of a game's key read (the window
// closed on a game in play).
bool RunFuzzedProgram(HeadlessBackend& machine, uint64_t runSeed);
