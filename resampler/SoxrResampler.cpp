#include "resampler/SoxrResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drovelsrc {
namespace {

constexpr int kBestHalfFilterLength = 60;
constexpr std::size_t kDrainBlock = 8192;
// Rates above this are refused rather than met with gigabytes of output per second of sound.
constexpr std::uint32_t kMaxRate = 768000;

bool SupportedRate(const MediaType& type)
{
    const std::uint32_t rate = type.Attribute(MediaAttribute::SamplesPerSecond).value_or(0);
    return rate > 0 && rate <= kMaxRate;
}

bool IsMonoPcm16(const MediaType& type)
{
    return type.Has(MediaAttribute::MajorType, major_type::Audio) &&
           type.Has(MediaAttribute::Subtype, audio_subtype::Pcm) && type.Has(MediaAttribute::NumChannels, 1) &&
           type.Has(MediaAttribute::BitsPerSample, 16) && type.Has(MediaAttribute::BlockAlignment, 2) &&
           SupportedRate(type);
}

bool IsFloat32(const MediaType& type)
{
    return type.Has(MediaAttribute::MajorType, major_type::Audio) &&
           type.Has(MediaAttribute::Subtype, audio_subtype::Float) &&
           type.Has(MediaAttribute::BitsPerSample, 32) &&
           type.Attribute(MediaAttribute::NumChannels).value_or(0) > 0 && SupportedRate(type);
}

// Full scale is 1.0; rounds to nearest and clips to the 16-bit range.
std::int16_t ToPcm16(float sample)
{
    const float scaled = sample * 32768.0f;
    if (std::isnan(scaled))
        return 0;
    if (scaled <= -32768.0f)
        return -32768;
    if (scaled >= 32767.0f)
        return 32767;
    return static_cast<std::int16_t>(std::lrintf(scaled));
}

} // namespace

SoxrResampler::~SoxrResampler()
{
    soxr_delete(soxr_);
}

MediaStatus SoxrResampler::GetTransform(Transform*& transform)
{
    transform = this;
    return status::Ok;
}

MediaStatus SoxrResampler::GetProperties(ResamplerProps*& properties)
{
    properties = this;
    return status::Ok;
}

MediaStatus SoxrResampler::SetHalfFilterLength(int length)
{
    if (length < 1 || length > kBestHalfFilterLength)
        return status::InvalidArgument;
    halfFilterLength_ = length;
    return status::Ok;
}

MediaStatus SoxrResampler::SetInputType(std::uint32_t stream, const MediaType& type)
{
    if (stream != 0)
        return status::InvalidStreamNumber;
    if (!IsFloat32(type))
        return status::InvalidMediaType;
    channels_ = *type.Attribute(MediaAttribute::NumChannels);
    inputRate_ = *type.Attribute(MediaAttribute::SamplesPerSecond);
    return status::Ok;
}

MediaStatus SoxrResampler::SetOutputType(std::uint32_t stream, const MediaType& type)
{
    if (stream != 0)
        return status::InvalidStreamNumber;
    if (!IsMonoPcm16(type))
        return status::InvalidMediaType;
    outputRate_ = *type.Attribute(MediaAttribute::SamplesPerSecond);
    return status::Ok;
}

MediaStatus SoxrResampler::GetInputStatus(std::uint32_t stream, bool& acceptsData)
{
    if (stream != 0)
        return status::InvalidStreamNumber;
    if (!TypesSet())
        return status::TypeNotSet;
    acceptsData = pendingStart_ == pending_.size();
    return status::Ok;
}

MediaStatus SoxrResampler::BeginStreaming()
{
    if (!TypesSet())
        return status::TypeNotSet;
    if (!Resamples() || soxr_ != nullptr)
        return status::Ok;
    const unsigned long recipe = halfFilterLength_ >= kBestHalfFilterLength ? SOXR_HQ : SOXR_MQ;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(recipe, 0);
    soxr_error_t error = nullptr;
    soxr_ = soxr_create(inputRate_, outputRate_, 1, &error, &io, &quality, nullptr);
    return error == nullptr ? status::Ok : status::Fail;
}

void SoxrResampler::Flush()
{
    pending_.clear();
    pendingStart_ = 0;
    if (soxr_ != nullptr)
        soxr_clear(soxr_);
}

