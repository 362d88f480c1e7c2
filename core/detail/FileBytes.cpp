/*
 * Reads a whole regular file into a string; every failure, including a missing or non-regular
 * path, gives no value.
 */
#include "core/detail/FileBytes.h"

#include <fstream>

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    // Opened at its end, so tellg gives the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const auto size = static_cast<std::streamsize>(in.tellg());
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size))
        return std::nullopt;
    return bytes;
}
