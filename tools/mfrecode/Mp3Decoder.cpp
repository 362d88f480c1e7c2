#include "tools/mfrecode/Mp3Decoder.h"

#include "tools/mfrecode/MfrecodeTexts.h"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <memory>

namespace mfrecode {
namespace {

struct HandleCloser {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

// A decoder that gives 16-bit samples at any of the rates MPEG audio has, mono or stereo.
Handle OpenDecoder()
{
    int error = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &error));
    if (!handle)
        return nullptr;
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return handle;
}

} // namespace

std::optional<DecodedSound> Mp3Decoder::Fail(std::string text)
{
    error_ = std::move(text);
    return std::nullopt;
}

std::optional<DecodedSound> Mp3Decoder::Decode(const std::filesystem::path& path)
{
    error_.clear();
    const Handle handle = OpenDecoder();
    if (!handle)
        return Fail(texts::kDecoderUnavailable);
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK)
        return Fail(texts::kCannotOpen);
    DecodedSound sound;
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &sound.rate, &sound.channels, &encoding) != MPG123_OK)
        return Fail(texts::kNoAudio);
    // The length the file's tag claims sizes the buffer once, within a bound a lying tag cannot pass.
    constexpr off_t kMostReserved = off_t{1} << 24;
    if (const off_t length = mpg123_length(handle.get()); length > 0)
        sound.samples.reserve(static_cast<std::size_t>(std::min(length, kMostReserved) * sound.channels));
    std::array<unsigned char, 32768> buffer{};
    for (;;) {
        std::size_t done = 0;
        const int status = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
        const auto* first = reinterpret_cast<const std::int16_t*>(buffer.data());
        sound.samples.insert(sound.samples.end(), first, first + done / sizeof(std::int16_t));
        if (status == MPG123_DONE)
            break;
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            if (rate != sound.rate || channels != sound.channels)
                return Fail(texts::kFormatChanged);
            continue;
        }
        if (status != MPG123_OK)
            return Fail(texts::kNoAudio);
    }
    if (sound.samples.empty())
        return Fail(texts::kNoAudio);
    return sound;
}

} // namespace mfrecode