MediaStatus SoxrResampler::ProcessMessage(TransformMessage message)
{
    switch (message) {
    case TransformMessage::Flush:
        Flush();
        return status::Ok;
    case TransformMessage::BeginStreaming:
    case TransformMessage::StartOfStream:
        return BeginStreaming();
    case TransformMessage::Drain:
        return soxr_ != nullptr ? Resample(nullptr, 0) : status::Ok;
    }
    return status::InvalidArgument;
}

MediaStatus SoxrResampler::ProcessInput(std::uint32_t stream, const MediaSample& sample)
{
    if (stream != 0)
        return status::InvalidStreamNumber;
    if (pendingStart_ != pending_.size())
        return status::NotAccepting;
    if (const MediaStatus started = BeginStreaming(); Failed(started))
        return started;
    const std::size_t frameBytes = sizeof(float) * channels_;
    mono_.clear();
    for (std::size_t b = 0; b < sample.BufferCount(); ++b) {
        const MediaBuffer& buffer = sample.Buffer(b);
        if (buffer.CurrentLength() % frameBytes != 0)
            return status::InvalidArgument;
        interleaved_.resize(buffer.CurrentLength() / sizeof(float));
        std::memcpy(interleaved_.data(), buffer.Data(), buffer.CurrentLength());
        MixToMono();
    }
    if (!Resamples()) {
        AppendPending(mono_.data(), mono_.size());
        return status::Ok;
    }
    return Resample(mono_.data(), mono_.size());
}

void SoxrResampler::MixToMono()
{
    const float scale = 1.0f / static_cast<float>(channels_);
    for (std::size_t at = 0; at < interleaved_.size(); at += channels_) {
        float sum = 0.0f;
        for (std::size_t c = 0; c < channels_; ++c)
            sum += interleaved_[at + c];
        mono_.push_back(sum * scale);
    }
}

// A null input drains what soxr still holds.
MediaStatus SoxrResampler::Resample(const float* input, std::size_t frames)
{
    const double ratio = static_cast<double>(outputRate_) / inputRate_;
    const auto capacity = std::max(kDrainBlock, static_cast<std::size_t>(std::ceil(frames * ratio)) + 64);
    resampled_.resize(capacity);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    do {
        std::size_t used = 0;
        const float* next = input != nullptr ? input + consumed : nullptr;
        if (soxr_process(soxr_, next, frames - consumed, &used, resampled_.data(), capacity, &produced) != nullptr)
            return status::Fail;
        consumed += used;
        AppendPending(resampled_.data(), produced);
    } while (input != nullptr ? consumed < frames || produced == capacity : produced > 0);
    return status::Ok;
}

void SoxrResampler::AppendPending(const float* samples, std::size_t count)
{
    if (pendingStart_ == pending_.size()) {
        pending_.clear();
        pendingStart_ = 0;
    }
    pending_.reserve(pending_.size() + count);
    for (std::size_t i = 0; i < count; ++i)
        pending_.push_back(ToPcm16(samples[i]));
}

MediaStatus SoxrResampler::GetOutputStreamInfo(std::uint32_t stream, OutputStreamInfo& info)
{
    if (stream != 0)
        return status::InvalidStreamNumber;
    info.sampleSize = sizeof(std::int16_t);
    return status::Ok;
}

MediaStatus SoxrResampler::ProcessOutput(std::uint32_t stream, MediaSample& sample)
{
    if (stream != 0)
        return status::InvalidStreamNumber;
    if (pendingStart_ == pending_.size())
        return status::NeedMoreInput;
    if (sample.BufferCount() == 0 || sample.Buffer(0).MaxLength() < sizeof(std::int16_t))
        return status::InvalidArgument;
    MediaBuffer& buffer = sample.Buffer(0);
    const std::size_t count = std::min(pending_.size() - pendingStart_, buffer.MaxLength() / sizeof(std::int16_t));
    std::uint8_t* out = buffer.Data();
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = static_cast<std::uint16_t>(pending_[pendingStart_ + i]);
        out[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
        out[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    buffer.SetCurrentLength(count * sizeof(std::int16_t));
    pendingStart_ += count;
    return status::Ok;
}

} // namespace drovelsrc
