// The program's WAVE reader on any file, demanding 16-bit mono: it loads or refuses without
// raising, never produces more samples than the file holds, and what it loads it writes as a
// plain WAVE that loads back with the same samples and rate.
#include "tests/fuzz/FuzzInput.h"

#include "audio/WaveFileFormat.h"
#include "tests/support/TempDir.h"

#include <vector>

namespace {

constexpr int KindS16 = 2;
// From here on the byte rate of the written header overflows the reader's 32-bit bits-per-sample
// arithmetic, which the reader keeps as it is.
constexpr std::uint32_t RoundTripRateLimit = 1u << 28;

std::vector<std::uint8_t> Content(TLargeFile& file)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.GetSize()));
    file.SetPosition(0);
    file.Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The large files' temporary copies stay in a program folder private to this process.
    static const twtest::SandboxEnv sandbox;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = twfuzz::WriteScratchFile("source.wav", twfuzz::Bytes(data, size));
    TWaveFileFormat wave;
    if (!wave.LoadFromFile(path, KindS16))
        return 0;
    const std::vector<std::uint8_t> samples = Content(wave.PcmS16Data);
    // 8-bit mono doubles in size; every other layout shrinks or stays.
    if (samples.size() > 2 * size)
        twfuzz::Finding("more samples than the file holds");
    // A later "fmt " chunk can leave the record without a rate after the data was read: such a
    // wave is written with rate 0, which the reader rightly refuses, so there is no round trip.
    if (wave.GetSampleRate() == 0 || wave.GetSampleRate() >= RoundTripRateLimit)
        return 0;

    const std::string saved = path + ".saved.wav";
    if (!wave.SaveToFile(saved))
        twfuzz::Finding("a loaded wave could not be written");
    TWaveFileFormat back;
    if (!back.LoadFromFile(saved, KindS16))
        twfuzz::Finding("the written wave does not load");
    if (Content(back.PcmS16Data) != samples || back.GetSampleRate() != wave.GetSampleRate() || !back.IsMono())
        twfuzz::Finding("the written wave loads with other samples or rate");
    return 0;
}
