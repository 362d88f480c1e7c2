/*
 * Runs one conversion of an audio file to mono 16-bit PCM at a chosen rate. It starts the
 * framework, opens a float reader on the source, sets up the resampler transform, streams samples
 * through it into builder_ and saves the result. Most media calls go through Step with a site
 * number, so a failure lands in log_ under that site and status. RunConversion wraps Convert and
 * tears the objects down afterwards.
 */
#include "resampler/ResamplerJob.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace drovelsrc {
namespace {

constexpr const char* kNotAcceptingText = "E: ApplyTransform() pTransform->GetInputStatus() not accept data.\n";
constexpr const char* kTypeChangeText = "Type change - not supported by WAVE file format.\n";
constexpr const char* kNoSampleText = "No sample\n";
// Prefixed to a save error text before that text goes into the failure log.
constexpr const char* kWaveErrorPrefix = "wave: ";
// A WAVE larger than its 32-bit size fields can say.
constexpr MediaStatus kFileTooLarge = 0x800700DF;

constexpr std::uint32_t kOutputChannels = 1;
constexpr std::uint32_t kOutputBits = 16;
constexpr int kHalfFilterLength = 60;

} // namespace

MediaStatus ResamplerJob::Step(int site, MediaStatus status)
{
    // A success passes through unrecorded. A failure is logged and still returned, so a caller can
    // log it and stop with one test.
    if (Failed(status))
        log_.Record(site, status);
    return status;
}

MediaStatus ResamplerJob::RunConversion(const std::string& sourcePath, const std::string& destinationPath,
                                        std::uint32_t rate)
{
    rate_ = rate;
    const MediaStatus result = Convert(sourcePath, destinationPath);
    // transform_ is valid only while resampler_ lives, so it is cleared before the resampler is
    // released. The framework is shut down after the reader and the resampler are gone.
    builder_.Discard();
    transform_ = nullptr;
    resampler_.reset();
    reader_.reset();
    framework_.Shutdown();
    return result;
}

MediaStatus ResamplerJob::Convert(const std::string& sourcePath, const std::string& destinationPath)
{
    // An output that names the source fails as its save would, before anything is written.
    if (platform::IsSameFile(sourcePath, destinationPath)) {
        // Counted like a failed save with the EBUSY text, yet Ok is returned, so only the log
        // tells the caller.
        log_.ReplaceCounted(kWaveErrorPrefix + ScrambledWriter::SaveErrorText(EBUSY));
        return status::Ok;
    }
    // Each site number becomes the L<site> of the log entry if its step fails.
    if (const auto s = Step(518, framework_.Startup()); Failed(s))
        return s;
    if (const auto s = Step(524, framework_.CreateSourceReader(sourcePath, reader_)); Failed(s))
        return s;
    std::unique_ptr<MediaType> inputType;
    if (const auto s = Step(527, ConfigureSourceReader(inputType)); Failed(s))
        return s;
    if (const auto s = Step(530, CreateResampler(*inputType)); Failed(s))
        return s;
    // Written as converted; a failure to write is told only for a conversion that succeeds.
    builder_.Begin(destinationPath);
    const MediaStatus transformed = Step(537, ApplyTransform());
    if (Failed(transformed))
        return transformed;
    // The save runs only after a successful transform. A failed save is logged as counted text but
    // does not change the returned status.
    if (!builder_.SaveWave(rate_))
        log_.ReplaceCounted(kWaveErrorPrefix + builder_.ErrorText());
    return transformed;
}

