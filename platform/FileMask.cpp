/*
 * Matches file names against Windows-style masks after folding both to one letter case.
 * MatchesFolded walks mask and name together by code point and remembers the last "*" to retry
 * from. MatchesFileMask tries the whole mask, then the mask without a trailing ".*".
 */
#include "platform/FileMask.h"

#include "platform/TextCase.h"
#include "platform/Utf8.h"

#include <string>

namespace platform {
namespace {

std::size_t CharLength(std::string_view text, std::size_t pos)
{
    return DecodeUtf8(text, pos).length;
}

// Matches folded texts; after a mismatch the last "*" takes one more character of the name.
bool MatchesFolded(std::string_view mask, std::string_view name)
{
    constexpr std::size_t none = std::string_view::npos;
    std::size_t m = 0;
    std::size_t n = 0;
    std::size_t afterStar = none;
    std::size_t starName = 0;
    while (n < name.size()) {
        // A star first matches nothing; afterStar and starName record where to resume if a later
        // step fails.
        if (m < mask.size() && mask[m] == '*') {
            afterStar = ++m;
            starName = n;
            continue;
        }
        if (m < mask.size()) {
            const std::size_t maskLength = CharLength(mask, m);
            const std::size_t nameLength = CharLength(name, n);
            if (mask[m] == '?' || mask.substr(m, maskLength) == name.substr(n, nameLength)) {
                m += maskLength;
                n += nameLength;
                continue;
            }
        }
        if (afterStar == none)
            return false;
        // Backtrack so the star takes one more name character. Example: with mask "a*c" and name
        // "abbc", the star takes "", then "b", then "bb", and "c" matches.
        starName += CharLength(name, starName);
        m = afterStar;
        n = starName;
    }
    // Stars left at the end of the mask match the empty rest.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

} // namespace

bool MatchesFileMask(std::string_view mask, std::string_view name)
{
    const std::string foldedMask = FoldCase(mask);
    const std::string foldedName = FoldCase(name);
    if (MatchesFolded(foldedMask, foldedName))
        return true;
    const std::string_view anyExtension = ".*";
    return foldedMask.ends_with(anyExtension) &&
           MatchesFolded(std::string_view(foldedMask).substr(0, foldedMask.size() - anyExtension.size()), foldedName);
}

} // namespace platform
