#pragma once

#include <cstdint>
#include <string_view>

// A number the user typed, read as ParseNumber reads it (bare hexadecimal digits included);
// -1 for no number, and for a text whose value does not fit 31 bits.
std::int32_t ParseTypedNumber(std::string_view text);
