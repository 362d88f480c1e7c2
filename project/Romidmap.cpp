/*
 * Keeps the table of supported modules. LoadFromFile resolves the map file's path, deciphers the
 * file and hands the text to LoadFromText, which parses each line into the module-to-target map.
 * ResolveModule then follows alias chains through that map. Each load failure and each resolve
 * failure leaves its reason in LastError, which means something only after a false or empty
 * result.
 */
#include "project/Romidmap.h"

#include "core/Msgbook.h"
#include "core/Simplescanner.h"
#include "core/TextLines.h"
#include "core/Vdisk_encryptor.h"
#include "platform/PathResolver.h"
#include "platform/TextCase.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace {

namespace Msg {
constexpr const char* kInvalidLines = "[ RomIdMap ]\nInvalid Line(s) : \n";
constexpr const char* kFileNotFoundKey = "err_file_not_found";
constexpr const char* kFileNotFound = "file not found";
constexpr const char* kNotSupported = "not supported module : ";
constexpr const char* kDamaged = "[X] damaged data file :";
} // namespace Msg

// Error numbers written after "E" in the invalid-line list.
constexpr int kWrongSeparator = 1;
constexpr int kWrongCount = 2;
constexpr int kDuplicate = 3;

std::string InvalidLineText(int lineNumber, int error, const std::string& line)
{
    char head[48];
    std::snprintf(head, sizeof head, "\n Line%d:E%d ", lineNumber, error);
    return head + line;
}

} // namespace

TRomIdMap& RomIdMap()
{
    static TRomIdMap map;
    return map;
}

bool TRomIdMap::LoadFromFile()
{
    // The map is emptied before any check, so a missing or undecipherable file leaves it empty.
    Map.clear();
    const std::filesystem::path path = platform::ResolvePath(MapFile);
    std::error_code error;
    // The error_code overload makes a path that cannot be queried count as "not a file" instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, error)) {
        LastError = "[X] " + SysMsgBook.Get(Msg::kFileNotFoundKey, Msg::kFileNotFound) + " :" + path.string();
        return false;
    }
    std::string text;
    try {
        TEncryptor_VDisk container;
        if (!container.DecryptFile(MapFile, text)) {
            // The decryptor's own reason wins; when it gives none, the damaged-file text plus the
            // path is used.
            LastError = container.LastError.empty() ? Msg::kDamaged + path.string() : container.LastError;
            return false;
        }
    } catch (const std::exception& failure) {
        LastError = failure.what();
        return false;
    }
    return LoadFromText(text);
}

bool TRomIdMap::LoadFromText(std::string_view text)
{
    // The header is set even when every line is valid, so LastError is meaningful only after a
    // false return.
    LastError = Msg::kInvalidLines;
    bool clean = true;
    int lineNumber = 0;
    for (const std::string& line : SplitTextLines(text)) {
        // Blank and comment-only lines are counted too, so the reported numbers match the text's
        // lines.
        ++lineNumber;
        if (const int error = ReadLine(line); error != 0) {
            LastError += InvalidLineText(lineNumber, error, line);
            clean = false;
        }
    }
    return clean;
}

int TRomIdMap::ReadLine(const std::string& line)
{
    std::string_view content = line;
    // Everything from the first ';' on is a comment. A line that is empty after trimming is valid
    // and enters nothing.
    content = TrimText(content.substr(0, content.find(';')));
    if (content.empty())
        return 0;
    std::vector<std::string> tokens;
    TokenizeToList(content, tokens, "= ", "=");
    // The checks expect "a = b" to yield three tokens with "=" in the middle, and a bare "a" to
    // yield one token.
    if (tokens.size() == 3 && tokens[1] != "=")
        return kWrongSeparator;
    if (tokens.size() != 1 && tokens.size() != 3)
        return kWrongCount;
    // A single token maps to itself: "abc" enters abc -> "$".
    const std::string target = tokens.size() == 1 ? std::string(Self) : tokens[2];
    // emplace keeps the first entry for a key, so a repeated key is reported as a duplicate and
    // the earlier target stays.
    return Map.emplace(tokens[0], target).second ? 0 : kDuplicate;
}

std::string TRomIdMap::ResolveModule(std::string_view moduleId)
{
    // Only the looked-up id is case-folded; keys and targets from the file are used as written.
    std::string current = platform::FoldCase(moduleId);
    std::set<std::string> passed;
    // insert fails on an id already passed, which ends a cycle. With a->b and b->a, the walk
    // visits a and b, then reports the id as unsupported.
    while (passed.insert(current).second) {
        const auto found = Map.find(current);
        if (found == Map.end())
            break;
        // Reaching "$" means current is itself a module. With x->y and y->$, "X" resolves to "y".
        if (found->second == Self)
            return current;
        current = found->second;
    }
    // Both an id without an entry and a cycle end here.
    LastError = Msg::kNotSupported + std::string(moduleId);
    return {};
}
