#pragma once

#include <filesystem>

namespace platform {

// The folder of the running executable, or the folder named by TONEWRIGHT_HOME when that is set.
// Read afresh on every call, so tests can point it elsewhere.
std::filesystem::path ProgramFolder();

// The full path of the running executable.
std::filesystem::path ProgramPath();

} // namespace platform