MediaStatus ResamplerJob::ConfigureSourceReader(std::unique_ptr<MediaType>& inputType)
{
    // Every stream is deselected before the first audio stream is selected, so only that stream is
    // read.
    if (const auto s = Step(467, reader_->SetStreamSelection(ReaderStream::All, false)); Failed(s))
        return s;
    if (const auto s = Step(469, reader_->SetStreamSelection(ReaderStream::FirstAudio, true)); Failed(s))
        return s;
    // Only the major type and subtype are requested; the full input type, as the reader reports
    // it, comes back through GetCurrentMediaType.
    std::unique_ptr<MediaType> partial;
    if (const auto s = Step(472, framework_.CreateMediaType(partial)); Failed(s))
        return s;
    if (const auto s = Step(474, partial->SetAttribute(MediaAttribute::MajorType, major_type::Audio)); Failed(s))
        return s;
    if (const auto s = Step(476, partial->SetAttribute(MediaAttribute::Subtype, audio_subtype::Float)); Failed(s))
        return s;
    if (const auto s = Step(481, reader_->SetCurrentMediaType(ReaderStream::FirstAudio, *partial)); Failed(s))
        return s;
    if (const auto s = Step(485, reader_->GetCurrentMediaType(ReaderStream::FirstAudio, inputType)); Failed(s))
        return s;
    return Step(489, reader_->SetStreamSelection(ReaderStream::FirstAudio, true));
}

MediaStatus ResamplerJob::CreateResampler(const MediaType& inputType)
{
    if (const auto s = Step(216, framework_.CreateResampler(resampler_)); Failed(s))
        return s;
    // The transform and properties pointers are borrowed from resampler_ and stay valid only while
    // it lives.
    if (const auto s = Step(218, resampler_->GetTransform(transform_)); Failed(s))
        return s;
    if (const auto s = Step(220, transform_->SetInputType(0, inputType)); Failed(s))
        return s;
    std::unique_ptr<MediaType> outputType;
    if (const auto s = Step(222, CreatePcmMediaType(outputType)); Failed(s))
        return s;
    if (const auto s = Step(223, transform_->SetOutputType(0, *outputType)); Failed(s))
        return s;
    ResamplerProps* properties = nullptr;
    if (const auto s = Step(225, resampler_->GetProperties(properties)); Failed(s))
        return s;
    return Step(227, properties->SetHalfFilterLength(kHalfFilterLength));
}

MediaStatus ResamplerJob::CreatePcmMediaType(std::unique_ptr<MediaType>& type)
{
    if (const auto s = Step(142, framework_.CreateMediaType(type)); Failed(s))
        return s;
    // With one channel of 16 bits a frame is 2 bytes, so at 16000 Hz the byte rate is 32000.
    const std::uint32_t blockAlign = kOutputChannels * kOutputBits / 8;
    const std::pair<int, std::pair<MediaAttribute, std::uint32_t>> attributes[] = {
        {143, {MediaAttribute::MajorType, major_type::Audio}},
        {144, {MediaAttribute::Subtype, audio_subtype::Pcm}},
        {145, {MediaAttribute::NumChannels, kOutputChannels}},
        {146, {MediaAttribute::SamplesPerSecond, rate_}},
        {147, {MediaAttribute::BlockAlignment, blockAlign}},
        {149, {MediaAttribute::AvgBytesPerSecond, blockAlign * rate_}},
        {150, {MediaAttribute::BitsPerSample, kOutputBits}},
        {151, {MediaAttribute::AllSamplesIndependent, 1}},
    };
    // Attributes are set in the listed order, and the first failure stops the loop, logged under
    // its own site.
    for (const auto& [site, attribute] : attributes)
        if (const auto s = Step(site, type->SetAttribute(attribute.first, attribute.second)); Failed(s))
            return s;
    return status::Ok;
}

