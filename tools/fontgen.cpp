// Build tool: turns an 8 x 16 PSF console font into the C++ table of the text screen's font.
//
// usage: pellarune_fontgen FONT.psf OUTPUT.cpp
//
// Each code page 437 code takes the font's glyph for its Unicode character. The line-drawing
// characters and the block elements are drawn here from a VGA's cell geometry instead: console
// fonts of 256 glyphs, the one the build uses among them, commonly stand a single line in for a
// double one, and the menu's and the help screen's double-lined boxes must show on the very
// rows and columns of a VGA's, their lines meeting from one cell to the next. Characters the
// font lacks take a similar glyph, or one derived from others, else a blank.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/cp437.h"

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 16;
using Glyph = std::array<uint8_t, kHeight>;

// ---- Reading the PSF -------------------------------------------------------------------------

struct Font {
  std::vector<Glyph> glyphs;
  std::map<char32_t, size_t> glyphOf;  // Unicode character -> glyph index
};

uint32_t Little32(const std::string& data, size_t at) {
  uint32_t value = 0;
  for (size_t byte = 4; byte-- > 0;) value = value << 8 | uint32_t{static_cast<uint8_t>(data[at + byte])};
  return value;
}
uint16_t Little16(const std::string& data, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(data[at]) | static_cast<uint8_t>(data[at + 1]) << 8);
}

bool ReadGlyphs(const std::string& data, size_t offset, size_t count, size_t bytesPerGlyph,
                Font& font, std::string& error) {
  if (offset + count * bytesPerGlyph > data.size()) {
    error = "the glyphs run past the end of the file";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    Glyph glyph{};
    for (size_t row = 0; row < glyph.size(); ++row) glyph[row] = static_cast<uint8_t>(data[offset + i * bytesPerGlyph + row]);
    font.glyphs.push_back(glyph);
  }
  return true;
}

// PSF1: 16-bit little-endian code points per glyph, 0xFFFE starts a sequence, 0xFFFF ends.
void ReadPsf1Table(const std::string& data, size_t at, Font& font) {
  size_t glyph = 0;
  bool inSequence = false;
  for (; at + 1 < data.size() && glyph < font.glyphs.size(); at += 2) {
    const uint16_t value = Little16(data, at);
    if (value == 0xFFFF) {
      ++glyph;
      inSequence = false;
    } else if (value == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      font.glyphOf.emplace(value, glyph);  // the first glyph named for a character wins
    }
  }
}

// PSF2: UTF-8 per glyph, 0xFE starts a sequence, 0xFF ends.
void ReadPsf2Table(const std::string& data, size_t at, Font& font) {
  size_t glyph = 0;
  bool inSequence = false;
  while (at < data.size() && glyph < font.glyphs.size()) {
    const uint8_t byte = static_cast<uint8_t>(data[at]);
    if (byte == 0xFF) {
      ++glyph;
      inSequence = false;
      ++at;
    } else if (byte == 0xFE) {
      inSequence = true;
      ++at;
    } else {
      const char32_t character = NextUtf8Character(data, at);
      if (!inSequence) font.glyphOf.emplace(character, glyph);
    }
  }
}

bool ReadPsf(const std::string& data, Font& font, std::string& error) {
  constexpr uint8_t kPsf1Magic[] = {0x36, 0x04};
  constexpr uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
  const auto starts = [&](const auto& magic) {
    if (data.size() < sizeof magic) return false;
    for (size_t i = 0; i < sizeof magic; ++i) {
      if (static_cast<uint8_t>(data[i]) != magic[i]) return false;
    }
    return true;
  };
  if (starts(kPsf1Magic) && data.size() >= 4) {
    constexpr uint8_t kMode512 = 0x01;
    constexpr uint8_t kModeHasTable = 0x02 | 0x04;
    const uint8_t mode = static_cast<uint8_t>(data[2]);
    const size_t height = static_cast<uint8_t>(data[3]);
    if (height != kHeight) {
      error = "the font is " + std::to_string(height) + " pixels high, not 16";
      return false;
    }
    const size_t count = (mode & kMode512) ? 512 : 256;
    if (!ReadGlyphs(data, 4, count, height, font, error)) return false;
    if (!(mode & kModeHasTable)) {
      error = "the font has no Unicode table";
      return false;
    }
    ReadPsf1Table(data, 4 + count * height, font);
    return true;
  }
  if (starts(kPsf2Magic) && data.size() >= 32) {
    constexpr uint32_t kFlagHasTable = 0x01;
    const uint32_t headerSize = Little32(data, 8);
    const uint32_t flags = Little32(data, 12);
    const uint32_t count = Little32(data, 16);
    const uint32_t bytesPerGlyph = Little32(data, 20);
    const uint32_t height = Little32(data, 24);
    const uint32_t width = Little32(data, 28);
    if (width != kWidth || height != kHeight || bytesPerGlyph != kHeight) {
      error = "the font is " + std::to_string(width) + " x " + std::to_string(height) + ", not 8 x 16";
      return false;
    }
    if (!ReadGlyphs(data, headerSize, count, bytesPerGlyph, font, error)) return false;
    if (!(flags & kFlagHasTable)) {
      error = "the font has no Unicode table";
      return false;
    }
    ReadPsf2Table(data, headerSize + size_t{count} * bytesPerGlyph, font);
    return true;
  }
  error = "not a PSF font";
  return false;
}

