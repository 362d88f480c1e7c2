/*
 * Wraps the real SndfileSoxrFramework so that one chosen call fails on demand. Each wrapper method
 * first asks the shared FaultPlan whether its operation name is the planned one at the planned
 * occurrence. If it is, the method returns the plan's status without calling through; otherwise it
 * forwards to the real object or to the base class. Readers and resamplers wrap real objects only
 * after the real framework has created them, while media types, samples and buffers are base
 * classes with hooks added. All wrappers hold one FaultPlan reference, so calls are counted across
 * every object the framework hands out, and the plan must outlive them all.
 */
#include "tests/resampler/FaultyMediaFramework.h"

using namespace drovelsrc;

namespace twtest {
namespace {

// Only SetAttribute can be made to fail; because the plan's counter is shared, the n-th
// SetAttribute is counted across every media type this framework created, not per object.
class FaultyMediaType : public MediaType {
public:
    explicit FaultyMediaType(FaultPlan& plan) : plan_(plan) {}

    MediaStatus SetAttribute(MediaAttribute key, std::uint32_t value) override
    {
        return plan_.Hit("MediaType::SetAttribute") ? plan_.status : MediaType::SetAttribute(key, value);
    }

private:
    FaultPlan& plan_;
};

// A plain MediaBuffer of maxLength bytes whose length query, Lock and Unlock can each be failed;
// an injected failure returns without touching the out-parameters.
class FaultyBuffer : public MediaBuffer {
public:
    FaultyBuffer(FaultPlan& plan, std::size_t maxLength) : MediaBuffer(maxLength), plan_(plan) {}

    MediaStatus GetCurrentLength(std::size_t& length) const override
    {
        return plan_.Hit("Buffer::GetCurrentLength") ? plan_.status : MediaBuffer::GetCurrentLength(length);
    }

    MediaStatus Lock(std::uint8_t*& data, std::size_t& maxLength, std::size_t& currentLength) override
    {
        return plan_.Hit("Buffer::Lock") ? plan_.status : MediaBuffer::Lock(data, maxLength, currentLength);
    }

    MediaStatus Unlock() override { return plan_.Hit("Buffer::Unlock") ? plan_.status : MediaBuffer::Unlock(); }

private:
    FaultPlan& plan_;
};

// AddBuffer and ConvertToContiguousBuffer can each be failed; an injected AddBuffer failure
// returns before the buffer is handed to the base sample.
class FaultySample : public MediaSample {
public:
    explicit FaultySample(FaultPlan& plan) : plan_(plan) {}

    MediaStatus AddBuffer(std::shared_ptr<MediaBuffer> buffer) override
    {
        return plan_.Hit("Sample::AddBuffer") ? plan_.status : MediaSample::AddBuffer(std::move(buffer));
    }

    MediaStatus ConvertToContiguousBuffer(std::shared_ptr<MediaBuffer>& buffer) override
    {
        return plan_.Hit("Sample::ConvertToContiguousBuffer") ? plan_.status
                                                               : MediaSample::ConvertToContiguousBuffer(buffer);
    }

private:
    FaultPlan& plan_;
};

// Forwards to the owned real reader, except for the planned failure and the two misbehaviours
// handled in ReadSample.
class FaultyReader : public SourceReader {
public:
    FaultyReader(FaultPlan& plan, std::unique_ptr<SourceReader> real) : plan_(plan), real_(std::move(real)) {}

    MediaStatus SetStreamSelection(ReaderStream stream, bool selected) override
    {
        return plan_.Hit("Reader::SetStreamSelection") ? plan_.status : real_->SetStreamSelection(stream, selected);
    }

    MediaStatus SetCurrentMediaType(ReaderStream stream, const MediaType& type) override
    {
        return plan_.Hit("Reader::SetCurrentMediaType") ? plan_.status : real_->SetCurrentMediaType(stream, type);
    }

    MediaStatus GetCurrentMediaType(ReaderStream stream, std::unique_ptr<MediaType>& type) override
    {
        return plan_.Hit("Reader::GetCurrentMediaType") ? plan_.status : real_->GetCurrentMediaType(stream, type);
    }

    MediaStatus ReadSample(ReaderStream stream, std::uint32_t& flags, std::shared_ptr<MediaSample>& sample) override
    {
        // Clearing the outputs first means every injected outcome reaches the caller with no flags
        // and no sample, never stale values from an earlier read.
        flags = 0;
        sample.reset();
        // Only the plan's operation name advances its counter, so these checks do not disturb each
        // other: with Reader::TypeChange at occurrence 2, the first read passes through and the
        // second returns Ok with only the type-changed flag set.
        if (plan_.Hit("Reader::ReadSample"))
            return plan_.status;
        if (plan_.Hit("Reader::TypeChange")) {
            flags = reader_flags::CurrentMediaTypeChanged;
            return status::Ok;
        }
        // Reports success with neither a sample nor any flag set.
        if (plan_.Hit("Reader::NoSample"))
            return status::Ok;
        return real_->ReadSample(stream, flags, sample);
    }

private:
    FaultPlan& plan_;
    std::unique_ptr<SourceReader> real_;
};

// Stands in for the resampler and for both of its interfaces at once, so GetTransform and
// GetProperties hand out this object and every transform or property call passes through the plan
// before reaching the real resampler's interfaces.
class FaultyResampler : public AudioResampler, public Transform, public ResamplerProps {
public:
    FaultyResampler(FaultPlan& plan, std::unique_ptr<AudioResampler> real) : plan_(plan), real_(std::move(real))
    {
        // Fetched straight from the real resampler, so these two calls never count toward the
        // Resampler::GetTransform or Resampler::GetProperties occurrences.
        real_->GetTransform(transform_);
        real_->GetProperties(properties_);
    }

