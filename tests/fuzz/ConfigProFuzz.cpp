// The "config.pro" reader on any file: it loads, and what it loaded can be saved and loaded again.
#include "tests/fuzz/FuzzInput.h"

#include "core/Cfgprofile.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = twfuzz::WriteScratchFile("config.pro", twfuzz::Bytes(data, size));
    TCfgProfile profile;
    if (!profile.LoadFromFile(path))
        return 0;
    for (const auto& [key, item] : profile.Entries())
        profile.Find(key);
    const std::string savedPath = (std::filesystem::path(path).parent_path() / "saved.pro").string();
    TCfgProfile again;
    if (!profile.SaveToFile(savedPath) || !again.LoadFromFile(savedPath))
        twfuzz::Finding("a loaded profile could not be saved and loaded again");
    return 0;
}
