#pragma once

#include "SndfileSoxrFramework.h"

#include <string>
#include <string_view>

namespace twtest {

// Which call fails: the `occurrence`-th call of `operation` ("Transform::ProcessInput", ...)
// answers `status`. Some operations stand for a misbehaviour instead of a failure:
// "Reader::TypeChange", "Reader::NoSample" and "Transform::Refuse".
struct FaultPlan {
    std::string operation;
    int occurrence = 1;
    resampler::MediaStatus status = 0x80040201;
    int calls = 0;

    bool Hit(std::string_view name)
    {
        return name == operation && ++calls == occurrence;
    }
};

// The real media framework with every object it hands out wrapped so that one call can fail.
class FaultyMediaFramework : public resampler::MediaFramework {
public:
    explicit FaultyMediaFramework(FaultPlan& plan) : plan_(plan) {}

    resampler::MediaStatus Initialize() override;
    void Uninitialize() override {}
    resampler::MediaStatus Startup() override;
    void Shutdown() override {}

    resampler::MediaStatus CreateSourceReader(const std::string& path,
                                              std::unique_ptr<resampler::SourceReader>& reader) override;
    resampler::MediaStatus CreateMediaType(std::unique_ptr<resampler::MediaType>& type) override;
    resampler::MediaStatus CreateResampler(std::unique_ptr<resampler::AudioResampler>& resampler) override;
    resampler::MediaStatus CreateSample(std::shared_ptr<resampler::MediaSample>& sample) override;
    resampler::MediaStatus CreateMemoryBuffer(std::size_t maxLength,
                                              std::shared_ptr<resampler::MediaBuffer>& buffer) override;

private:
    FaultPlan& plan_;
    resampler::SndfileSoxrFramework real_;
};

} // namespace twtest
