#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Turns a path as the program writes it ("Sys\xml\AppList.exm", "\SYS\TMP\", "/home/u/a.wav")
// into a path of this file system: "\" becomes "/", and each component is matched ignoring
// letter case against what exists. A text that begins with "/" is absolute; any other text,
// a leading "\" included, is relative to the program folder. Components that do not exist
// are kept as written, so the result also names files about to be created.
std::filesystem::path ResolvePath(std::string_view path);

// The same, relative to the given base folder instead of the program folder.
std::filesystem::path ResolvePathFrom(const std::filesystem::path& base, std::string_view path);

} // namespace platform
