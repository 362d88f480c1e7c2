// The number readings of description texts on any text: the readings without exceptions give
// none exactly where the others give -1 for no number or raise, and the same value elsewhere.
#include "tests/fuzz/FuzzInput.h"

#include "core/Utilities.h"
#include "platform/Error.h"

#include <optional>

namespace {

template <typename Int, typename Read>
std::optional<Int> Throwing(Read read, std::string_view text)
{
    try {
        return read(text);
    } catch (const tw::Error&) {
        return std::nullopt;
    }
}

template <typename Int>
void Agree(std::optional<Int> tried, std::optional<Int> thrown)
{
    if (tried != thrown)
        twfuzz::Finding("a reading without exceptions disagrees with the one that raises");
}

template <typename Int>
void AgreeOnNumber(std::optional<Int> tried, std::optional<Int> parsed)
{
    // ParseNumber's -1 is either the value -1 or no number at all.
    if (parsed == Int(-1) ? (tried && *tried != -1) : tried != parsed)
        twfuzz::Finding("TryParseNumber disagrees with ParseNumber");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = twfuzz::Bytes(data, size);
    Agree(TryStrToInt(text), Throwing<std::int32_t>(StrToInt, text));
    Agree(TryStrToInt64(text), Throwing<std::int64_t>(StrToInt64, text));
    AgreeOnNumber(TryParseNumber(text), Throwing<std::int32_t>(ParseNumber, text));
    AgreeOnNumber(TryParseNumber64(text), Throwing<std::int64_t>(ParseNumber64, text));
    return 0;
}
