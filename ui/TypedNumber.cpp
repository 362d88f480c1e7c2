#include "ui/TypedNumber.h"

#include "core/Utilities.h"

#include <algorithm>

namespace {

constexpr std::size_t MaxHexDigits = 8;

// The digits of a hex spelling without its "0x" or "h" and its leading zeros.
std::string_view SignificantHexDigits(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    else if (!text.empty() && (text.back() == 'h' || text.back() == 'H'))
        text.remove_suffix(1);
    const auto first = text.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

} // namespace

std::int32_t ParseTypedNumber(std::string_view text)
{
    if (!IsDecimalText(text) && SignificantHexDigits(text).size() > MaxHexDigits)
        return -1;
    return std::max<std::int32_t>(TryParseNumber(text).value_or(-1), -1);
}