// ---- Line drawing and blocks -----------------------------------------------------------------

// Sets the pixels of columns [x1, x2] in rows [y1, y2].
void Fill(Glyph& glyph, int x1, int x2, int y1, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) glyph[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
  }
}

enum Line : uint8_t { kNone = 0, kSingle = 1, kDouble = 2 };

// A line-drawing character: the kind of line of its vertical and its horizontal arms (code
// page 437 never mixes kinds between the two arms of one direction), and which arms it has.
struct BoxShape {
  uint8_t code;
  Line vertical, horizontal;
  bool up, down, left, right;
};

// clang-format off
constexpr BoxShape kBoxShapes[] = {
  {0xB3, kSingle, kNone,   1, 1, 0, 0}, {0xB4, kSingle, kSingle, 1, 1, 1, 0},
  {0xB5, kSingle, kDouble, 1, 1, 1, 0}, {0xB6, kDouble, kSingle, 1, 1, 1, 0},
  {0xB7, kDouble, kSingle, 0, 1, 1, 0}, {0xB8, kSingle, kDouble, 0, 1, 1, 0},
  {0xB9, kDouble, kDouble, 1, 1, 1, 0}, {0xBA, kDouble, kNone,   1, 1, 0, 0},
  {0xBB, kDouble, kDouble, 0, 1, 1, 0}, {0xBC, kDouble, kDouble, 1, 0, 1, 0},
  {0xBD, kDouble, kSingle, 1, 0, 1, 0}, {0xBE, kSingle, kDouble, 1, 0, 1, 0},
  {0xBF, kSingle, kSingle, 0, 1, 1, 0}, {0xC0, kSingle, kSingle, 1, 0, 0, 1},
  {0xC1, kSingle, kSingle, 1, 0, 1, 1}, {0xC2, kSingle, kSingle, 0, 1, 1, 1},
  {0xC3, kSingle, kSingle, 1, 1, 0, 1}, {0xC4, kNone,   kSingle, 0, 0, 1, 1},
  {0xC5, kSingle, kSingle, 1, 1, 1, 1}, {0xC6, kSingle, kDouble, 1, 1, 0, 1},
  {0xC7, kDouble, kSingle, 1, 1, 0, 1}, {0xC8, kDouble, kDouble, 1, 0, 0, 1},
  {0xC9, kDouble, kDouble, 0, 1, 0, 1}, {0xCA, kDouble, kDouble, 1, 0, 1, 1},
  {0xCB, kDouble, kDouble, 0, 1, 1, 1}, {0xCC, kDouble, kDouble, 1, 1, 0, 1},
  {0xCD, kNone,   kDouble, 0, 0, 1, 1}, {0xCE, kDouble, kDouble, 1, 1, 1, 1},
  {0xCF, kSingle, kDouble, 1, 0, 1, 1}, {0xD0, kDouble, kSingle, 1, 0, 1, 1},
  {0xD1, kSingle, kDouble, 0, 1, 1, 1}, {0xD2, kDouble, kSingle, 0, 1, 1, 1},
  {0xD3, kDouble, kSingle, 1, 0, 0, 1}, {0xD4, kSingle, kDouble, 1, 0, 0, 1},
  {0xD5, kSingle, kDouble, 0, 1, 0, 1}, {0xD6, kDouble, kSingle, 0, 1, 0, 1},
  {0xD7, kDouble, kSingle, 1, 1, 1, 1}, {0xD8, kSingle, kDouble, 1, 1, 1, 1},
  {0xD9, kSingle, kSingle, 1, 0, 1, 0}, {0xDA, kSingle, kSingle, 0, 1, 0, 1},
};
// clang-format on

// Where the lines run, in VGA geometry: a single vertical line is columns 3-4, a double one
// columns 2-3 and 5-6; a single horizontal line is row 7, a double one rows 5 and 7.
constexpr int kLastPixel = 7;
constexpr int kLastRow = kHeight - 1;
constexpr int kSingleLeft = 3, kSingleRight = 4, kSingleRow = 7;
constexpr int kOuterLeft = 2, kInnerLeft = 3, kInnerRight = 5, kOuterRight = 6;
constexpr int kTopRow = 5, kBottomRow = 7;

