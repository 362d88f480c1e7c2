// drovelsrc's own reader of plain 16-bit PCM WAVE files: whatever file it takes, libsndfile
// opens too, with the same channels, rate and length, and gives bit for bit the same floats.
#include "tests/fuzz/FuzzInput.h"

#include "resampler/PcmWaveSourceReader.h"

#include <sndfile.h>

#include <cstring>
#include <vector>

namespace {

using namespace drovelsrc;

// Every float the reader gives, in order.
std::vector<float> ReadAll(SourceReader& reader)
{
    // The floats of every sample, appended in the order the reader returns them.
    std::vector<float> samples;
    for (;;) {
        // The loop ends only when ReadSample sets EndOfStream in flags. Every other read is
        // expected to carry a sample whose first buffer holds floats.
        std::uint32_t flags = 0;
        std::shared_ptr<MediaSample> sample;
        if (Failed(reader.ReadSample(ReaderStream::FirstAudio, flags, sample)))
            twfuzz::Finding("a file the reader took fails to read");
        // The end flag is tested before the sample is used, so the final read adds nothing.
        if (flags & reader_flags::EndOfStream)
            return samples;
        const MediaBuffer& buffer = sample->Buffer(0);
        // CurrentLength counts bytes, so 4096 bytes give 1024 floats. These are compared below, in
        // order, with libsndfile's interleaved frames.
        const auto* first = reinterpret_cast<const float*>(buffer.Data());
        samples.insert(samples.end(), first, first + buffer.CurrentLength() / sizeof(float));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both readers open the same scratch file.
    const std::string path = twfuzz::WriteScratchFile("source.wav", twfuzz::Bytes(data, size));
    const auto reader = PcmWaveSourceReader::Open(path);
    // A file the reader refuses is not an error; only files it accepts are compared.
    if (!reader)
        return 0;
    std::unique_ptr<MediaType> type;
    reader->GetCurrentMediaType(ReaderStream::FirstAudio, type);
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        twfuzz::Finding("libsndfile refuses a file the reader took");
    // Room for every frame of every channel: 1000 stereo frames need 2000 floats.
    std::vector<float> expected(static_cast<std::size_t>(info.frames * info.channels));
    // A short read leaves frames below info.frames, which the format check below reports.
    const sf_count_t frames = sf_readf_float(file, expected.data(), info.frames);
    sf_close(file);
    if (type->Attribute(MediaAttribute::NumChannels) != static_cast<std::uint32_t>(info.channels)
        || type->Attribute(MediaAttribute::SamplesPerSecond) != static_cast<std::uint32_t>(info.samplerate)
        || frames != info.frames)
        twfuzz::Finding("the reader and libsndfile disagree on the format");
    const std::vector<float> samples = ReadAll(*reader);
    // memcmp compares bits, so -0.0 against 0.0, or two different NaNs, count as differences,
    // which a float == would not catch.
    if (samples.size() != expected.size()
        || std::memcmp(samples.data(), expected.data(), samples.size() * sizeof(float)) != 0)
        twfuzz::Finding("the reader and libsndfile give different samples");
    return 0;
}
