/*
 * Runs one conversion job. MfrecodeMain reads the two paths from the registry. Convert checks
 * them, opens the MP3 decoder and streams its samples into a CanonicalWaveWriter. The first
 * failure text, or the done text, goes back as the result.
 */
#include "tools/mfrecode/MfrecodeMain.h"

#include "tools/mfrecode/CanonicalWave.h"
#include "tools/mfrecode/CanonicalWaveWriter.h"
#include "tools/mfrecode/MfrecodeTexts.h"
#include "tools/mfrecode/Mp3Decoder.h"

#include "platform/AtomicFile.h"
#include "platform/RegistryJobs.h"

#include <new>
#include <string>

namespace mfrecode {
namespace {

namespace job = platform::mfrecode;

// The reason the job failed; empty on success.
std::string Convert(const std::string& source, const std::string& destination)
{
    if (source.empty())
        return texts::kNoSource;
    if (destination.empty())
        return texts::kNoDestination;
    // Checked before the decoder opens the source or a writer is made for the destination.
    if (platform::IsSameFile(source, destination))
        return texts::kSameFile;
    Mp3Decoder decoder;
    if (!decoder.Open(source))
        return decoder.ErrorText();
    // Written as decoded; a failure to write waits until the decoder has had its say.
    CanonicalWaveWriter wave(destination, decoder.Rate(), decoder.Channels());
    if (!decoder.DecodeTo([&](std::span<const std::int16_t> samples) { wave.Add(samples); }))
        return decoder.ErrorText();
    // Checked before Commit so that length gets its own text; Commit would only give the general
    // write failure here.
    if (wave.DataBytes() > MaxWaveDataBytes)
        return texts::kTooLong;
    if (!wave.Commit())
        return texts::kCannotWrite;
    return {};
}

} // namespace

int MfrecodeMain(const platform::RegistryStore& store)
{
    // A missing value reads as empty, which Convert reports as no source or no destination.
    const auto read = [&](std::string_view name) { return store.ReadString(job::Key, name).value_or(std::string()); };
    std::string failure;
    try {
        failure = Convert(read(job::ValueSourcePath), read(job::ValueDestinationPath));
    } catch (const std::bad_alloc&) {
        failure = texts::kOutOfMemory;
    }
    store.WriteString(job::Key, job::ValueResult, failure.empty() ? texts::kDone : failure);
    // The exit code mirrors the result: 0 only when "ok" was written.
    return failure.empty() ? 0 : 1;
}

} // namespace mfrecode
