// Screen reading for the headless test fixture.
#include "tests/support/headless_fixture.h"

int HeadlessTest::LitPixels() const {
  int lit = 0;
  for (uint8_t p : machine.screen().pixels) lit += p != 0;
  return lit;
}

std::string HeadlessTest::TextRow(int row, int first, int last) const {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += static_cast<char>(machine.screen().Cell(column, row).code);
  }
  return text;
}
