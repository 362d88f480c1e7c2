/*
 * Reads an entry's coded bytes back into the rate and sample count they hold. PCM16 is read as a
 * wave, AD4 and SBC from their headers, and MP3 by decoding with mpg123. Disagreement takes the
 * source sound's length, one second for a WAVE source or the scanned or decoded length for an MP3.
 * It scales that length by the play rate and lists each mismatch among the coded rate, coded
 * samples, sample count, MP3 bit rate and duration text.
 */
#include "tests/audio/CodedSound.h"

#include "audio/Mp3File.h"
#include "audio/TwSection.h"

#include "core/Global.h"

#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include <mpg123.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace twtest {
namespace {

// Gives the unsigned little-endian value of width bytes starting at at, built from the highest
// byte down: bytes 0x40 0x1F give 0x1F40. The caller must keep at plus width within the string.
std::uint32_t LE(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Decodes the whole MP3, without the encoder's delay and padding where its header tells them.
std::optional<TCodedSound> ReadMp3(const std::string& bytes)
{
    // mpg123 opens a path, so the bytes go through a file in a temporary folder that is removed
    // when the function returns.
    const TempDir folder;
    const auto path = folder / "coded.mp3";
    WriteFileBytes(path, bytes);
    int error = MPG123_OK;
    const std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, &error), [](mpg123_handle* h) {
        mpg123_close(h);
        mpg123_delete(h);
    });
    if (!handle)
        return std::nullopt;
    // Gapless decoding makes the length leave out the encoder's delay and padding where a header
    // gives them.
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // The scan reads the whole stream, so the length that follows is exact rather than estimated.
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK
        || mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || mpg123_scan(handle.get()) != MPG123_OK)
        return std::nullopt;
    const off_t samples = mpg123_length(handle.get());
    mpg123_frameinfo info{};
    if (samples < 0 || mpg123_info(handle.get(), &info) != MPG123_OK)
        return std::nullopt;
    return TCodedSound{static_cast<std::int32_t>(rate), static_cast<std::int64_t>(samples), info.bitrate * 1000};
}

// Frame length of the sub-band coder at the rate.
std::int64_t SbcFrame(std::int32_t rate)
{
    // For example, 16000 Hz gives 320 and 8000 Hz gives 160.
    return rate < 12000 ? 160 : rate < 24000 ? 320 : 640;
}

// A WAVE source lasts its second; an MP3 source as long as it decodes, or as its frames give
// while it is coded as MP3.
double SoundSeconds(const TTwSection& section)
{
    if (section.Ext.Get() != "mp3")
        return 1.0;
    if (section.Model == enc::MP3) {
        TMp3File scan;
        scan.Scan(section.SourcePath.Get());
        return scan.Duration();
    }
    const auto decoded = ReadCodedSound(enc::MP3, ReadFileBytes(section.SourcePath.Get()));
    return decoded ? static_cast<double>(decoded->samples) / decoded->rate : 0.0;
}

} // namespace

std::optional<TCodedSound> ReadCodedSound(EncType model, const std::string& bytes)
{
    switch (model) {
    case enc::PCM16: {
        const auto wave = ParsePcm16Wave(bytes);
        if (!wave || wave->channels != 1 || wave->bits != 16)
            return std::nullopt;
        return TCodedSound{static_cast<std::int32_t>(wave->rate), static_cast<std::int64_t>(wave->samples.size())};
    }
    case enc::AD4:
        // The size check covers each header byte read below, bytes 2 to 7: the rate is stored
        // halved and the count one short.
        if (bytes.size() < 10 || bytes[0] != 'H')
            return std::nullopt;
        return TCodedSound{static_cast<std::int32_t>(LE(bytes, 6, 2) * 2), static_cast<std::int64_t>(LE(bytes, 2, 4)) + 1};
    case enc::SBC:
        // Reads bytes 2 to 7, with the rate stored halved and the sample count stored as it is.
        if (bytes.size() < 8 || static_cast<std::uint8_t>(bytes[0]) != 0xFF)
            return std::nullopt;
        return TCodedSound{static_cast<std::int32_t>(LE(bytes, 2, 2) * 2), static_cast<std::int64_t>(LE(bytes, 4, 4))};
    case enc::MP3:
        return ReadMp3(bytes);
    default:
        return std::nullopt;
    }
}

// Reads the whole coded data, from position 0, into a string of its size.
std::string CodedBytes(TTwSection& section)
{
    TLargeFile& coded = section.CodedData;
    std::string bytes(static_cast<std::size_t>(coded.GetSize()), '\0');
    coded.SetPosition(0);
    coded.Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return bytes;
}

std::string Disagreement(TTwSection& section)
{
    const double seconds = SoundSeconds(section);
    const EncType model = section.Model;
    const auto coded = ReadCodedSound(model, CodedBytes(section));
    if (!coded)
        return "coded data of " + std::to_string(section.CodedData.GetSize()) + " bytes not readable as model " + std::to_string(model);
    const std::int32_t playRate = section.PlayRate;
    const std::int64_t count = section.SampleCount;
    const std::int64_t sound = std::llround(seconds * playRate);
    // One percent of the play rate: 220 samples at 22050 Hz.
    const std::int64_t slack = playRate / 100;
    // Each check appends its mismatch, ended by "; ". At 11025 Hz, for example, AD4 and SBC are
    // expected at 11024.
    std::ostringstream out;
    // AD4 and SBC keep the rate halved.
    if (coded->rate != (model == enc::AD4 || model == enc::SBC ? playRate / 2 * 2 : playRate))
        out << "coded at " << coded->rate << " Hz, play rate " << playRate << "; ";
    if (model == enc::MP3) {
        // The encoder's delay and padding, and the frames of a tag that tells them, are a few frames.
        const std::int64_t frame = coded->rate >= 32000 ? 1152 : 576;
        // The slack is three frames: 3456 samples at 32000 Hz and above, 1728 below.
        if (std::llabs(coded->samples - sound) > 3 * frame)
            out << "coded " << coded->samples << " samples for " << sound << "; ";
        if (coded->bitRate != section.BitRate)
            out << "coded at " << coded->bitRate << " bit/s, bit rate " << section.BitRate << "; ";
    } else if (coded->samples != (model == enc::SBC ? count - count % SbcFrame(coded->rate) : count)) {
        // SBC codes whole frames only: a count of 22050 at 22050 Hz expects 21760 coded samples,
        // 68 frames of 320.
        out << "coded " << coded->samples << " samples, sample count " << count << "; ";
    }
    // An MP3 source coded as MP3 has no wave of its own to count.
    const bool countsWave = model != enc::MP3 || section.Ext.Get() != "mp3";
    // The count must lie within the slack of the sound's length at the play rate.
    if (countsWave && std::llabs(count - sound) > slack)
        out << "sample count " << count << " at " << playRate << " Hz for " << seconds << " s; ";
    const std::string duration = section.GetDurationText();
    // The shown duration must equal the sound's seconds as FormatPlayTime writes them.
    if (duration != FormatPlayTime(static_cast<float>(seconds)))
        out << "duration " << duration << " for " << seconds << " s; ";
    return out.str();
}

} // namespace twtest
