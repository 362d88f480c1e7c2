#pragma once

#include <string>
#include <string_view>

// Comparison of UTF-8 texts ignoring letter case (simple case folding, ASCII fast path).
// Bad UTF-8 sequences are kept as their bytes, so they equal only the same bytes.
namespace platform {

std::string FoldCase(std::string_view text);

// <0, 0 or >0 like strcmp, on the folded texts in code-unit order.
int CompareIgnoreCase(std::string_view a, std::string_view b);

bool SameTextIgnoreCase(std::string_view a, std::string_view b);

} // namespace platform
