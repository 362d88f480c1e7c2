/*
 * Collects log lines in memory, each prefixed by the indent from SetIndent, and drops all
 * additions while the switch is off. Printf and AddF format through one fixed buffer and trim a
 * character the cut split. SaveToFileEncoded writes all lines as one file with CR LF endings.
 */
#include "core/Logfile.h"

#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/PathResolver.h"
#include "platform/Utf8.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kSaveError = "Cannot create file ";
constexpr size_t FormatBuffer = 256;

// Drops a UTF-8 sequence that the cut left incomplete at the end of the text.
void TrimPartialCharacter(std::string& text)
{
    // Decoding from the start keeps sequence boundaries; the text is cut only at a sequence
    // reported incomplete.
    for (size_t pos = 0; pos < text.size();) {
        const platform::Utf8Char character = platform::DecodeUtf8(text, pos);
        if (character.status == platform::Utf8Status::Incomplete) {
            text.resize(pos);
            return;
        }
        pos += character.length;
    }
}

} // namespace

void TLogFile::Init()
{
    SetIndent(0);
    enabled_ = true;
    lines_.clear();
}

void TLogFile::SetIndent(int level)
{
    level_ = level;
    // A negative level gives no indent but is still stored. Example: level 2 gives 1 + 8 = 9
    // blanks.
    prefix_ = " " + std::string(static_cast<size_t>(std::max(level, 0)) * 4, ' ');
}

void TLogFile::Add(std::string_view text)
{
    if (enabled_)
        lines_.push_back(prefix_ + std::string(text));
}

void TLogFile::Printf(const char* format, ...)
{
    va_list arguments;
    // A variadic function cannot pass its arguments on, so each entry makes its own va_list and
    // hands it to AddFormatted.
    va_start(arguments, format);
    AddFormatted(format, arguments);
    va_end(arguments);
}

void TLogFile::AddF(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    AddFormatted(format, arguments);
    va_end(arguments);
}

void TLogFile::AddFormatted(const char* format, va_list arguments)
{
    if (!enabled_)
        return;
    char buffer[FormatBuffer];
    // vsnprintf returns the untruncated length, so a value of 256 or more means the text was cut
    // to 255 bytes.
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    std::string text(buffer);
    if (length >= static_cast<int>(sizeof buffer))
        TrimPartialCharacter(text);
    Add(text);
}

int TLogFile::AddStrings(const std::vector<std::string>& lines)
{
    if (enabled_)
        lines_.insert(lines_.end(), lines.begin(), lines.end());
    return Count();
}

void TLogFile::Assign(const TLogFile& other)
{
    if (&other != this)
        lines_ = other.lines_;
}

std::string TLogFile::GetText() const
{
    std::string text;
    for (const std::string& line : lines_)
        text += line + "\n";
    return text;
}

bool TLogFile::SaveToFile(std::string_view path) const
{
    return SaveToFileEncoded(path, TTextEncoding::Ansi);
}

bool TLogFile::SaveToFileEncoded(std::string_view path, TTextEncoding encoding) const
{
    // The UTF-8 form starts with the byte-order mark; Ansi puts nothing before the lines.
    std::string content(encoding == TTextEncoding::Utf8 ? platform::kUtf8ByteOrderMark : "");
    for (const std::string& line : lines_)
        content += line + "\r\n";
    if (!platform::WriteFileAtomically(platform::ResolvePath(path), content))
        throw tw::Error(kSaveError + ("\"" + std::string(path) + "\""));
    return true;
}
