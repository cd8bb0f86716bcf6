// Text from outside (the command line, the environment, a kept record) as a message shows it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `text` in single quotes, cut to `most` characters (then "..."), every control byte, byte
// outside ASCII, quote and backslash shown as \xNN: safe to print on any terminal.
std::string Quoted(std::string_view text, size_t most = 40);
// A path (from the environment, or a file under it) quoted the same way, with room for a long one.
std::string QuotedPath(std::string_view path);