    MediaStatus GetTransform(Transform*& transform) override
    {
        // The pointer is set even when the planned failure is returned.
        transform = this;
        return plan_.Hit("Resampler::GetTransform") ? plan_.status : status::Ok;
    }

    MediaStatus GetProperties(ResamplerProps*& properties) override
    {
        properties = this;
        return plan_.Hit("Resampler::GetProperties") ? plan_.status : status::Ok;
    }

    MediaStatus SetHalfFilterLength(int length) override
    {
        return plan_.Hit("Props::SetHalfFilterLength") ? plan_.status : properties_->SetHalfFilterLength(length);
    }

    MediaStatus SetInputType(std::uint32_t stream, const MediaType& type) override
    {
        return plan_.Hit("Transform::SetInputType") ? plan_.status : transform_->SetInputType(stream, type);
    }

    MediaStatus SetOutputType(std::uint32_t stream, const MediaType& type) override
    {
        return plan_.Hit("Transform::SetOutputType") ? plan_.status : transform_->SetOutputType(stream, type);
    }

    MediaStatus GetInputStatus(std::uint32_t stream, bool& acceptsData) override
    {
        // An injected failure returns before the real query, leaving acceptsData as the caller
        // passed it.
        if (plan_.Hit("Transform::GetInputStatus"))
            return plan_.status;
        const MediaStatus result = transform_->GetInputStatus(stream, acceptsData);
        // Transform::Refuse is a misbehaviour rather than a failure: the real status is kept while
        // acceptsData is forced to false.
        if (plan_.Hit("Transform::Refuse"))
            acceptsData = false;
        return result;
    }

    MediaStatus ProcessMessage(TransformMessage message) override
    {
        return plan_.Hit("Transform::ProcessMessage") ? plan_.status : transform_->ProcessMessage(message);
    }

    MediaStatus ProcessInput(std::uint32_t stream, const MediaSample& sample) override
    {
        return plan_.Hit("Transform::ProcessInput") ? plan_.status : transform_->ProcessInput(stream, sample);
    }

    MediaStatus GetOutputStreamInfo(std::uint32_t stream, OutputStreamInfo& info) override
    {
        return plan_.Hit("Transform::GetOutputStreamInfo") ? plan_.status
                                                            : transform_->GetOutputStreamInfo(stream, info);
    }

    MediaStatus ProcessOutput(std::uint32_t stream, MediaSample& sample) override
    {
        return plan_.Hit("Transform::ProcessOutput") ? plan_.status : transform_->ProcessOutput(stream, sample);
    }

private:
    FaultPlan& plan_;
    // Owns the real resampler; transform_ and properties_ are the interface pointers it returned
    // in the constructor and serve every forwarded call.
    std::unique_ptr<AudioResampler> real_;
    Transform* transform_ = nullptr;
    ResamplerProps* properties_ = nullptr;
};

} // namespace

// Initialize and Startup pass through unless planned to fail, while Uninitialize and Shutdown do
// nothing.
MediaStatus FaultyMediaFramework::Initialize()
{
    return plan_.Hit("Framework::Initialize") ? plan_.status : real_.Initialize();
}

MediaStatus FaultyMediaFramework::Startup()
{
    return plan_.Hit("Framework::Startup") ? plan_.status : real_.Startup();
}

MediaStatus FaultyMediaFramework::CreateSourceReader(const std::string& path, std::unique_ptr<SourceReader>& reader)
{
    // An injected failure returns before the real framework is asked, leaving reader untouched.
    if (plan_.Hit("Framework::CreateSourceReader"))
        return plan_.status;
    std::unique_ptr<SourceReader> real;
    const MediaStatus result = real_.CreateSourceReader(path, real);
    // A real failure is returned as is, with reader untouched and nothing wrapped.
    if (!Failed(result))
        reader = std::make_unique<FaultyReader>(plan_, std::move(real));
    return result;
}

MediaStatus FaultyMediaFramework::CreateMediaType(std::unique_ptr<MediaType>& type)
{
    if (plan_.Hit("Framework::CreateMediaType"))
        return plan_.status;
    // Built without the real framework, as the base MediaType with SetAttribute hooked.
    type = std::make_unique<FaultyMediaType>(plan_);
    return status::Ok;
}

MediaStatus FaultyMediaFramework::CreateResampler(std::unique_ptr<AudioResampler>& resampler)
{
    if (plan_.Hit("Framework::CreateResampler"))
        return plan_.status;
    std::unique_ptr<AudioResampler> real;
    const MediaStatus result = real_.CreateResampler(real);
    // The wrapper takes ownership of the real resampler only on success; a failure status is
    // passed back with resampler untouched.
    if (!Failed(result))
        resampler = std::make_unique<FaultyResampler>(plan_, std::move(real));
    return result;
}

MediaStatus FaultyMediaFramework::CreateSample(std::shared_ptr<MediaSample>& sample)
{
    if (plan_.Hit("Framework::CreateSample"))
        return plan_.status;
    sample = std::make_shared<FaultySample>(plan_);
    return status::Ok;
}

MediaStatus FaultyMediaFramework::CreateMemoryBuffer(std::size_t maxLength, std::shared_ptr<MediaBuffer>& buffer)
{
    if (plan_.Hit("Framework::CreateMemoryBuffer"))
        return plan_.status;
    buffer = std::make_shared<FaultyBuffer>(plan_, maxLength);
    return status::Ok;
}

} // namespace twtest
