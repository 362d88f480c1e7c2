#pragma once

#include "resampler/FloatSourceReader.h"

#include <sndfile.h>

#include <string>

namespace drovelsrc {

struct SndfileApi;

// A source reader on libsndfile, for any sound file it decodes.
class SndfileSourceReader : public FloatSourceReader {
public:
    ~SndfileSourceReader() override;

    // Opens the file; FileNotFound when it does not exist, UnsupportedFormat when it cannot be
    // decoded, Fail when libsndfile cannot be loaded.
    static MediaStatus Open(const std::string& path, std::unique_ptr<SourceReader>& reader);

private:
    SndfileSourceReader(const SndfileApi& api, SNDFILE* file, const SF_INFO& info);
    std::optional<std::int64_t> ReadFrames(float* out, std::int64_t count) override;

    const SndfileApi& api_;
    SNDFILE* file_;
};

} // namespace drovelsrc