Glyph DrawBox(const BoxShape& s) {
  Glyph g{};
  const bool across = s.left && s.right;   // the horizontal line runs through
  const bool upright = s.up && s.down;     // the vertical line runs through
  if (s.vertical != kDouble && s.horizontal != kDouble) {
    // Single lines: each arm reaches the far side of the line it meets.
    if (s.up) Fill(g, kSingleLeft, kSingleRight, 0, kSingleRow);
    if (s.down) Fill(g, kSingleLeft, kSingleRight, kSingleRow, kLastRow);
    if (s.left) Fill(g, 0, s.vertical ? kSingleRight : kLastPixel, kSingleRow, kSingleRow);
    if (s.right) Fill(g, s.vertical ? kSingleLeft : 0, kLastPixel, kSingleRow, kSingleRow);
  } else if (s.vertical == kSingle) {
    // A single vertical line at a double horizontal one: it stops at the near line of a
    // double line that runs through, else it meets both.
    for (int row : {kTopRow, kBottomRow}) {
      if (s.left) Fill(g, 0, kSingleRight, row, row);
      if (s.right) Fill(g, kSingleLeft, kLastPixel, row, row);
    }
    if (s.up) Fill(g, kSingleLeft, kSingleRight, 0, across && !s.down ? kTopRow : kBottomRow);
    if (s.down) Fill(g, kSingleLeft, kSingleRight, across && !s.up ? kBottomRow : kTopRow, kLastRow);
  } else if (s.horizontal == kSingle) {
    // The same turned by a quarter: a single horizontal line at a double vertical one.
    for (auto [x1, x2] : {std::pair{kOuterLeft, kInnerLeft}, std::pair{kInnerRight, kOuterRight}}) {
      if (s.up) Fill(g, x1, x2, 0, kSingleRow);
      if (s.down) Fill(g, x1, x2, kSingleRow, kLastRow);
    }
    if (s.left) Fill(g, 0, upright && !s.right ? kInnerLeft : kOuterRight, kSingleRow, kSingleRow);
    if (s.right) Fill(g, upright && !s.left ? kInnerRight : kOuterLeft, kLastPixel, kSingleRow, kSingleRow);
  } else {
    // Double lines, or a double line alone. Each of the two lines of an arm turns into the
    // arm beside it on its own side where there is one (an inner corner), else it goes on to
    // the far line of the crossing arms (the outer corner) or straight through.
    const bool vertical = s.vertical == kDouble;
    const bool horizontal = s.horizontal == kDouble;
    if (vertical) {
      for (bool leftSide : {true, false}) {
        const int x1 = leftSide ? kOuterLeft : kInnerRight;
        const int x2 = leftSide ? kInnerLeft : kOuterRight;
        const bool turns = horizontal && (leftSide ? s.left : s.right);
        if (s.up) Fill(g, x1, x2, 0, turns ? kTopRow : (horizontal ? kBottomRow : kLastRow));
        if (s.down) Fill(g, x1, x2, turns ? kBottomRow : (horizontal ? kTopRow : 0), kLastRow);
      }
    }
    if (horizontal) {
      for (bool topSide : {true, false}) {
        const int row = topSide ? kTopRow : kBottomRow;
        const bool turns = vertical && (topSide ? s.up : s.down);
        if (s.left) Fill(g, 0, turns ? kInnerLeft : (vertical ? kOuterRight : kLastPixel), row, row);
        if (s.right) Fill(g, turns ? kInnerRight : (vertical ? kOuterLeft : 0), kLastPixel, row, row);
      }
    }
  }
  return g;
}

// The half blocks ▄ ▌ ▐ ▀.
void DrawBlocks(std::array<std::optional<Glyph>, 256>& table) {
  constexpr int kHalfRow = kHeight / 2, kHalfColumn = kWidth / 2;
  Glyph lower{}, left{}, right{}, upper{};
  Fill(lower, 0, kLastPixel, kHalfRow, kLastRow);
  Fill(left, 0, kHalfColumn - 1, 0, kLastRow);
  Fill(right, kHalfColumn, kLastPixel, 0, kLastRow);
  Fill(upper, 0, kLastPixel, 0, kHalfRow - 1);
  table[0xDC] = lower;
  table[0xDD] = left;
  table[0xDE] = right;
  table[0xDF] = upper;
}

// ---- Stand-ins for characters the font lacks -------------------------------------------------

// A similar character that a console font is likely to have.
constexpr std::pair<char32_t, char32_t> kSimilar[] = {
    {U'►', U'▶'}, {U'◄', U'◀'}, {U'δ', U'ð'}, {U'φ', U'ø'}, {U'ε', U'∈'}, {U'∙', U'·'},
};

