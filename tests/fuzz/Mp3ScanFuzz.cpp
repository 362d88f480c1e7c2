// The MP3 frame scanner on any file: the walk ends, counts no more payload than the file holds,
// and its results agree with each other.
#include "tests/fuzz/FuzzInput.h"

#include "audio/Mp3File.h"
#include "tests/support/TempDir.h"

#include <cmath>

namespace {

// The longest frame of the length rule: MPEG 2.5 Layer I at 448 kbit/s and 8000 Hz.
constexpr std::int64_t MaxFrameBytes = 72 * 448000 / 8000 + 1;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The large files' temporary copies stay in a program folder private to this process.
    static const twtest::SandboxEnv sandbox;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = twfuzz::WriteScratchFile("source.mp3", twfuzz::Bytes(data, size));
    TMp3File mp3;
    const bool walked = mp3.Scan(path);
    // Only the last frame may reach past the end of the file.
    if (mp3.PayloadTotal() > static_cast<std::int64_t>(size) + MaxFrameBytes)
        twfuzz::Finding("more payload than the file holds");
    if (!std::isfinite(mp3.Duration()) || mp3.Duration() < 0)
        twfuzz::Finding("a duration that is no length");
    if (mp3.PayloadTotal() > 0 && (mp3.BitRate() <= 0 || mp3.SampleRate() <= 0))
        twfuzz::Finding("frames counted without the rates of a parsed header");
    if (mp3.Variable() != (mp3.ErrorText() == "[X] VBR not supported !"))
        twfuzz::Finding("the variable flag and the error text disagree");
    if (mp3.Variable() && !walked)
        twfuzz::Finding("a variable bit rate fails the scan");
    if (mp3.Report().empty() || mp3.Report()[0].rfind("Statistics(", 0) != 0)
        twfuzz::Finding("the report does not begin with the statistics");
    return 0;
}
