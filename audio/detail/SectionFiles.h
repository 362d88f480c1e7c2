#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// File helpers of the sound file entry. Paths may use either separator.
namespace sectionfiles {

bool Exists(std::string_view path);
void DeleteIfAny(std::string_view path);
// The name after the last separator.
std::string FileNamePart(std::string_view path);
// The extension without its dot, lower case; empty when there is none.
std::string LowerExtension(std::string_view path);
// The path with the extension of its file name (from its last dot) replaced.
std::string ChangeFileExt(std::string_view path, std::string_view extension);
// A number in the C locale with the given digits after the point.
std::string FixedText(double value, int digits);
// printf-style text of one 32-bit number, or of two.
std::string FormatNumber(const char* format, std::int64_t value);
std::string FormatNumbers(const char* format, std::int64_t first, std::int64_t second);

} // namespace sectionfiles
