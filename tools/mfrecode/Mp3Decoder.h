#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

struct mpg123_handle_struct;

namespace mfrecode {

// Decodes an MP3 file to 16-bit samples with libmpg123, at the file's own rate and with its own
// channels (interleaved), handing them on block by block. A file whose rate or channels change
// on the way is refused.
class Mp3Decoder {
public:
    using Consumer = std::function<void(std::span<const std::int16_t>)>;

    // Opens the file and reads its format; false on failure, ErrorText() then says why.
    bool Open(const std::filesystem::path& path);
    long Rate() const { return rate_; }
    int Channels() const { return channels_; }
    // Decodes the whole stream into consume; false when it breaks off or holds no samples.
    bool DecodeTo(const Consumer& consume);

    const std::string& ErrorText() const { return error_; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    struct HandleCloser {
        void operator()(mpg123_handle_struct* handle) const;
    };

    bool Fail(std::string text);

    // In the order that closes the decoder before its file, and the file before its buffer.
    std::unique_ptr<char[]> readBuffer_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::unique_ptr<mpg123_handle_struct, HandleCloser> handle_;
    long rate_ = 0;
    int channels_ = 0;
    std::string error_;
};

} // namespace mfrecode
