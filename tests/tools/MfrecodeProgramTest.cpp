#include "tools/mfrecode/CanonicalWave.h"

#include "tests/support/TempDir.h"

#include "platform/ChildProcess.h"
#include "platform/RegistryJobs.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

namespace job = platform::mfrecode;

struct WaveHeader {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::uint32_t dataBytes = 0;
};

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
    if (Le(bytes, 4, 4) != bytes.size() - 8 || Le(bytes, 40, 4) != bytes.size() - 44)
        return std::nullopt;
    return WaveHeader{static_cast<std::uint16_t>(Le(bytes, 20, 2)), static_cast<std::uint16_t>(Le(bytes, 22, 2)),
                      Le(bytes, 24, 4), static_cast<std::uint16_t>(Le(bytes, 34, 2)), Le(bytes, 40, 4)};
}

mfrecode::DecodedSound Sine(long rate, int channels, long frames)
{
    mfrecode::DecodedSound sound{rate, channels, {}};
    for (long i = 0; i < frames; ++i) {
        const double value = 8000.0 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / static_cast<double>(rate));
        sound.samples.insert(sound.samples.end(), static_cast<std::size_t>(channels), static_cast<std::int16_t>(value));
    }
    return sound;
}

int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    auto child = platform::ChildProcess::Start(program, arguments);
    return child ? child->Wait() : -1;
}

class MfrecodeTest : public ::testing::Test {
protected:
    std::filesystem::path WriteJob(const std::string& source, const std::string& destination) const
    {
        store.WriteString(job::Key, job::ValueSourcePath, source);
        store.WriteString(job::Key, job::ValueDestinationPath, destination);
        return destination;
    }

    int Run() const { return RunProgram(MFRECODE_PATH, {}); }

    std::string Result() const { return store.ReadString(job::Key, job::ValueResult).value_or("(none)"); }

    twtest::SandboxEnv sandbox;
    twtest::TempDir files;
    platform::RegistryStore store;
};

struct Mp3Case {
    long rate;
    int channels;
    long frames;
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
    EXPECT_EQ(twtest::ReadFileBytes(files / "text.mp3"), "this is no mp3 at all, only a line of text\n");
}

TEST_F(MfrecodeTest, AWaveFailingToWriteLeavesNoFile)
{
    const auto lame = platform::FindProgram("lame");
    if (!lame)
        GTEST_SKIP() << "lame is not installed";
    twtest::WriteFileBytes(files / "in.wav", *mfrecode::CanonicalWaveBytes(Sine(8000, 1, 2000)));
    ASSERT_EQ(RunProgram(*lame, {"--quiet", (files / "in.wav").string(), (files / "in.mp3").string()}), 0);
    WriteJob((files / "in.mp3").string(), (files / "no-folder" / "out.wav").string());
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Result(), "cannot write wave file");
    EXPECT_FALSE(std::filesystem::exists(files / "no-folder"));
}

} // namespace
