/*
 * Wraps libmpg123 for one MP3 file. Open allows only signed 16-bit output at every rate the
 * library lists, reads through a large stdio buffer with its own read and seek callbacks, and
 * records the first format. DecodeTo pulls fixed blocks and passes each non-empty one on. Every
 * failure stores a texts string through Fail, which returns false.
 */
#include "tools/mfrecode/Mp3Decoder.h"

#include "tools/mfrecode/MfrecodeTexts.h"

#include <mpg123.h>

#include <vector>

namespace mfrecode {
namespace {

// libmpg123 reads a frame at a time; a large stdio buffer makes few system calls of them.
constexpr std::size_t kReadBuffer = std::size_t{1} << 20;
// Samples decoded and handed on at once.
constexpr std::size_t kDecodeBlock = std::size_t{1} << 16;

mpg123_ssize_t ReadFile(void* file, void* buffer, std::size_t bytes)
{
    auto* stream = static_cast<std::FILE*>(file);
    const std::size_t got = std::fread(buffer, 1, bytes, stream);
    // Gives -1 only when nothing was read and the stream reports an error; 0 at end of file passes
    // through as a count.
    return got == 0 && std::ferror(stream) ? -1 : static_cast<mpg123_ssize_t>(got);
}

off_t SeekFile(void* file, off_t offset, int whence)
{
    auto* stream = static_cast<std::FILE*>(file);
    // The seek callback must return the new position, hence ftello after a successful fseeko.
    return ::fseeko(stream, offset, whence) == 0 ? ::ftello(stream) : -1;
}

} // namespace

void Mp3Decoder::HandleCloser::operator()(mpg123_handle_struct* handle) const
{
    mpg123_close(handle);
    mpg123_delete(handle);
}

bool Mp3Decoder::Fail(std::string text)
{
    error_ = std::move(text);
    return false;
}

// A decoder that gives 16-bit samples at any of the rates MPEG audio has, mono or stereo.
bool Mp3Decoder::Open(const std::filesystem::path& path)
{
    error_.clear();
    int error = MPG123_OK;
    handle_.reset(mpg123_new(nullptr, &error));
    if (!handle_)
        return Fail(texts::kDecoderUnavailable);
    mpg123_handle* handle = handle_.get();
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // Clears every format so that only the 16-bit ones added below are accepted.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The handle was reset first, so an earlier decoder is gone before its file closes here, and
    // that file before its buffer is freed.
    file_.reset(std::fopen(path.c_str(), "rb"));
    readBuffer_ = std::make_unique_for_overwrite<char[]>(kReadBuffer);
    // setvbuf must come before any read on the stream.
    if (!file_ || std::setvbuf(file_.get(), readBuffer_.get(), _IOFBF, kReadBuffer) != 0
        || mpg123_replace_reader_handle(handle, ReadFile, SeekFile, nullptr) != MPG123_OK
        || mpg123_open_handle(handle, file_.get()) != MPG123_OK)
        return Fail(texts::kCannotOpen);
    int encoding = 0;
    // The first frame's format, which DecodeTo holds the rest of the file to.
    if (mpg123_getformat(handle, &rate_, &channels_, &encoding) != MPG123_OK)
        return Fail(texts::kNoAudio);
    return true;
}

bool Mp3Decoder::DecodeTo(const Consumer& consume)
{
    std::vector<std::int16_t> block(kDecodeBlock);
    bool any = false;
    for (;;) {
        std::size_t done = 0;
        const int status = mpg123_read(handle_.get(), reinterpret_cast<unsigned char*>(block.data()),
                                       block.size() * sizeof(std::int16_t), &done);
        // A read can give samples together with DONE or NEW_FORMAT, so they are passed on before
        // the status is looked at.
        if (const std::size_t samples = done / sizeof(std::int16_t); samples > 0) {
            consume(std::span<const std::int16_t>(block.data(), samples));
            any = true;
        }
        if (status == MPG123_DONE)
            break;
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle_.get(), &rate, &channels, &encoding);
            // Only rate and channels are compared; Open already fixed the encoding to 16 bits.
            if (rate != rate_ || channels != channels_)
                return Fail(texts::kFormatChanged);
            continue;
        }
        if (status != MPG123_OK)
            return Fail(texts::kNoAudio);
    }
    // A stream that ends without a single sample counts as no audio.
    return any || Fail(texts::kNoAudio);
}

} // namespace mfrecode
