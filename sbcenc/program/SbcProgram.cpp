#include "sbcenc/program/SbcProgram.h"

#include "platform/N6sbcStatus.h"
#include "platform/Version.h"
#include "sbcenc/program/SubBandEncoder.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace n6sbc {

using namespace platform::n6sbc;

namespace {

constexpr const char* kKeyword = "N6SBC";
constexpr const char* kBannerShort = "N6SBC [%s]  %s\n";
constexpr const char* kBannerVersion = "N6SBC Ver %s  [%s] %s\n";
constexpr const char* kArgumentLine = "arg[%d] = \"%s\"\n";
constexpr const char* kRule = "=================================\n";

std::string VersionText()
{
    return std::to_string(platform::VersionMajor) + "." + std::to_string(platform::VersionMinor) + "."
        + std::to_string(platform::VersionPatch) + "." + std::to_string(platform::VersionBuild);
}

// The compression rate index; -1 (refused later as out of range) when it is not a decimal number.
int ParseIndex(const char* text)
{
    int value = -1;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end ? value : -1;
}

} // namespace

int RunCommand(int argc, const char* const* argv)
{
    const std::string version = VersionText();
    if (argc != 5 || std::strcmp(argv[1], kKeyword) != 0) {
        std::printf(kBannerShort, __DATE__, __TIME__);
        return argc != 5 ? StatusArgumentCount : StatusKeyword;
    }
    std::printf(kBannerVersion, version.c_str(), __DATE__, __TIME__);
    std::printf("%s", kRule);
    for (int i = 1; i <= 4; ++i)
        std::printf(kArgumentLine, i, argv[i]);
    std::printf("%s", kRule);
    std::fflush(stdout);

    TSubBandEncoder encoder;
    if (encoder.Open(argv[3], argv[4], ParseIndex(argv[2])) == 0) {
        encoder.Encode();
        if (encoder.OpenCoded(argv[4]))
            encoder.WriteDecodedWave();
    }
    return encoder.GetStatus();
}

int SbcMain(int argc, const char* const* argv)
{
    int exitCode = UnknownExitCode;
    try {
        exitCode = ExitCodeFromStatus(RunCommand(argc, argv));
    } catch (const std::exception& error) {
        // A fault no status code covers (a failing disk under the work files) ends the run
        // with the exit code of an unknown status rather than a crash.
        std::printf("%s\n", error.what());
    }
    std::fflush(stdout);
    return exitCode;
}

} // namespace n6sbc
