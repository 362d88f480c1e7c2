#pragma once

#include "resampler/SourceReader.h"

#include <sndfile.h>

#include <string>

namespace drovelsrc {

// A source reader on libsndfile: one audio stream, decoded to interleaved 32-bit float
// at the file's own rate and channel count.
class SndfileSourceReader : public SourceReader {
public:
    ~SndfileSourceReader() override;

    // Opens the file; FileNotFound when it does not exist, UnsupportedFormat when it cannot be decoded.
    static MediaStatus Open(const std::string& path, std::unique_ptr<SourceReader>& reader);

    MediaStatus SetStreamSelection(ReaderStream stream, bool selected) override;
    MediaStatus SetCurrentMediaType(ReaderStream stream, const MediaType& type) override;
    MediaStatus GetCurrentMediaType(ReaderStream stream, std::unique_ptr<MediaType>& type) override;
    MediaStatus ReadSample(ReaderStream stream, std::uint32_t& flags, std::shared_ptr<MediaSample>& sample) override;

private:
    SndfileSourceReader(SNDFILE* file, const SF_INFO& info) : file_(file), info_(info) {}
    MediaStatus ReadBlock(std::uint32_t& flags, std::shared_ptr<MediaSample>& sample);

    SNDFILE* file_;
    SF_INFO info_;
    bool selected_ = true;
    sf_count_t framesRead_ = 0;
};

} // namespace drovelsrc
