#pragma once

#include <string>
#include <string_view>

// UTF-8 text as UTF-16 little-endian bytes, with a leading byte-order mark when asked.
// Each bad UTF-8 sequence becomes one U+FFFD.
std::string EncodeUtf16Le(std::string_view utf8, bool byteOrderMark);
