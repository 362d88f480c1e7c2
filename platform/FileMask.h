#pragma once

#include <string_view>

namespace platform {

// Whether a file name matches a folder mask as Windows reads one: "*" stands for any run of
// characters, "?" for one character, every other character (brackets included) for itself,
// letter case folded as FoldCase does. A mask ending ".*" also matches the name without an
// extension, so "*.*" matches every name. Characters are code points; a bad UTF-8 sequence
// is one character that matches only the same bytes.
bool MatchesFileMask(std::string_view mask, std::string_view name);

} // namespace platform