Glyph Invert(Glyph g) {
  for (auto& row : g) row = static_cast<uint8_t>(~row);
  return g;
}
Glyph Mirror(Glyph g) {
  for (auto& row : g) {
    uint8_t mirrored = 0;
    for (int x = 0; x < kWidth; ++x) {
      if (row & (0x80 >> x)) mirrored |= static_cast<uint8_t>(1 << x);
    }
    row = mirrored;
  }
  return g;
}
Glyph Overlay(const Glyph& a, const Glyph& b) {
  Glyph g;
  for (size_t row = 0; row < g.size(); ++row) g[row] = a[row] | b[row];
  return g;
}

// A glyph made from others of the table: ◘ is • inverted, ↕ is ↑ over ↓, and so on.
std::optional<Glyph> Derive(uint8_t code, const std::array<std::optional<Glyph>, 256>& table) {
  const auto have = [&](uint8_t c) { return table[c].has_value(); };
  constexpr int kBaseRow = 13;
  switch (code) {
    case 0x08:  // ◘ inverse bullet
      if (have(0x07)) return Invert(*table[0x07]);
      break;
    case 0x12:  // ↕ up down arrow
      if (have(0x18) && have(0x19)) return Overlay(*table[0x18], *table[0x19]);
      break;
    case 0x17:  // ↨ up down arrow with base
      if (have(0x18) && have(0x19)) {
        Glyph g = Overlay(*table[0x18], *table[0x19]);
        Fill(g, 0, kLastPixel, kBaseRow, kBaseRow);
        return g;
      }
      break;
    case 0x1C:  // ∟ right angle: the corner └
      if (have(0xC0)) return *table[0xC0];
      break;
    case 0x1D:  // ↔ left right arrow
      if (have(0x1A) && have(0x1B)) return Overlay(*table[0x1A], *table[0x1B]);
      break;
    case 0xA9:  // ⌐ reversed not sign
      if (have(0xAA)) return Mirror(*table[0xAA]);
      break;
    case 0xB2:  // ▓ dark shade: the light shade inverted
      if (have(0xB0)) return Invert(*table[0xB0]);
      break;
    default:
      break;
  }
  return std::nullopt;
}

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT.psf OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Font font;
  std::string error = "cannot be read";
  if (!in.is_open() || !ReadPsf(data, font, error)) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], error.c_str());
    return 1;
  }

  std::array<std::optional<Glyph>, 256> table;
  std::vector<std::string> notes;
  const auto name = [](uint8_t code) { return "0x" + Hex(code, 2) + " U+" + Hex(Cp437ToUnicode(code), 4); };

  for (const BoxShape& shape : kBoxShapes) table[shape.code] = DrawBox(shape);
  DrawBlocks(table);
  table[0x00] = Glyph{};  // the NUL cell shows blank

  for (size_t code = 0; code < table.size(); ++code) {
    if (table[code]) continue;
    const char32_t character = Cp437ToUnicode(static_cast<uint8_t>(code));
    if (auto found = font.glyphOf.find(character); found != font.glyphOf.end()) {
      table[code] = font.glyphs[found->second];
      continue;
    }
    for (auto [wanted, similar] : kSimilar) {
      if (wanted != character) continue;
      if (auto found = font.glyphOf.find(similar); found != font.glyphOf.end()) {
        table[code] = font.glyphs[found->second];
        notes.push_back(name(static_cast<uint8_t>(code)) + ": similar U+" + Hex(similar, 4));
      }
    }
  }
  for (size_t code = 0; code < table.size(); ++code) {
    if (table[code]) continue;
    const auto byte = static_cast<uint8_t>(code);
    if ((table[code] = Derive(byte, table))) {
      notes.push_back(name(byte) + ": derived from other glyphs");
    } else {
      table[code] = Glyph{};
      notes.push_back(name(byte) + ": blank, not in the font");
    }
  }

  std::string out;
  const std::string source = argv[1];
  out += "// The text screen's font, generated from " + source.substr(source.find_last_of('/') + 1) +
         " by pellarune_fontgen.\n";
  out += "//\n// Code page 437 codes not taken from the font as they are (besides line drawing and blocks):\n";
  for (const std::string& note : notes) out += "//   " + note + "\n";
  out += "#include \"platform/machine/text_font.h\"\n\nconst uint8_t kTextFont[256][kGlyphHeight] = {\n";
  for (size_t code = 0; code < table.size(); ++code) {
    out += "    {";
    for (size_t row = 0; row < kHeight; ++row) out += (row ? ", 0x" : "0x") + Hex((*table[code])[row], 2);
    out += "},  // " + name(static_cast<uint8_t>(code)) + "\n";
  }
  out += "};\n";

  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out;
  if (!file.good()) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  return 0;
}
