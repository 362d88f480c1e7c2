// Texts the option pages read from descriptions and from the user: a typed number never reads
// as a value other than its 64-bit reading, and a post-select message only ever names pieces of
// its own text. Input: the chosen value on the first line, the message after it.
#include "tests/fuzz/FuzzInput.h"

#include "ui/PostSelectMessage.h"
#include "ui/TypedNumber.h"

#include "core/Utilities.h"

namespace {

void CheckNumber(std::string_view text)
{
    const std::int32_t value = ParseTypedNumber(text);
    if (value < -1)
        twfuzz::Finding("a typed number reads below -1");
    if (value >= 0 && TryParseNumber64(text) != std::optional<std::int64_t>(value))
        twfuzz::Finding("a typed number disagrees with its 64-bit reading");
}

bool Inside(const std::string& piece, const std::string& text)
{
    return text.find(piece) != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = twfuzz::Bytes(data, size);
    const auto newline = input.find('\n');
    const std::string selection(input.substr(0, newline));
    const std::string message(newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1));
    CheckNumber(selection);
    CheckNumber(input);

    const TPostSelectMessage parsed = TPostSelectMessage::Parse(message, selection);
    for (const std::string& error : parsed.FormatErrors) {
        if (!Inside(error, message))
            twfuzz::Finding("a format error names text the message does not hold");
    }
    if (parsed.Warning && (parsed.Picture.empty() || parsed.Text.empty() || !Inside(parsed.Picture, message) || !Inside(parsed.Text, message)))
        twfuzz::Finding("a warning shows text the message does not hold");
    if (!parsed.Warning && (!parsed.Picture.empty() || !parsed.Text.empty()))
        twfuzz::Finding("a picture or text without a warning");
    const TPostSelectMessage again = TPostSelectMessage::Parse(message, selection);
    if (again.FormatErrors != parsed.FormatErrors || again.Warning != parsed.Warning || again.Text != parsed.Text)
        twfuzz::Finding("the same message reads differently twice");
    return 0;
}
