// mfrecode's job on any source file: it writes a consistent plain 16-bit WAVE and says "ok",
// or writes nothing and says why.
#include "tests/fuzz/FuzzInput.h"

#include "tools/mfrecode/MfrecodeMain.h"

#include "platform/RegistryJobs.h"

#include "tests/support/TempDir.h"

#include <fstream>
#include <iterator>

namespace {

namespace job = platform::mfrecode;

// Reads size bytes at the offset as little-endian, starting from the highest byte. For example,
// the bytes 44 AC 00 00 give 0xAC44 = 44100.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Expects the fixed 44-byte header followed by at least one data byte. The RIFF size must be the
// total minus 8, the fmt chunk 16 bytes of PCM format 1, with 1 or 2 channels, a rate of
// 8000–48000 and 16 bits. For stereo at 44100, the byte rate must be 176400 and the block align 4.
// The data size must be the total minus 44 and hold whole frames.
bool IsConsistentWave(const std::string& bytes)
{
    if (bytes.size() <= 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0
        || bytes.compare(36, 4, "data") != 0)
        return false;
    const std::uint32_t channels = Le(bytes, 22, 2);
    const std::uint32_t rate = Le(bytes, 24, 4);
    return Le(bytes, 4, 4) == bytes.size() - 8 && Le(bytes, 16, 4) == 16 && Le(bytes, 20, 2) == 1
        && (channels == 1 || channels == 2) && rate >= 8000 && rate <= 48000
        && Le(bytes, 28, 4) == rate * channels * 2 && Le(bytes, 32, 2) == channels * 2 && Le(bytes, 34, 2) == 16
        && Le(bytes, 40, 4) == bytes.size() - 44 && (bytes.size() - 44) % (channels * 2) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string source = twfuzz::WriteScratchFile("source.mp3", twfuzz::Bytes(data, size));
    const auto folder = std::filesystem::path(source).parent_path();
    const auto destination = folder / "destination.wav";
    const platform::RegistryStore store(folder / "registry");
    store.WriteString(job::Key, job::ValueSourcePath, source);
    store.WriteString(job::Key, job::ValueDestinationPath, destination.string());
    const int exitCode = mfrecode::MfrecodeMain(store);
    // A missing result reads as empty, which counts as not "ok".
    const std::string result = store.ReadString(job::Key, job::ValueResult).value_or("");
    // Exit code 0 and the result "ok" must come together.
    if ((exitCode == 0) != (result == "ok"))
        twfuzz::Finding("the exit code and the result disagree");
    if (exitCode != 0) {
        // A failed job must not leave a destination file behind.
        if (std::filesystem::exists(destination))
            twfuzz::Finding("a failed job left a WAVE");
        return 0;
    }
    if (!IsConsistentWave(twtest::ReadFileBytes(destination)))
        twfuzz::Finding("the WAVE written is not a consistent plain 16-bit WAVE");
    return 0;
}
