/*
 * Runs the mfrecode program as a child process against a sandboxed registry. Each test writes a
 * job's source and destination paths to the store and runs the program. It then checks the exit
 * code, the result string left in the store and the WAVE written. MP3 input is made by encoding a
 * sine with lame, and tests that need it are skipped when lame is not installed. Further tests cap
 * the child's address space and write into a named pipe.
 */
#include "tools/mfrecode/CanonicalWave.h"

#include "tests/support/TempDir.h"

#include "platform/ChildProcess.h"
#include "platform/RegistryJobs.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace job = platform::mfrecode;

struct WaveHeader {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::uint32_t dataBytes = 0;
};

// Gives the little-endian value of `size` bytes at `at`, shifting the highest byte in first; the
// bytes 44 AC 00 00 with size 4 give 44100.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The fields of a WAVE with the plain 44-byte header whose sizes agree with the file's length.
std::optional<WaveHeader> ReadCanonicalHeader(const std::string& bytes)
{
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0
        || Le(bytes, 16, 4) != 16 || bytes.compare(36, 4, "data") != 0)
        return std::nullopt;
    // The RIFF size must be the file length minus 8 and the data size the length minus 44, so an
    // extra chunk or a wrong size field is rejected.
    if (Le(bytes, 4, 4) != bytes.size() - 8 || Le(bytes, 40, 4) != bytes.size() - 44)
        return std::nullopt;
    return WaveHeader{static_cast<std::uint16_t>(Le(bytes, 20, 2)), static_cast<std::uint16_t>(Le(bytes, 22, 2)),
                      Le(bytes, 24, 4), static_cast<std::uint16_t>(Le(bytes, 34, 2)), Le(bytes, 40, 4)};
}

// A 440 Hz sine of amplitude 8000 that writes the same sample to every channel of a frame, so the
// vector holds frames * channels interleaved samples.
mfrecode::DecodedSound Sine(long rate, int channels, long frames)
{
    mfrecode::DecodedSound sound{rate, channels, {}};
    for (long i = 0; i < frames; ++i) {
        const double value = 8000.0 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / static_cast<double>(rate));
        sound.samples.insert(sound.samples.end(), static_cast<std::size_t>(channels), static_cast<std::int16_t>(value));
    }
    return sound;
}

// memoryLimit > 0 caps the child's address space.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments, long memoryLimit = 0)
{
    // The limit is lowered in this process around the start so the child starts under it, then
    // restored right after so the test keeps its old limit; only the soft limit changes.
    rlimit old{};
    ::getrlimit(RLIMIT_AS, &old);
    if (memoryLimit > 0) {
        rlimit limited = old;
        limited.rlim_cur = static_cast<rlim_t>(memoryLimit);
        ::setrlimit(RLIMIT_AS, &limited);
    }
    auto child = platform::ChildProcess::Start(program, arguments);
    ::setrlimit(RLIMIT_AS, &old);
    // Returns -1 when the child could not be started.
    return child ? child->Wait() : -1;
}

class MfrecodeTest : public ::testing::Test {
protected:
    // Both job values are overwritten on each call, so a later job fully replaces an earlier one.
    std::filesystem::path WriteJob(const std::string& source, const std::string& destination) const
    {
        store.WriteString(job::Key, job::ValueSourcePath, source);
        store.WriteString(job::Key, job::ValueDestinationPath, destination);
        return destination;
    }

    // The program gets no arguments and takes its job from the store.
    int Run(long memoryLimit = 0) const { return RunProgram(MFRECODE_PATH, {}, memoryLimit); }

    // An MP3 of the sine made by lame; false when lame is not installed.
    bool MakeMp3(const std::filesystem::path& mp3, long rate, int channels, long frames,
                 std::vector<std::string> options = {}) const
    {
        const auto lame = platform::FindProgram("lame");
        if (!lame)
            return false;
        twtest::WriteFileBytes(files / "in.wav", *mfrecode::CanonicalWaveBytes(Sine(rate, channels, frames)));
        // The caller's options come first, then quiet mode, the input WAVE and the MP3 path.
        options.insert(options.end(), {"--quiet", (files / "in.wav").string(), mp3.string()});
        return RunProgram(*lame, options) == 0;
    }

    std::string Result() const { return store.ReadString(job::Key, job::ValueResult).value_or("(none)"); }

    // Declared first, so the sandbox's variables are set before files and store are constructed
    // and stay set until both are destroyed.
    twtest::SandboxEnv sandbox;
    twtest::TempDir files;
    platform::RegistryStore store;
};

struct Mp3Case {
    long rate;
    int channels;
    long frames;
    // The number of frames the output may hold beyond the source's length.
    long slack;
};

class MfrecodeLameTest : public MfrecodeTest, public ::testing::WithParamInterface<Mp3Case> {};

TEST_P(MfrecodeLameTest, DecodesAnMp3MadeByLameToItsRateChannelsAndLength)
{
    const auto lame = platform::FindProgram("lame");
    if (!lame)
        GTEST_SKIP() << "lame is not installed";
    const Mp3Case c = GetParam();
    twtest::WriteFileBytes(files / "in.wav", *mfrecode::CanonicalWaveBytes(Sine(c.rate, c.channels, c.frames)));
    ASSERT_EQ(RunProgram(*lame, {"--quiet", (files / "in.wav").string(), (files / "in.mp3").string()}), 0);

    WriteJob((files / "in.mp3").string(), (files / "out.wav").string());
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Result(), "ok");
    const auto header = ReadCanonicalHeader(twtest::ReadFileBytes(files / "out.wav"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->formatTag, 1);
    EXPECT_EQ(header->bits, 16);
    EXPECT_EQ(header->channels, c.channels);
    EXPECT_EQ(header->rate, static_cast<std::uint32_t>(c.rate));
    // The encoder's delay and padding are trimmed where the file's tag tells them (MPEG-1);
    // otherwise up to three granules of them remain.
    const auto frames = static_cast<long>(header->dataBytes) / (c.channels * 2);
    EXPECT_GE(frames, c.frames);
    EXPECT_LE(frames, c.frames + c.slack);
}

