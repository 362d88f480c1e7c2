/*
 * Loads tab-separated UTF-16 message files into maps keyed by case-folded keys and looks texts up
 * in the chosen language. Load reads the lines through ReadUnicodeLines, then Parse builds records
 * with ReadRecordTokens, which keeps a partly read field in accumulator_ from one line to the
 * next. Get returns the text of the language number that SetLanguage stored. MsgText asks
 * AppMsgBook first and SysMsgBook second.
 */
#include "core/Msgbook.h"

#include "core/TextLines.h"
#include "platform/PathResolver.h"
#include "platform/TextCase.h"

#include <cstdio>
#include <filesystem>

TMsgBook SysMsgBook;
TMsgBook AppMsgBook;

namespace {

constexpr const char* kFileNotFoundText = "[E060] file not found : ";
constexpr const char* kReadErrorHead = "[X] ";
constexpr const char* kBadRecordFormat = "[X] MsgBook.Line%d: %d Tokens : ";
constexpr const char* kUnsupportedLanguageText = "[X] unsupported language : ";
// A key and three texts; a record with any other count is reported and dropped.
constexpr size_t RecordFields = 4;

// One pair of enclosing double quotes removed.
std::string Unquote(std::string_view text)
{
    // Example: "\"Hi\"" becomes Hi, while "\"Hi" keeps its quote.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

} // namespace

const std::string* TUnicodeItem::Text(int language) const
{
    switch (language) {
    case 1:
        return &English;
    case 2:
        return &TraditionalChinese;
    case 3:
        return &SimplifiedChinese;
    default:
        return nullptr;
    }
}

std::string FormatLineMessage(const char* format, int line, int count)
{
    char text[96];
    std::snprintf(text, sizeof text, format, line, count);
    return text;
}

bool SelectLanguage(std::string_view name, int& language, std::string& lastError)
{
    const std::string folded = platform::FoldCase(name);
    // Compared after folding, so "English" and "ENGLISH" both give 1.
    language = folded == "english" ? 1 : folded == "traditional_chinese" ? 2 : folded == "simplified_chinese" ? 3 : 0;
    if (language == 0)
        lastError = kUnsupportedLanguageText + folded;
    return language != 0;
}

bool ReadUnicodeLines(std::string_view path, std::string_view notFoundHead, std::vector<std::string>& lines, std::string& lastError)
{
    // Existence is checked on the resolved path, so a missing file gets the notFoundHead message
    // rather than the reader's open error.
    if (!std::filesystem::exists(platform::ResolvePath(path))) {
        lastError = std::string(notFoundHead) + std::string(path);
        return false;
    }
    std::string error;
    if (!ReadTextLines(path, TextEncoding::Utf16Le, lines, error)) {
        lastError = kReadErrorHead + error;
        return false;
    }
    return true;
}

bool TMsgBook::Load(std::string_view path)
{
    // Cleared first, so a failed load leaves an empty book with only LastError set.
    entries_.clear();
    FileName.clear();
    LastError.clear();
    std::vector<std::string> lines;
    if (!ReadUnicodeLines(path, kFileNotFoundText, lines, LastError))
        return false;
    FileName = path;
    // Bad records only set LastError; Load still returns true, and LastError then names the last
    // bad record.
    Parse(lines);
    return true;
}

void TMsgBook::Parse(const std::vector<std::string>& lines)
{
    entries_.clear();
    accumulator_.clear();
    std::vector<std::string> tokens;
    // Starts at index 1, so the first line is never read as a record; ReadRecordTokens advances
    // index by as many lines as a record uses.
    for (size_t index = 1; index < lines.size();) {
        const int firstLine = static_cast<int>(index) + 1;
        if (ReadRecordTokens(lines, index, tokens) != RecordFields) {
            LastError = FormatLineMessage(kBadRecordFormat, firstLine, static_cast<int>(tokens.size()));
            continue;
        }
        // Keys are trimmed and folded, so a repeated key replaces the earlier record; the marker
        // "1" makes every parsed record usable by Get.
        entries_[platform::FoldCase(TrimText(tokens[0]))] = TUnicodeItem{
            "1", Unquote(TrimText(tokens[1])), Unquote(TrimText(tokens[2])), Unquote(TrimText(tokens[3]))};
    }
}

// Fields are cut at tabs; a field that opens a quote without closing it waits for the next line.
int TMsgBook::ReadRecordTokens(const std::vector<std::string>& lines, size_t& index, std::vector<std::string>& tokens)
{
    tokens.clear();
    while (index < lines.size() && tokens.size() < RecordFields) {
        if (!accumulator_.empty())
            accumulator_ += '\n';
        accumulator_ += lines[index++];
        // Once four fields are read, text after the fourth tab stays in accumulator_ and opens the
        // next record, joined to its first line by a line break.
        while (!accumulator_.empty() && tokens.size() < RecordFields) {
            const size_t tab = accumulator_.find('\t');
            if (tab != std::string::npos) {
                tokens.push_back(accumulator_.substr(0, tab));
                accumulator_.erase(0, tab + 1);
            } else if (accumulator_.front() == '"' && accumulator_.back() != '"') {
                break;
            } else {
                tokens.push_back(std::move(accumulator_));
                accumulator_.clear();
            }
        }
    }
    return static_cast<int>(tokens.size());
}

bool TMsgBook::SetLanguage(std::string_view name)
{
    // A rejected name also sets Language to 0, so Get then returns defaults until a name is
    // accepted.
    return SelectLanguage(name, Language, LastError);
}

std::string TMsgBook::Get(std::string_view key, std::string_view defaultText) const
{
    const auto entry = entries_.find(platform::FoldCase(key));
    // The key is folded but not trimmed, unlike the stored keys, so " x" never matches "x".
    if (entry == entries_.end() || entry->second.Marker.empty())
        return std::string(defaultText);
    const std::string* text = entry->second.Text(Language);
    return text != nullptr ? *text : std::string(defaultText);
}

std::string MsgText(std::string_view key, std::string_view defaultText)
{
    // An empty text in the program's book counts as missing, so the general book is tried.
    std::string text = AppMsgBook.Get(key, "");
    return !text.empty() ? text : SysMsgBook.Get(key, defaultText);
}
