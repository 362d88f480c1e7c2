// The N6SBC program's whole run on any source file: the source is coded, the result decoded
// back, and the run ends with one of its status codes, never a crash.
#include "tests/fuzz/FuzzInput.h"

#include "platform/N6sbcStatus.h"
#include "sbcenc/program/SbcProgram.h"
#include "tests/support/TempDir.h"

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The program folder and the registry of the runs stay private to this process.
    static const twtest::SandboxEnv sandbox;
    // The banner of every run would bury the fuzzer's own lines.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string source = twfuzz::WriteScratchFile("source.wav", twfuzz::Bytes(data, size));
    const std::string destination = source + ".sbc";
    // Every compression rate index gets its turn, one out of range too.
    const std::string index = std::to_string(size % 6);
    const char* const argv[] = {"N6SBC", "N6SBC", index.c_str(), source.c_str(), destination.c_str()};
    const int status = n6sbc::RunCommand(5, argv);
    if (platform::n6sbc::ExitCodeFromStatus(status) == platform::n6sbc::UnknownExitCode)
        twfuzz::Finding("the run ended with a status outside its table");
    return 0;
}
