/*
 * Keeps the profile as a sorted map from trimmed, case-folded keys to values. LoadFromFile clears
 * the map and passes each line of the UTF-8 file to ReadLine, which stores all-digit values as
 * numbers and everything else as text. SaveToFile writes the map back in key order with one atomic
 * write.
 */
#include "core/Cfgprofile.h"

#include "core/Simplescanner.h"
#include "core/TextLines.h"
#include "platform/AtomicFile.h"
#include "platform/PathResolver.h"
#include "platform/TextCase.h"

#include <charconv>
#include <optional>
#include <vector>

TCfgProfile CfgProfile;

namespace {

// Digits only that fit a signed 32-bit number; longer digit runs count as text.
std::optional<std::int32_t> DigitsValue(std::string_view text)
{
    // The digit test runs first, so signs and spaces keep "-5" and " 5" as text. from_chars then
    // fails with out-of-range above 2147483647, and those digits stay text too.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Normalized(std::string_view token)
{
    return platform::FoldCase(TrimText(token));
}

} // namespace

bool TCfgProfile::LoadFromFile(std::string_view path)
{
    FileName = path;
    entries_.clear();
    std::vector<std::string> lines;
    std::string error;
    if (!ReadTextLines(path, TextEncoding::Utf8, lines, error))
        return false;
    for (std::string& line : lines)
        ReadLine(std::move(line));
    Loaded = true;
    return true;
}

void TCfgProfile::ReadLine(std::string line)
{
    StripSemicolonComment(line);
    std::vector<std::string> tokens;
    // Only lines that tokenize to exactly key, "=" and value are kept; any other line is dropped
    // without an error.
    if (TokenizeToList(line, tokens, "=", "=") != 3 || tokens[1] != "=")
        return;
    const std::string key = Normalized(tokens[0]);
    std::string value = Normalized(tokens[2]);
    // A number updates only the Number field of the entry.
    if (const auto number = DigitsValue(value)) {
        entries_[key].Number = *number;
        return;
    }
    entries_[key] = TVarItem(std::move(value));
}

bool TCfgProfile::SaveToFile(std::string_view path)
{
    if (!path.empty())
        FileName = path;
    std::string text;
    for (const auto& [key, item] : entries_) {
        // A number is written only while the entry's text is empty and the number is nonzero, so
        // an entry holding 0 and no text is written as "key=".
        const bool number = item.Text.empty() && item.Number != 0;
        text += key + "=" + (number ? std::to_string(item.Number) : item.Text) + "\r\n";
    }
    return platform::WriteFileAtomically(platform::ResolvePath(FileName), text);
}

const TVarItem* TCfgProfile::Find(std::string_view key) const
{
    // This is a linear scan because the map orders keys exactly, not ignoring case.
    for (const auto& [name, item] : entries_) {
        if (platform::SameTextIgnoreCase(name, key))
            return &item;
    }
    return nullptr;
}

std::int32_t TCfgProfile::GetInt(const std::string& key, std::int32_t defaultValue)
{
    // The subscript adds the key when it is absent, so even a lookup grows the map.
    const std::int32_t number = entries_[key].Number;
    return number != 0 ? number : defaultValue;
}
