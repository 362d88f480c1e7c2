#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Writes the bytes to a temporary file in the same folder and renames it over the target,
// so a failed write leaves the old file as it was. Returns false when any step fails.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace platform
