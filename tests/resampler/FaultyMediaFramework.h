#pragma once

#include "resampler/SndfileSoxrFramework.h"

#include <string>
#include <string_view>

namespace twtest {

// Which call fails: the `occurrence`-th call of `operation` ("Transform::ProcessInput", ...)
// answers `status`. Some operations stand for a misbehaviour instead of a failure:
// "Reader::TypeChange", "Reader::NoSample" and "Transform::Refuse".
struct FaultPlan {
    std::string operation;
    int occurrence = 1;
    drovelsrc::MediaStatus status = 0x80040201;
    int calls = 0;

    bool Hit(std::string_view name)
    {
        return name == operation && ++calls == occurrence;
    }
};

// The real media framework with every object it hands out wrapped so that one call can fail.
class FaultyMediaFramework : public drovelsrc::MediaFramework {
public:
    explicit FaultyMediaFramework(FaultPlan& plan) : plan_(plan) {}

    drovelsrc::MediaStatus Initialize() override;
    void Uninitialize() override {}
    drovelsrc::MediaStatus Startup() override;
    void Shutdown() override {}

    drovelsrc::MediaStatus CreateSourceReader(const std::string& path,
                                              std::unique_ptr<drovelsrc::SourceReader>& reader) override;
    drovelsrc::MediaStatus CreateMediaType(std::unique_ptr<drovelsrc::MediaType>& type) override;
    drovelsrc::MediaStatus CreateResampler(std::unique_ptr<drovelsrc::AudioResampler>& resampler) override;
    drovelsrc::MediaStatus CreateSample(std::shared_ptr<drovelsrc::MediaSample>& sample) override;
    drovelsrc::MediaStatus CreateMemoryBuffer(std::size_t maxLength,
                                              std::shared_ptr<drovelsrc::MediaBuffer>& buffer) override;

private:
    FaultPlan& plan_;
    drovelsrc::SndfileSoxrFramework real_;
};

} // namespace twtest
