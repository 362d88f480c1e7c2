/*
 * Streams a WAVE through an AtomicFileWriter. A zeroed header placeholder comes first, then the
 * samples as they arrive, with their bytes counted. Commit writes the real header at offset 0 once
 * the count is final.
 */
#include "tools/mfrecode/CanonicalWaveWriter.h"

#include "tools/mfrecode/CanonicalWave.h"

#include <string>

namespace mfrecode {

CanonicalWaveWriter::CanonicalWaveWriter(const std::filesystem::path& target, long rate, int channels)
    : file_(target, platform::AtomicFileWriter::Rewrite::Yes), rate_(rate), channels_(channels)
{
    file_.Write(std::string(CanonicalWaveHeaderSize, '\0'));
}

void CanonicalWaveWriter::Add(std::span<const std::int16_t> samples)
{
    // Counting goes on past the limit, so DataBytes and Commit both see the overflow.
    dataBytes_ += samples.size_bytes();
    if (dataBytes_ <= MaxWaveDataBytes)
        file_.Write(SampleBytes(samples));
}

bool CanonicalWaveWriter::Commit()
{
    return dataBytes_ <= MaxWaveDataBytes && file_.WriteAt(0, CanonicalWaveHeader(rate_, channels_, dataBytes_))
        && file_.Commit();
}

} // namespace mfrecode
