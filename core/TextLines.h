#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text files read as lines of UTF-8, the way the program's data and profile files are read.
enum class TextEncoding { Utf8, Utf16Le };

// The text without the characters up to U+0020 at both ends.
std::string_view TrimText(std::string_view text);

// Splits at CR, LF or CR LF; a final line break does not start an empty last line.
std::vector<std::string> SplitTextLines(std::string_view text);

// A leading byte-order mark (UTF-8, UTF-16 LE or BE) selects the encoding and is skipped;
// without one the text is read in the given encoding. UTF-8 text is kept byte for byte, bad
// sequences included; unpaired UTF-16 surrogates become U+FFFD.
std::string DecodeText(std::string_view bytes, TextEncoding encoding);

// Reads a whole file through the path resolver into lines. On failure returns false with
// the reason in error.
bool ReadTextLines(std::string_view path, TextEncoding encoding, std::vector<std::string>& lines, std::string& error);
