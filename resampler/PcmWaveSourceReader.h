#pragma once

#include "resampler/FloatSourceReader.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace drovelsrc {

// A source reader for the plainest WAVE file: the 44-byte header of 16-bit PCM followed by
// whole frames up to the end of the file. It gives the very floats libsndfile gives for it
// (each sample / 32768), without loading libsndfile.
class PcmWaveSourceReader : public FloatSourceReader {
public:
    // None when the file cannot be opened or is not such a WAVE.
    static std::unique_ptr<SourceReader> Open(const std::string& path);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using File = std::unique_ptr<std::FILE, FileCloser>;

    PcmWaveSourceReader(File file, std::uint32_t channels, std::uint32_t rate, std::int64_t frames);
    std::optional<std::int64_t> ReadFrames(float* out, std::int64_t count) override;

    File file_;
    std::uint32_t channels_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace drovelsrc
