/*
 * Parses a post-select message in two passes. FindAction splits it at "|" and takes the first
 * entry whose value equals the trimmed selection, ignoring case, noting malformed entries on the
 * way. Parse then splits that entry's action at ";" and keeps picture and text only for a warning.
 */
#include "ui/PostSelectMessage.h"

#include "core/Simplescanner.h"
#include "core/TextLines.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <cctype>

namespace {

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    // Each char is taken as unsigned char so std::tolower gets a value in its defined range, even
    // for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The action of the entry whose value is the selection; none found leaves the result unchanged.
bool FindAction(const std::string& message, const std::string& selection, TPostSelectMessage& result, std::string& action)
{
    std::vector<std::string> entries;
    TokenizeToList(message, entries, "|", "");
    for (const std::string& entry : entries) {
        const std::string trimmed(TrimText(entry));
        std::vector<std::string> pieces;
        TokenizeToList(trimmed, pieces, ":", ":");
        // An entry must split into exactly three pieces; any other count is recorded as a format
        // error and the search goes on.
        if (pieces.size() != 3) {
            result.FormatErrors.push_back(trimmed);
            continue;
        }
        // The first matching entry wins, so entries after it are never checked and their format
        // errors go unrecorded.
        if (platform::SameTextIgnoreCase(pieces[0], selection)) {
            action = pieces[2];
            return true;
        }
    }
    return false;
}

} // namespace

TPostSelectMessage TPostSelectMessage::Parse(const std::string& message, const std::string& selection)
{
    TPostSelectMessage result;
    std::string action;
    // An empty message, or one with no matching entry, gives the default result: no warning, and
    // only the errors FindAction noted.
    if (message.empty() || !FindAction(message, std::string(TrimText(selection)), result, action))
        return result;
    std::vector<std::string> pieces;
    TokenizeToList(action, pieces, ";", "");
    // Example: "warning;pic0;Check wiring" sets Warning with Picture "pic0". A three-piece action
    // of another kind leaves Warning false, and the single piece "no" passes without error.
    if (pieces.size() == 3) {
        result.Warning = LowerAscii(TrimText(pieces[0])) == "warning";
        if (result.Warning) {
            result.Picture = pieces[1];
            result.Text = pieces[2];
        }
    } else if (pieces.size() != 1 || pieces[0] != "no") {
        result.FormatErrors.push_back(action);
    }
    return result;
}
