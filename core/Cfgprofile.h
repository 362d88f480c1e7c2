#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// One profile value: a text, or a number with the empty text.
struct TVarItem {
    TVarItem() = default;
    explicit TVarItem(std::string text) : Text(std::move(text)) {}

    std::string Text;
    std::int32_t Number = 0;
};

// The user profile "config.pro": lines "key = value" with lower-case keys; ";" starts a comment.
class TCfgProfile {
public:
    // False when no file can be read at the path; FileName is kept for a later save.
    bool LoadFromFile(std::string_view path);
    // Writes every entry as "key=value" in key order; an empty path means FileName.
    bool SaveToFile(std::string_view path = "");

    // The first entry whose key equals the given one ignoring case.
    const TVarItem* Find(std::string_view key) const;
    // The number of the exact key, or the default when it is 0; an absent key is added empty.
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue);
    // The entry of the exact key, added empty when absent.
    TVarItem& operator[](const std::string& key) { return entries_[key]; }

    const std::map<std::string, TVarItem>& Entries() const { return entries_; }

    std::string FileName;
    bool Loaded = false;

private:
    void ReadLine(std::string line);

    std::map<std::string, TVarItem> entries_;
};

extern TCfgProfile CfgProfile;
