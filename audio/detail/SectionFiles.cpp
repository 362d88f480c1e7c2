/*
 * Path helpers that split at the last '/' or '\\', plus POSIX existence checks and removal, and
 * number-to-text helpers.
 */
#include "audio/detail/SectionFiles.h"

#include <charconv>
#include <cstdio>
#include <unistd.h>

namespace sectionfiles {
namespace {

// For example "a/b\\c.WAV" gives 4; a path with no separator gives 0.
std::size_t NameStart(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

} // namespace

bool Exists(std::string_view path)
{
    return !path.empty() && ::access(std::string(path).c_str(), F_OK) == 0;
}

void DeleteIfAny(std::string_view path)
{
    if (!path.empty())
        ::unlink(std::string(path).c_str());
}

std::string FileNamePart(std::string_view path)
{
    return std::string(path.substr(NameStart(path)));
}

std::string LowerExtension(std::string_view path)
{
    const std::string_view name = path.substr(NameStart(path));
    // The dot is sought in the name only, so "v.1/readme" gives an empty extension, while
    // "Song.WAV" gives "wav".
    const std::size_t dot = name.rfind('.');
    std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

std::string ChangeFileExt(std::string_view path, std::string_view extension)
{
    const std::size_t start = NameStart(path);
    const std::size_t dot = path.rfind('.');
    // A dot before the name start belongs to a directory and is ignored; the extension is appended
    // as given, so ("a/b.wav", ".mp3") gives "a/b.mp3".
    const std::size_t end = dot == std::string_view::npos || dot < start ? path.size() : dot;
    return std::string(path.substr(0, end)) + std::string(extension);
}

std::string FixedText(double value, int digits)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
    return std::string(text, result.ptr);
}

std::string FormatNumber(const char* format, std::int64_t value)
{
    char text[128];
    // The value is narrowed to int to match the format's conversions; text beyond 127 characters
    // is cut.
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}

std::string FormatNumbers(const char* format, std::int64_t first, std::int64_t second)
{
    char text[160];
    std::snprintf(text, sizeof text, format, static_cast<int>(first), static_cast<int>(second));
    return text;
}

} // namespace sectionfiles
