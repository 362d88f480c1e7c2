// One whole job of the audio library on a file, for audio-vs-peers.sh to time against the
// program a user would pick instead:
//   audio_speed wave in.wav out.wav   load, convert to 16-bit mono, write a plain WAVE (sox)
//   audio_speed ad4 in.wav            load a 16-bit mono WAVE, encode AD4 and its side file (ffmpeg)
//   audio_speed mp3 in.mp3            scan the frames; prints the walked payload in bytes
#include "audio/Encoder_AD4.h"
#include "audio/Mp3File.h"
#include "audio/WaveFileFormat.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int KindS16 = 2;

int Fail(const std::string& what)
{
    std::fprintf(stderr, "audio_speed: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Fail("usage: audio_speed wave|ad4|mp3 input [output]");
    const std::string job = argv[1];
    const std::string input = argv[2];
    if (job == "mp3") {
        TMp3File mp3;
        if (!mp3.Scan(input))
            return Fail("scan failed");
        std::printf("%lld\n", static_cast<long long>(mp3.PayloadTotal()));
        return 0;
    }
    TWaveFileFormat wave;
    if (!wave.LoadFromFile(input, KindS16))
        return Fail("load failed: " + wave.ErrorText);
    if (job == "wave" && argc > 3)
        return wave.SaveToFile(argv[3]) ? 0 : Fail("save failed: " + wave.ErrorText);
    if (job == "ad4") {
        TMemoryStream image;
        TEncoder_AD4& encoder = Ad4Encoder();
        encoder.Output = &image;
        if (!encoder.Encode(wave))
            return Fail("encoding failed");
        return encoder.SideFileError.empty() ? 0 : Fail(encoder.SideFileError);
    }
    return Fail("unknown job " + job);
}
