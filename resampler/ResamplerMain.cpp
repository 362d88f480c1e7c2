/*
 * Reads one conversion job (source path, destination path, sample rate) from the registry, runs it
 * through the media framework and writes the failure log's text and count back. JobRegistry ties
 * every read and write to the job's key. Run brackets the conversion with Initialize and
 * Uninitialize and wraps it in GuardAllocation. The first missing or invalid value is logged and
 * stops the job before the framework is touched.
 */
#include "resampler/ResamplerMain.h"

#include "platform/RegistryJobs.h"
#include "resampler/FailureLog.h"
#include "resampler/ResamplerJob.h"

#include <string>

namespace drovelsrc {
namespace {

namespace job = platform::drovelsrc;

constexpr const char* kInvalidRateText = "invalid sample rate";

// The job's key is opened, never created: without it nothing is read or written.
class JobRegistry {
public:
    explicit JobRegistry(const platform::RegistryStore& store) : store_(store) {}

    bool RegReadString(std::string_view name, std::string& text) const
    {
        // A missing value and an empty one both read as empty and count as absent.
        text = store_.ReadString(job::Key, name).value_or(std::string());
        return !text.empty();
    }

    // A missing value gives -1, so the caller's check rejects it just like zero or a negative
    // rate.
    int ReadRate() const { return store_.ReadInteger(job::Key, job::ValueSampleRate).value_or(-1); }

    void WriteOutcome(const FailureLog& log) const
    {
        if (!store_.KeyExists(job::Key))
            return;
        store_.WriteString(job::Key, job::ValueResult, log.Text());
        store_.WriteInteger(job::Key, job::ValueErrorCount, log.Count());
    }

private:
    const platform::RegistryStore& store_;
};

int Run(MediaFramework& framework, FailureLog& log, const std::string& source, const std::string& destination,
        std::uint32_t rate)
{
    // Returning here skips Uninitialize, since Initialize did not succeed.
    if (const MediaStatus started = framework.Initialize(); Failed(started)) {
        log.Record(586, started);
        return 1;
    }
    ResamplerJob job(framework, log);
    // Memory a step did not guard against still ends as a counted failure, never an abort.
    const MediaStatus converted =
        GuardAllocation([&] { return job.RunConversion(source, destination, rate); });
    // This adds site 590 for the conversion as a whole, on top of any step site the job logged.
    if (Failed(converted))
        log.Record(590, converted);
    // Runs whether or not the conversion succeeded.
    framework.Uninitialize();
    return Failed(converted) ? 1 : 0;
}

} // namespace

int ResamplerMain(MediaFramework& framework, const platform::RegistryStore& store)
{
    const JobRegistry registry(store);
    FailureLog log;
    int exitCode = 0;
    std::string source;
    std::string destination;
    if (!registry.RegReadString(job::ValueSourcePath, source)) {
        log.RecordMissing(567);
    } else if (!registry.RegReadString(job::ValueDestinationPath, destination)) {
        log.RecordMissing(570);
    } else if (const int rate = registry.ReadRate(); rate <= 0) {
        log.Replace(kInvalidRateText);
    } else {
        exitCode = Run(framework, log, source, destination, static_cast<std::uint32_t>(rate));
    }
    // Written on every path, so a missing value still leaves a result, while the exit code stays 0
    // in that case.
    registry.WriteOutcome(log);
    return exitCode;
}

} // namespace drovelsrc
