// Drawing of double-lined text boxes.
#include "shell/text_box.h"

#include "platform/platform.h"

namespace {

void WriteCharacter(char character) { WriteText(std::string_view(&character, 1)); }

void WriteBorder(uint8_t column, uint8_t row, char left, int width, char right) {
  MoveTextCursor(column, row);
  WriteCharacter(left);
  WriteRepeated(cp437::kHorizontal, width);
  WriteCharacter(right);
}

}  // namespace

void WriteRepeated(char character, int count) {
  for (int i = 0; i < count; ++i) WriteCharacter(character);
}

void WriteBoxTop(uint8_t column, uint8_t row, int width) {
  WriteBorder(column, row, cp437::kTopLeft, width, cp437::kTopRight);
}

void WriteBoxBottom(uint8_t column, uint8_t row, int width) {
  WriteBorder(column, row, cp437::kBottomLeft, width, cp437::kBottomRight);
}

void WriteBoxLine(uint8_t column, uint8_t row, std::string_view line) {
  MoveTextCursor(column, row);
  WriteCharacter(cp437::kVertical);
  WriteText(line);
  WriteCharacter(cp437::kVertical);
}
