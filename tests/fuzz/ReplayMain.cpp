// Feeds files to a fuzz target's entry without libFuzzer. Each argument is a file or a folder
// whose files are fed in name order; a run that feeds nothing fails.
#include "tests/fuzz/FuzzInput.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace fs = std::filesystem;

// Defined by the targets that set up their process once, as libFuzzer calls it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<fs::path> InputsOf(const fs::path& argument)
{
    if (!fs::is_directory(argument))
        return {argument};
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(argument))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize && LLVMFuzzerInitialize(&argc, &argv) != 0)
        return 1;
    int fed = 0;
    for (int i = 1; i < argc; ++i) {
        if (!fs::exists(argv[i])) {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            return 1;
        }
        for (const auto& file : InputsOf(argv[i])) {
            std::fprintf(stderr, "%s\n", file.c_str());
            const std::string bytes = twtest::ReadFileBytes(file);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++fed;
        }
    }
    std::fprintf(stderr, "%d inputs fed\n", fed);
    return fed > 0 ? 0 : 1;
}
