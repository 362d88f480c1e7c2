#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// A record of the message books and the language pack: a key or label, then the texts in
// English, Traditional Chinese and Simplified Chinese.
struct TUnicodeItem {
    std::string Marker;
    std::string English;
    std::string TraditionalChinese;
    std::string SimplifiedChinese;

    // The text of language 1, 2 or 3; none for any other.
    const std::string* Text(int language) const;
};

// Sets language to the number of the name ("english" 1, "traditional_chinese" 2,
// "simplified_chinese" 3, any case); any other name gives 0 and its reason in lastError.
bool SelectLanguage(std::string_view name, int& language, std::string& lastError);

// A message about a line of a book or pack: the format takes the line number, then the count.
std::string FormatLineMessage(const char* format, int line, int count = 0);

// Reads the UTF-16 lines of a book or pack; on failure lastError holds notFoundHead and the
// path when there is no file, else the reader's reason.
bool ReadUnicodeLines(std::string_view path, std::string_view notFoundHead, std::vector<std::string>& lines, std::string& lastError);

// Lower-case keys with texts in three languages, read from a UTF-16 ".msg" file whose records
// are four tab-separated fields that may run over several lines.
class TMsgBook {
public:
    bool Load(std::string_view path);
    bool SetLanguage(std::string_view name);
    // The text of the current language for the key (lower-cased, not trimmed), else the default.
    std::string Get(std::string_view key, std::string_view defaultText) const;

    std::string FileName;
    int Language = 0;
    std::string LastError;

private:
    void Parse(const std::vector<std::string>& lines);
    int ReadRecordTokens(const std::vector<std::string>& lines, size_t& index, std::vector<std::string>& tokens);

    std::string accumulator_;
    std::map<std::string, TUnicodeItem> entries_;
};

// The general book and the chosen chip program's book.
extern TMsgBook SysMsgBook;
extern TMsgBook AppMsgBook;

// The program's book first, then the general book, then the default.
std::string MsgText(std::string_view key, std::string_view defaultText);
