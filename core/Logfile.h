#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

enum class TTextEncoding {
    Ansi, // UTF-8 without byte-order mark
    Utf8, // UTF-8 with byte-order mark
};

// An indented text log kept in memory, with an on/off switch.
class TLogFile {
public:
    TLogFile() = default;
    virtual ~TLogFile() = default;

    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    bool IsEnabled() const { return enabled_; }

    // Indent 0, enabled, no lines.
    void Init();
    void Clear() { Init(); }
    // The prefix becomes one blank followed by four blanks per level.
    void SetIndent(int level);
    int Indent() const { return level_; }

    void Add(std::string_view text);
    void AddLine(std::string_view text) { Add(text); }
    // At most 255 bytes of formatted text after the prefix; a character cut in two is dropped.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Printf by its other name.
    void AddF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Appends the lines without prefix; the line count in any case.
    int AddStrings(const std::vector<std::string>& lines);
    void Append(const TLogFile& other) { AddStrings(other.lines_); }
    // Copies the other log's lines; prefix, level and switch stay.
    void Assign(const TLogFile& other);

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::vector<std::string>& Lines() const { return lines_; }
    // Every line followed by a line feed.
    std::string GetText() const;

    // Lines end in CR LF. Raises tw::Error when the file cannot be written.
    bool SaveToFile(std::string_view path) const;
    bool SaveToFileEncoded(std::string_view path, TTextEncoding encoding) const;

private:
    void AddFormatted(const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));

    std::string prefix_;
    int level_ = 0;
    bool enabled_ = true;
    std::vector<std::string> lines_;
};
