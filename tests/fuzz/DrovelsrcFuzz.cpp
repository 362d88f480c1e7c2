// drovelsrc's job on any source file: it converts or records why not, and never crashes.
#include "tests/fuzz/FuzzInput.h"

#include "resampler/ResamplerMain.h"
#include "resampler/SndfileSoxrFramework.h"

#include "platform/RegistryStore.h"

#include <array>

namespace {

constexpr const char* kKey = "Software\\drovel\\SRC";
constexpr std::array<std::int32_t, 4> kRates = {8000, 22050, 44100, 96000};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string source = twfuzz::WriteScratchFile("source.wav", twfuzz::Bytes(data, size));
    const auto folder = std::filesystem::path(source).parent_path();
    const platform::RegistryStore store(folder / "registry");
    std::filesystem::create_directories(store.KeyFolder(kKey));
    store.WriteString(kKey, "sSrcPath", source);
    store.WriteString(kKey, "sDstPath", (folder / "destination.wav").string());
    store.WriteInteger(kKey, "SampleRate", kRates[size % kRates.size()]);
    drovelsrc::SndfileSoxrFramework framework;
    drovelsrc::ResamplerMain(framework, store);
    if (!store.ReadString(kKey, "Result"))
        twfuzz::Finding("the job wrote no result");
    return 0;
}
