/*
 * Helpers shared by the fuzz targets. One process-wide temporary folder is emptied and reused for
 * each input's files. Finding prints its reason and aborts, so the fuzzer keeps the input that
 * broke a promise.
 */
#include "tests/fuzz/FuzzInput.h"

#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>

namespace twfuzz {

const std::filesystem::path& FreshScratchFolder()
{
    static const twtest::TempDir scratch;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
        std::filesystem::remove_all(entry.path());
    return scratch.Path();
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes)
{
    const auto path = FreshScratchFolder() / name;
    twtest::WriteFileBytes(path, std::string(bytes));
    return path.string();
}

void Finding(const char* what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

} // namespace twfuzz
