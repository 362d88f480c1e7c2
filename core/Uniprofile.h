#pragma once

#include "core/Msgbook.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// The language pack: numbered captions in three languages, read from a UTF-16 file of lines
// "id <tab> label <tab> English <tab> Traditional Chinese <tab> Simplified Chinese".
class TUniProfile {
public:
    bool Load(std::string_view path);
    bool SetLanguage(std::string_view name);
    // The text of the current language, "" when the id has none or no language is chosen.
    std::string Get(std::int32_t id) const;

    std::string FileName;
    int Language = 0;
    std::string LastError;

private:
    void Parse(const std::vector<std::string>& lines);

    std::map<std::int32_t, TUnicodeItem> entries_;
};

extern TUniProfile SysLanguagePack;
