#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// N6SBC's side of the progress exchange: values of the section "N6SBC" under the maker's key.
// Every access opens the key anew.
namespace n6sbc {

inline constexpr std::string_view RegistryKey = "Software\\drovel\\N6SBC";
inline constexpr std::string_view ValuePosition = "position";
inline constexpr std::string_view ValueTotal = "total";
inline constexpr std::string_view ValueCancel = "cancel";
inline constexpr std::string_view ValueError = "error";

// The text of a value; empty when it is missing.
std::string ReadRegString(std::string_view name);
void WriteRegString(std::string_view name, std::string_view value);
void WriteRegInteger(std::string_view name, std::int32_t value);

} // namespace n6sbc
