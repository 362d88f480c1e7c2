/*
 * Finds the program's folder from the /proc/self/exe link unless TONEWRIGHT_HOME overrides it.
 */
#include "platform/ProgramFolder.h"

#include <cstdlib>

namespace platform {

std::filesystem::path ProgramPath()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    // An unreadable link gives an empty path, whose parent is empty too.
    return error ? std::filesystem::path() : path;
}

std::filesystem::path ProgramFolder()
{
    if (const char* home = std::getenv("TONEWRIGHT_HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home);
    return ProgramPath().parent_path();
}

} // namespace platform
