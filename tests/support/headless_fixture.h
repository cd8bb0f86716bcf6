// A test fixture that installs a fresh headless machine and a fresh game state.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "rules/board.h"
#include "platform/hosts/headless/headless.h"
#include "platform/platform.h"
#include "tests/support/printers.h"

class HeadlessTest : public ::testing::Test {
 protected:
  // The palette index of one pixel of the graphics screen.
  uint8_t Pixel(int x, int y) const { return machine.screen().Pixel(x, y); }
  // Count of pixels of the graphics screen that are not black.
  int LitPixels() const;
  // The characters of one text row from column `first` to `last`, both included.
  std::string TextRow(int row, int first = 1, int last = kTextColumns) const;

  HeadlessBackend machine;
  InstalledMachine installed{machine};
  GameState game;
};
