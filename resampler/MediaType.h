#pragma once

#include "resampler/MediaStatus.h"

#include <array>
#include <cstdint>
#include <optional>

namespace drovelsrc {

enum class MediaAttribute {
    MajorType,
    Subtype,
    NumChannels,
    SamplesPerSecond,
    BlockAlignment,
    AvgBytesPerSecond,
    BitsPerSample,
    AllSamplesIndependent,
};

namespace major_type {
constexpr std::uint32_t Audio = 1;
}

// Audio subtypes carry the WAVE format tag of the sample encoding.
namespace audio_subtype {
constexpr std::uint32_t Pcm = 1;
constexpr std::uint32_t Float = 3;
}

// A media type: a set of attributes that describe a stream's format.
class MediaType {
public:
    virtual ~MediaType() = default;

    virtual MediaStatus SetAttribute(MediaAttribute key, std::uint32_t value)
    {
        values_[Index(key)] = value;
        return status::Ok;
    }

    std::optional<std::uint32_t> Attribute(MediaAttribute key) const { return values_[Index(key)]; }

    bool Has(MediaAttribute key, std::uint32_t value) const { return Attribute(key) == value; }

private:
    static constexpr std::size_t Index(MediaAttribute key) { return static_cast<std::size_t>(key); }

    std::array<std::optional<std::uint32_t>, 8> values_;
};

} // namespace drovelsrc
