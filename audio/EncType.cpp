/*
 * Converts encoder types to and from their project-file names through one shared table of name and
 * value pairs.
 */
#include "audio/EncType.h"

#include "platform/Error.h"
#include "platform/TextCase.h"

#include <array>
#include <utility>

namespace {

// Both directions scan this table, so each name and each value appears once.
constexpr std::array<std::pair<std::string_view, EncType>, 5> kNames = {{
    {"sbc", enc::SBC},
    {"ad4", enc::AD4},
    {"mp3", enc::MP3},
    {"wave", enc::PCM16},
    {"none", enc::None},
}};

} // namespace

EncType StrToEncType(std::string_view text)
{
    for (const auto& [name, type] : kNames) {
        if (platform::SameTextIgnoreCase(text, name))
            return type;
    }
    // An unknown name raises rather than falling back.
    throw tw::Error("StrToEncType(" + std::string(text) + ")");
}

std::string EncTypeToStr(EncType type)
{
    for (const auto& [name, value] : kNames) {
        if (value == type)
            return std::string(name);
    }
    // Values not in the table, such as 1, come back as "none".
    return "none";
}
