#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The whole content of a regular file; none when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
