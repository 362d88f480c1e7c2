// The UTF-8 decoder on any bytes, and the readers built on it: every byte lands in exactly
// one character, well-formed characters encode back to their own bytes, UTF-16 round trips
// keep the text with each bad sequence as U+FFFD, folding is stable, and a mask matches itself.
#include "tests/fuzz/FuzzInput.h"

#include "core/TextLines.h"
#include "platform/FileMask.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"
#include "tools/datapack/Utf16Text.h"

namespace {

// The text with each bad sequence replaced, after checking every character of it.
std::string CheckedReplacement(std::string_view text)
{
    std::string replaced;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        const platform::Utf8Char character = platform::DecodeUtf8(text, pos);
        if (character.length == 0 || character.length > 4 || pos + character.length > text.size())
            twfuzz::Finding("a character's length leaves the text");
        if (character.status == platform::Utf8Status::Incomplete && pos + character.length != text.size())
            twfuzz::Finding("an incomplete sequence before the end of the text");
        const std::size_t before = replaced.size();
        platform::AppendUtf8(replaced, character.code);
        if (character.IsValid() && replaced.substr(before) != text.substr(pos, character.length))
            twfuzz::Finding("a well-formed character does not encode to its own bytes");
        if (!character.IsValid() && character.code != platform::kReplacementCharacter)
            twfuzz::Finding("a bad sequence decodes to something other than U+FFFD");
        pos += character.length;
    }
    if (count != platform::Utf8Length(text))
        twfuzz::Finding("the length disagrees with the characters decoded");
    return replaced;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = twfuzz::Bytes(data, size);
    const std::string replaced = CheckedReplacement(text);
    if (CheckedReplacement(replaced) != replaced)
        twfuzz::Finding("the replaced text is not well-formed");
    if (DecodeText(EncodeUtf16Le(text, true), TextEncoding::Utf16Le) != replaced)
        twfuzz::Finding("a UTF-16 round trip changed the text");
    const std::string folded = platform::FoldCase(text);
    if (platform::FoldCase(folded) != folded || !platform::SameTextIgnoreCase(text, folded))
        twfuzz::Finding("folding a folded text changed it");
    if (!platform::MatchesFileMask(text, text) || !platform::MatchesFileMask(text, folded))
        twfuzz::Finding("a mask does not match its own text");
    return 0;
}
