#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The entry every fuzz target defines; libFuzzer calls it, and so does the replay driver.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace twfuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A private folder for the files of one input, emptied by each call and removed at exit.
const std::filesystem::path& FreshScratchFolder();

// Writes the bytes to a new file of the given name in the scratch folder; its path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// Stops the run as a finding: a reader broke a promise without crashing.
[[noreturn]] void Finding(const char* what);

} // namespace twfuzz