// Feeds every sample of the stream to the transform, takes all output after each one, and
// drains the transform at the end so that no tail is lost.
MediaStatus ResamplerJob::ApplyTransform()
{
    // Starts at two bytes per output frame times the rate, which is one second of mono 16-bit
    // output: 32000 bytes at 16000 Hz.
    bufferSize_ = std::size_t{2} * rate_;
    bool acceptsData = false;
    if (const auto s = Step(354, transform_->GetInputStatus(0, acceptsData)); Failed(s))
        return s;
    if (!acceptsData) {
        std::fputs(kNotAcceptingText, stdout);
        // This refusal is printed but not logged, because it does not pass through Step.
        return status::Fail;
    }
    const std::pair<int, TransformMessage> startMessages[] = {
        {362, TransformMessage::Flush},
        {363, TransformMessage::BeginStreaming},
        {364, TransformMessage::StartOfStream},
    };
    for (const auto& [site, message] : startMessages)
        if (const auto s = Step(site, transform_->ProcessMessage(message)); Failed(s))
            return s;
    for (;;) {
        std::uint32_t flags = 0;
        std::shared_ptr<MediaSample> sample;
        // A read failure is returned without a log entry, because it does not pass through Step.
        if (const auto s = reader_->ReadSample(ReaderStream::FirstAudio, flags, sample); Failed(s))
            return s;
        if (flags & reader_flags::CurrentMediaTypeChanged) {
            std::fputs(kTypeChangeText, stdout);
            return status::Fail;
        }
        if (flags & reader_flags::EndOfStream)
            break;
        // A missing sample without the end flag is reported and skipped, and reading goes on.
        if (!sample) {
            std::fputs(kNoSampleText, stdout);
            continue;
        }
        if (const auto s = Step(391, transform_->ProcessInput(0, *sample)); Failed(s))
            return s;
        if (const auto s = PullOutput(); Failed(s))
            return s;
    }
    // Drain makes the transform release the data it still holds, and the final PullOutput collects
    // that tail.
    if (const auto s = Step(365, transform_->ProcessMessage(TransformMessage::Drain)); Failed(s))
        return s;
    return PullOutput();
}

// Takes output samples until the transform needs more input.
MediaStatus ResamplerJob::PullOutput()
{
    for (;;) {
        OutputStreamInfo info;
        if (const auto s = Step(393, transform_->GetOutputStreamInfo(0, info)); Failed(s))
            return s;
        // The buffer size only grows, to the larger of its current value and the transform's
        // stated sample size.
        bufferSize_ = std::max(bufferSize_, info.sampleSize);
        std::shared_ptr<MediaSample> sample;
        if (const auto s = Step(398, framework_.CreateSample(sample)); Failed(s))
            return s;
        std::shared_ptr<MediaBuffer> buffer;
        if (const auto s = Step(399, framework_.CreateMemoryBuffer(bufferSize_, buffer)); Failed(s))
            return s;
        if (const auto s = Step(400, sample->AddBuffer(buffer)); Failed(s))
            return s;
        const MediaStatus output = transform_->ProcessOutput(0, *sample);
        // NeedMoreInput is the normal end of pulling and is not logged.
        if (output == status::NeedMoreInput)
            return status::Ok;
        if (const auto s = Step(401, output); Failed(s))
            return s;
        if (const auto s = CollectOutputSamples(*sample); Failed(s))
            return s;
    }
}

MediaStatus ResamplerJob::CollectOutputSamples(MediaSample& sample)
{
    std::shared_ptr<MediaBuffer> buffer;
    if (const auto s = Step(312, sample.ConvertToContiguousBuffer(buffer)); Failed(s))
        return s;
    std::size_t length = 0;
    if (const auto s = Step(313, buffer->GetCurrentLength(length)); Failed(s))
        return s;
    std::uint8_t* data = nullptr;
    std::size_t maxLength = 0;
    std::size_t currentLength = 0;
    if (const auto s = Step(314, buffer->Lock(data, maxLength, currentLength)); Failed(s))
        return s;
    const MediaStatus added = GuardAllocation([&] {
        // The output is mono 16-bit, so half the byte length is the sample count: 6400 bytes give
        // 3200 samples. If AddChunk refuses, the result is kFileTooLarge; a failed allocation
        // gives OutOfMemory.
        return builder_.AddChunk(data, std::min(length, maxLength) / 2) ? status::Ok : kFileTooLarge;
    });
    // The buffer is unlocked before the AddChunk result is returned, so a failed add still leaves
    // it unlocked.
    if (const auto s = Step(328, buffer->Unlock()); Failed(s))
        return s;
    return added;
}

} // namespace drovelsrc