// Test names are built from the rate alone, so each case needs a rate of its own.
INSTANTIATE_TEST_SUITE_P(Rates, MfrecodeLameTest,
                         ::testing::Values(Mp3Case{16000, 1, 16000, 3 * 576}, Mp3Case{44100, 2, 30000, 0},
                                           Mp3Case{8000, 1, 5000, 3 * 576}),
                         [](const auto& info) { return std::to_string(info.param.rate) + "Hz"; });

TEST_F(MfrecodeTest, FailuresWriteNoWaveAndSayWhy)
{
    twtest::WriteFileBytes(files / "text.mp3", "this is no mp3 at all, only a line of text\n");
    twtest::WriteFileBytes(files / "empty.mp3", "");
    struct Case {
        std::string source;
        std::string destination;
        std::string result;
    };
    const std::string out = (files / "out.wav").string();
    // Every case checks the same out path, which must never appear; the no-folder case shows the
    // source is rejected before the destination folder matters.
    const Case cases[] = {
        {"", out, "no source path"},
        {(files / "text.mp3").string(), "", "no destination path"},
        {(files / "missing.mp3").string(), out, "cannot open mp3 file"},
        {(files / "text.mp3").string(), out, "no mp3 audio found"},
        {(files / "empty.mp3").string(), out, "no mp3 audio found"},
        {(files / "text.mp3").string(), (files / "text.mp3").string(), "the destination is the source"},
        {(files / "text.mp3").string(), (files / "no-folder" / "out.wav").string(), "no mp3 audio found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + " -> " + c.destination);
        WriteJob(c.source, c.destination);
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(Result(), c.result);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // The case whose destination is the source must leave the source's bytes untouched.
    EXPECT_EQ(twtest::ReadFileBytes(files / "text.mp3"), "this is no mp3 at all, only a line of text\n");
}

TEST_F(MfrecodeTest, AWaveFailingToWriteLeavesNoFile)
{
    const auto lame = platform::FindProgram("lame");
    if (!lame)
        GTEST_SKIP() << "lame is not installed";
    twtest::WriteFileBytes(files / "in.wav", *mfrecode::CanonicalWaveBytes(Sine(8000, 1, 2000)));
    ASSERT_EQ(RunProgram(*lame, {"--quiet", (files / "in.wav").string(), (files / "in.mp3").string()}), 0);
    // A valid MP3 with a destination in a missing folder must fail at writing, and the folder must
    // not be created.
    WriteJob((files / "in.mp3").string(), (files / "no-folder" / "out.wav").string());
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Result(), "cannot write wave file");
    EXPECT_FALSE(std::filesystem::exists(files / "no-folder"));
}

#if !defined(__SANITIZE_ADDRESS__)
// The samples go to the file as they are decoded, so a sound larger than the memory the
// program may use converts whole.
TEST_F(MfrecodeTest, ASoundLargerThanItsMemoryConverts)
{
    // Ten seconds without a tag, repeated: 16 million samples, 32 MB of WAVE data.
    if (!MakeMp3(files / "part.mp3", 16000, 1, 160000, {"-t"}))
        GTEST_SKIP() << "lame is not installed";
    // One hundred copies of ten seconds at 16000 Hz give 16,000,000 samples, or 32,000,000 bytes
    // of 16-bit data.
    const std::string part = twtest::ReadFileBytes(files / "part.mp3");
    std::string whole;
    for (int i = 0; i < 100; ++i)
        whole += part;
    twtest::WriteFileBytes(files / "long.mp3", whole);

    WriteJob((files / "long.mp3").string(), (files / "out.wav").string());
    // 24 << 20 is 25,165,824 bytes of address space, which is less than the WAVE data the run must
    // produce.
    EXPECT_EQ(Run(24L << 20), 0);
    EXPECT_EQ(Result(), "ok");
    const auto header = ReadCanonicalHeader(twtest::ReadFileBytes(files / "out.wav"));
    ASSERT_TRUE(header);
    EXPECT_GE(header->dataBytes, 32000000u);
}
#endif

// A pipe is written into, never replaced, and gets the whole WAVE.
TEST_F(MfrecodeTest, APipeGetsTheWholeWave)
{
    if (!MakeMp3(files / "in.mp3", 8000, 1, 2000))
        GTEST_SKIP() << "lame is not installed";
    WriteJob((files / "in.mp3").string(), (files / "out.wav").string());
    // A run to a regular file gives the bytes the pipe must later receive.
    ASSERT_EQ(Run(), 0);
    const std::string expected = twtest::ReadFileBytes(files / "out.wav");

    const auto pipe = files / "pipe.wav";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Held open for reading and writing, the pipe takes the whole output without a reader.
    const int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    WriteJob((files / "in.mp3").string(), pipe.string());
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Result(), "ok");
    // A single read of up to 65536 bytes, so the whole WAVE must already sit in the pipe when Run
    // returns.
    std::string received(65536, '\0');
    const ssize_t got = ::read(fd, received.data(), received.size());
    ::close(fd);
    // A read that returns -1 leaves an empty string, so the comparison then fails on content.
    received.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    EXPECT_EQ(received, expected);
    // The path is still a pipe, so the program wrote through it instead of replacing it.
    EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
}

} // namespace
