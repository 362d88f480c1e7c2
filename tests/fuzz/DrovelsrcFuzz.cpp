// drovelsrc's job on any source file: it converts or records why not, and never crashes.
#include "tests/fuzz/FuzzInput.h"

#include "resampler/ResamplerMain.h"
#include "resampler/SndfileSoxrFramework.h"

#include "platform/RegistryJobs.h"
#include "platform/RegistryStore.h"

#include <array>

namespace {

namespace job = platform::drovelsrc;
// The input size picks the target rate, so inputs cover all four. For example, size 10 gives 10 %
// 4 = 2, which selects 44100.
constexpr std::array<std::int32_t, 4> kRates = {8000, 22050, 44100, 96000};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string source = twfuzz::WriteScratchFile("source.wav", twfuzz::Bytes(data, size));
    const auto folder = std::filesystem::path(source).parent_path();
    // The registry lives in the scratch folder, so each input starts with a fresh store. Its key
    // folder is created before the job values are written.
    const platform::RegistryStore store(folder / "registry");
    std::filesystem::create_directories(store.KeyFolder(job::Key));
    store.WriteString(job::Key, job::ValueSourcePath, source);
    store.WriteString(job::Key, job::ValueDestinationPath, (folder / "destination.wav").string());
    store.WriteInteger(job::Key, job::ValueSampleRate, kRates[size % kRates.size()]);
    drovelsrc::SndfileSoxrFramework framework;
    drovelsrc::ResamplerMain(framework, store);
    // Any result value passes; only a missing one is a finding.
    if (!store.ReadString(job::Key, job::ValueResult))
        twfuzz::Finding("the job wrote no result");
    return 0;
}
