/*
 * Loads the language pack from a tab-separated line file into a map from id to four trimmed texts,
 * and looks texts up in the chosen language. Load clears the map, file name and last error before
 * reading, and the file name is kept only after a successful read. Malformed lines are skipped,
 * and LastError then holds only the message for the last one.
 */
#include "core/Uniprofile.h"

#include "core/Simplescanner.h"
#include "core/TextLines.h"
#include "core/Utilities.h"

#include <optional>

// The shared instance, declared extern in the header.
TUniProfile SysLanguagePack;

namespace {

constexpr const char* kFileNotFoundText = "[X] file not found : ";
constexpr const char* kBadLineFormat = "[X] Line%d: %d Tokens : ";
constexpr const char* kBadIdFormat = "[X] Line%d: invalid id : ";
constexpr int LineFields = 5;

std::optional<std::int32_t> DecimalId(std::string_view text)
{
    return TryStrToInt(TrimText(text));
}

} // namespace

bool TUniProfile::Load(std::string_view path)
{
    entries_.clear();
    FileName.clear();
    LastError.clear();
    std::vector<std::string> lines;
    if (!ReadUnicodeLines(path, kFileNotFoundText, lines, LastError))
        return false;
    Parse(lines);
    FileName = path;
    return true;
}

void TUniProfile::Parse(const std::vector<std::string>& lines)
{
    std::vector<std::string> fields;
    // Reading starts at the second line, so the first is never taken as an entry; messages count
    // lines from 1.
    for (size_t index = 1; index < lines.size(); ++index) {
        const int lineNumber = static_cast<int>(index) + 1;
        std::string line = lines[index];
        StripSemicolonComment(line);
        if (line.empty())
            continue;
        const int count = TokenizeToList(line, fields, "\t", "");
        if (count != LineFields) {
            LastError = FormatLineMessage(kBadLineFormat, lineNumber, count);
            continue;
        }
        const auto id = DecimalId(fields[0]);
        if (!id) {
            LastError = FormatLineMessage(kBadIdFormat, lineNumber) + fields[0];
            continue;
        }
        // A later line with the same id replaces the earlier entry.
        entries_[*id] = TUnicodeItem{std::string(TrimText(fields[1])), std::string(TrimText(fields[2])),
            std::string(TrimText(fields[3])), std::string(TrimText(fields[4]))};
    }
}

bool TUniProfile::SetLanguage(std::string_view name)
{
    return SelectLanguage(name, Language, LastError);
}

std::string TUniProfile::Get(std::int32_t id) const
{
    const auto entry = entries_.find(id);
    if (entry == entries_.end())
        return "";
    // A null result, as for a language without text, gives "".
    const std::string* text = entry->second.Text(Language);
    return text != nullptr ? *text : "";
}
