// Waiting for the real program's window to show what the headless machine shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Waits until the window on the X display shows one of `frames` (ARGB words, row by row, at
// `scale` times the frame's size); when it does not, fails with how the last capture differed
// from the first frame.
testing::AssertionResult WindowShows(const std::string& display, unsigned long window,
                                     const std::vector<std::vector<uint32_t>>& frames, int scale = 1);
