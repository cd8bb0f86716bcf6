// Quoting outside text for a message.
#include "platform/quoted.h"

#include <cstdint>
#include <cstdio>

// Escapes text byte by byte, with `most` counting input bytes rather than output characters;
// QuotedPath only sets a larger limit.
std::string Quoted(std::string_view text, size_t most) {
  constexpr uint8_t kFirstPrintable = ' ', kDelete = 0x7f;
  std::string shown = "'";
  for (size_t i = 0; i < text.size() && i < most; ++i) {
    // Where char is signed, 0xe9 would otherwise sign-extend and not print as \xe9.
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte < kFirstPrintable || byte >= kDelete || byte == '\'' || byte == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    } else {
      shown += static_cast<char>(byte);
    }
  }
  // The dots come before the closing quote; a text of exactly `most` bytes gets none.
  if (text.size() > most) shown += "...";
  return shown + "'";
}

std::string QuotedPath(std::string_view path) {
  constexpr size_t kLongestPathShown = 200;
  return Quoted(path, kLongestPathShown);
}
