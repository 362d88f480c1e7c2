#pragma once

#include "resampler/AudioResampler.h"

#include <soxr.h>

#include <cstdint>
#include <vector>

namespace drovelsrc {

// The audio resampler on libsoxr: interleaved 32-bit float of any rate and channel count in,
// 16-bit mono PCM out. Channels are averaged, the rate is changed with soxr (skipped when the
// rates are equal), and samples are rounded and clipped to 16 bits.
class SoxrResampler : public AudioResampler, public Transform, public ResamplerProps {
public:
    SoxrResampler() = default;
    ~SoxrResampler() override;
    SoxrResampler(const SoxrResampler&) = delete;
    SoxrResampler& operator=(const SoxrResampler&) = delete;

    MediaStatus GetTransform(Transform*& transform) override;
    MediaStatus GetProperties(ResamplerProps*& properties) override;

    MediaStatus SetHalfFilterLength(int length) override;

    MediaStatus SetInputType(std::uint32_t stream, const MediaType& type) override;
    MediaStatus SetOutputType(std::uint32_t stream, const MediaType& type) override;
    MediaStatus GetInputStatus(std::uint32_t stream, bool& acceptsData) override;
    MediaStatus ProcessMessage(TransformMessage message) override;
    MediaStatus ProcessInput(std::uint32_t stream, const MediaSample& sample) override;
    MediaStatus GetOutputStreamInfo(std::uint32_t stream, OutputStreamInfo& info) override;
    MediaStatus ProcessOutput(std::uint32_t stream, MediaSample& sample) override;

private:
    bool TypesSet() const { return channels_ > 0 && outputRate_ > 0; }
    bool Resamples() const { return inputRate_ != outputRate_; }
    MediaStatus BeginStreaming();
    void Flush();
    MediaStatus Convert(const MediaSample& sample);
    void MixToMono(const std::uint8_t* bytes, std::size_t frames);
    MediaStatus Resample(const float* input, std::size_t frames);
    // Empties the pending output once it has all been taken.
    void DropTaken();
    void AppendPending(const float* samples, std::size_t count);

    std::uint32_t channels_ = 0;
    std::uint32_t inputRate_ = 0;
    std::uint32_t outputRate_ = 0;
    int halfFilterLength_ = 60;
    soxr_t soxr_ = nullptr;
    std::vector<float> interleaved_;
    std::vector<float> mono_;
    std::vector<float> resampled_;
    std::vector<std::int16_t> pending_;
    std::size_t pendingStart_ = 0;
};

} // namespace drovelsrc
