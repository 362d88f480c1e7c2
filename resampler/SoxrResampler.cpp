#include "resampler/SoxrResampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace drovelsrc {
namespace {

constexpr int kBestHalfFilterLength = 60;
// The most output one call to soxr may give, so the buffer stays small whatever the rates.
constexpr std::size_t kOutputBlock = 8192;
// Source and output rates alike: outside these a header claims a rate no sound is recorded at,
// and the ratio of the two would turn a small file into gigabytes.
constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 768000;

bool SupportedRate(const MediaType& type)
{
    const std::uint32_t rate = type.Attribute(MediaAttribute::SamplesPerSecond).value_or(0);
    return rate >= kMinRate && rate <= kMaxRate;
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

// Full scale is 1.0; rounds to nearest (ties to even) and clips to the 16-bit range, NaN gives 0.
// Adding and taking away 1.5 x 2^23 rounds any value of the clipped range exactly as lrintf
// does. Whole groups of a fixed size keep the loop free of calls and branches, so the compiler
// turns each group into a few vector instructions.
std::int16_t ToPcm16(float sample)
{
    constexpr float kRounder = 12582912.0f;
    float scaled = sample * 32768.0f;
    scaled = scaled == scaled ? scaled : 0.0f;
    scaled = std::min(std::max(scaled, -32768.0f), 32767.0f);
    return static_cast<std::int16_t>(static_cast<int>((scaled + kRounder) - kRounder));
}

void ToPcm16(const float* samples, std::int16_t* out, std::size_t count)
{
    constexpr std::size_t kGroup = 16;
    std::size_t i = 0;
    for (; i + kGroup <= count; i += kGroup) {
        // Loaded first: the output could overlap the input as far as the compiler knows.
        float group[kGroup];
        std::memcpy(group, samples + i, sizeof group);
        for (std::size_t j = 0; j < kGroup; ++j)
            out[i + j] = ToPcm16(group[j]);
    }
    for (; i < count; ++i)
        out[i] = ToPcm16(samples[i]);
}

// The 16-bit samples as little-endian bytes.
void CopyLittleEndian(const std::int16_t* samples, std::uint8_t* out, std::size_t count)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, samples, count * sizeof(std::int16_t));
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = static_cast<std::uint16_t>(samples[i]);
        out[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
        out[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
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
    return GuardAllocation([&] { return Convert(sample); });
}

MediaStatus SoxrResampler::Convert(const MediaSample& sample)
{
    const std::size_t frameBytes = sizeof(float) * channels_;
    mono_.clear();
    for (std::size_t b = 0; b < sample.BufferCount(); ++b) {
        const MediaBuffer& buffer = sample.Buffer(b);
        if (buffer.CurrentLength() % frameBytes != 0)
            return status::InvalidArgument;
        MixToMono(buffer.Data(), buffer.CurrentLength() / frameBytes);
    }
    if (!Resamples()) {
        AppendPending(mono_.data(), mono_.size());
        return status::Ok;
    }
    return Resample(mono_.data(), mono_.size());
}

void SoxrResampler::MixToMono(const std::uint8_t* bytes, std::size_t frames)
{
    const std::size_t start = mono_.size();
    mono_.resize(start + frames);
    float* out = mono_.data() + start;
    if (channels_ == 1) {
        std::memcpy(out, bytes, frames * sizeof(float));
        return;
    }
    interleaved_.resize(frames * channels_);
    std::memcpy(interleaved_.data(), bytes, interleaved_.size() * sizeof(float));
    const float scale = 1.0f / static_cast<float>(channels_);
    const float* in = interleaved_.data();
    for (std::size_t n = 0; n < frames; ++n, in += channels_) {
        float sum = 0.0f;
        for (std::size_t c = 0; c < channels_; ++c)
            sum += in[c];
        out[n] = sum * scale;
    }
}

// A null input drains what soxr still holds. Output is taken in blocks of bounded size, so the
// buffer does not grow with the ratio of the rates.
MediaStatus SoxrResampler::Resample(const float* input, std::size_t frames)
{
    resampled_.resize(kOutputBlock);
    // Room for all the output of this input at once: growing by doubling would copy it over and over.
    DropTaken();
    pending_.reserve(pending_.size() + frames * outputRate_ / inputRate_ + kOutputBlock);
    std::size_t consumed = 0;
    std::size_t produced = 0;
    do {
        std::size_t used = 0;
        const float* next = input != nullptr ? input + consumed : nullptr;
        if (soxr_process(soxr_, next, frames - consumed, &used, resampled_.data(), kOutputBlock, &produced) != nullptr)
            return status::Fail;
        consumed += used;
        AppendPending(resampled_.data(), produced);
    } while (input != nullptr ? consumed < frames || produced == kOutputBlock : produced > 0);
    return status::Ok;
}

void SoxrResampler::DropTaken()
{
    if (pendingStart_ == pending_.size()) {
        pending_.clear();
        pendingStart_ = 0;
    }
}

void SoxrResampler::AppendPending(const float* samples, std::size_t count)
{
    DropTaken();
    const std::size_t start = pending_.size();
    pending_.resize(start + count);
    ToPcm16(samples, pending_.data() + start, count);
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
    CopyLittleEndian(pending_.data() + pendingStart_, buffer.Data(), count);
    buffer.SetCurrentLength(count * sizeof(std::int16_t));
    pendingStart_ += count;
    return status::Ok;
}

} // namespace drovelsrc
