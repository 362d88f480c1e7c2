/*
 * Runs the built drovelsrc program as a child process and checks what it leaves behind. Each test
 * first writes a job, meaning a source path, a destination path and a sample rate, into a private
 * registry store under job::Key. Run then spawns the program, waits for it, and reads its exit
 * code, its standard output, and the result text and error count it wrote back to the store. The
 * output file is unscrambled with UnscrambleResamplerOutput and parsed as a 16-bit PCM WAVE. The
 * cases cover many source formats, malformed and missing inputs, unusual destinations, a killed
 * run and a capped address space.
 */
#include "resampler/Scramble.h"

#include "tests/resampler/ResamplerTestSupport.h"
#include "tests/support/TempDir.h"

#include "platform/RegistryJobs.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <optional>
#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawn, so the child gets the test's environment, including whatever the sandbox
// has set.
extern char** environ;

namespace {

namespace job = platform::drovelsrc;
// The tone used for sine sources and for measuring the SNR.
constexpr double kFrequency = 1000;

// exitCode stays -1 when the spawn fails or the child does not exit normally. result and errCnt
// stay empty when the store has no such value.
struct Outcome {
    int exitCode = -1;
    std::string console;
    std::optional<std::string> result;
    std::optional<std::int32_t> errCnt;
};

// Runs the real drovelsrc against a private registry.
class DrovelsrcTest : public ::testing::Test {
protected:
    // An empty optional leaves its value unwritten, which the failure cases use for missing
    // values. The key folder is created even when nothing is written into it.
    void WriteJob(const std::optional<std::string>& source, const std::optional<std::string>& destination,
                  std::optional<std::int32_t> rate) const
    {
        std::filesystem::create_directories(store.KeyFolder(job::Key));
        if (source)
            store.WriteString(job::Key, job::ValueSourcePath, *source);
        if (destination)
            store.WriteString(job::Key, job::ValueDestinationPath, *destination);
        if (rate)
            store.WriteInteger(job::Key, job::ValueSampleRate, *rate);
    }

    // Starts the real drovelsrc, its standard output to a file; memoryLimit > 0 caps its address space.
    pid_t Start(long memoryLimit = 0) const
    {
        const auto consolePath = files / "console.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 of the child is opened on the console file, which is truncated on each run.
        posix_spawn_file_actions_addopen(&actions, 1, consolePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A writable char array, because argv takes char* rather than const char*.
        char program[] = DROVELSRC_PATH;
        char* argv[] = {program, nullptr};
        // The child inherits resource limits at spawn, so the limit is lowered in the test process
        // only around posix_spawn and then restored. Only the soft limit is changed.
        rlimit old{};
        ::getrlimit(RLIMIT_AS, &old);
        if (memoryLimit > 0) {
            rlimit limited = old;
            limited.rlim_cur = static_cast<rlim_t>(memoryLimit);
            ::setrlimit(RLIMIT_AS, &limited);
        }
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
        ::setrlimit(RLIMIT_AS, &old);
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? pid : -1;
    }

    Outcome Run(long memoryLimit = 0) const
    {
        Outcome outcome;
        const pid_t pid = Start(memoryLimit);
        // If the spawn fails, Run returns the default outcome without reading the store.
        if (pid < 0)
            return outcome;
        int status = 0;
        // A child killed by a signal fails WIFEXITED, so exitCode stays -1.
        waitpid(pid, &status, 0);
        if (WIFEXITED(status))
            outcome.exitCode = WEXITSTATUS(status);
        outcome.console = twtest::ReadFileBytes(files / "console.txt");
        outcome.result = store.ReadString(job::Key, job::ValueResult);
        outcome.errCnt = store.ReadInteger(job::Key, job::ValueErrorCount);
        return outcome;
    }

    twtest::SandboxEnv sandbox;
    twtest::TempDir files;
    platform::RegistryStore store;
};

// subformat is a libsndfile SF_FORMAT_ code, amplitudes holds one value per channel of the source,
// frames is the source length, and rate is the rate the job asks for.
struct ConversionCase {
    const char* name;
    int subformat;
    std::vector<double> amplitudes;
    int sourceRate;
    long frames;
    int rate;
    double minSnrDb; // 0: too short to measure
};

// Makes gtest print the case by its name.
void PrintTo(const ConversionCase& c, std::ostream* out)
{
    *out << c.name;
}

class DrovelsrcConversionTest : public DrovelsrcTest, public ::testing::WithParamInterface<ConversionCase> {};

// Any WAVE comes out as a valid 16-bit mono WAVE of the requested rate with all of the sound:
// the length is the exactly resampled length within one sample, and a sine stays that sine.
TEST_P(DrovelsrcConversionTest, ConvertsToMono16BitWaveOfTheRequestedRate)
{
    const ConversionCase& c = GetParam();
    const auto source = files / "source.wav";
    const auto output = files / "out.rs";
    twtest::WriteSineWave(source, c.subformat, c.sourceRate, c.frames, kFrequency, c.amplitudes);
    WriteJob(source.string(), output.string(), c.rate);

    const Outcome outcome = Run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.result, "");
    EXPECT_EQ(outcome.errCnt, 0);

    const std::string file = twtest::ReadFileBytes(output);
    const auto bytes = drovelsrc::UnscrambleResamplerOutput(file);
    ASSERT_TRUE(bytes);
    const auto wave = twtest::ParsePcm16Wave(*bytes);
    ASSERT_TRUE(wave);
    // With the 44-byte canonical header, the RIFF size is the data size plus 36.
    EXPECT_EQ(wave->riffSize, wave->dataSize + 36);
    EXPECT_EQ(wave->formatTag, 1);
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->rate, static_cast<std::uint32_t>(c.rate));
    // In 16-bit mono, each second takes 2 bytes per sample.
    EXPECT_EQ(wave->byteRate, 2u * c.rate);
    EXPECT_EQ(wave->blockAlign, 2);
    EXPECT_EQ(wave->bits, 16);
    // The file is the lead block, then the 44-byte header, then 2 bytes per sample, with nothing
    // else.
    EXPECT_EQ(file.size(), drovelsrc::kLeadBlockSize + 44 + 2 * wave->samples.size());

    // For example, 48001 frames at 48000 Hz converted to 44100 Hz give 44100.91875, so 44100 or
    // 44101 samples both pass.
    const double exactLength = static_cast<double>(twtest::SoundFrames(source)) * c.rate / c.sourceRate;
    EXPECT_LE(std::abs(static_cast<double>(wave->samples.size()) - exactLength), 1.0);
    if (c.minSnrDb > 0) {
        // The output is compared against the mean of the channel amplitudes; for example, {0.6,
        // 0.2} gives 0.4.
        double mono = 0;
        for (const double amplitude : c.amplitudes)
            mono += amplitude / static_cast<double>(c.amplitudes.size());
        EXPECT_GE(twtest::SineSnrDb(wave->samples, c.rate, kFrequency, mono, c.rate / 20), c.minSnrDb);
    }
}

// The cases cover eight source subformats with mono and stereo, upsampling, downsampling and an
// unchanged rate. Lengths such as 48001, 16003, 12345 and 777 are not whole seconds. The SNR
// threshold is lower for U8, u-law and IMA ADPCM, and it is 0 for the three cases too short to
// measure.
INSTANTIATE_TEST_SUITE_P(
    Formats, DrovelsrcConversionTest,
    ::testing::Values(ConversionCase{"U8Mono8kTo16k", SF_FORMAT_PCM_U8, {0.4}, 8000, 8000, 16000, 40},
                      ConversionCase{"Pcm16Stereo44kTo16k", SF_FORMAT_PCM_16, {0.6, 0.2}, 44100, 44100, 16000, 80},
                      ConversionCase{"Pcm24Stereo96kTo8k", SF_FORMAT_PCM_24, {0.5, 0.3}, 96000, 48000, 8000, 80},
                      ConversionCase{"Pcm32Mono22kTo48k", SF_FORMAT_PCM_32, {0.4}, 22050, 22050, 48000, 80},
                      ConversionCase{"FloatStereo48kTo44k", SF_FORMAT_FLOAT, {0.7, 0.1}, 48000, 48001, 44100, 80},
                      ConversionCase{"DoubleMono16kTo96k", SF_FORMAT_DOUBLE, {0.4}, 16000, 16003, 96000, 80},
                      ConversionCase{"UlawMono8kTo11k", SF_FORMAT_ULAW, {0.4}, 8000, 8000, 11025, 33},
                      ConversionCase{"ImaAdpcmMono22kTo16k", SF_FORMAT_IMA_ADPCM, {0.4}, 22050, 22050, 16000, 28},
                      ConversionCase{"Pcm16StereoSameRate", SF_FORMAT_PCM_16, {0.6, 0.2}, 32000, 12345, 32000, 80},
                      ConversionCase{"OddSizeStereo8kTo96k", SF_FORMAT_PCM_24, {0.5, 0.5}, 8000, 777, 96000, 0},
                      ConversionCase{"SingleFrame", SF_FORMAT_PCM_16, {0.4}, 44100, 1, 16000, 0},
                      ConversionCase{"EmptyStream", SF_FORMAT_PCM_16, {0.4, 0.4}, 44100, 0, 16000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrovelsrcTest, EmptyStreamGivesTheBareHeader)
{
    const auto source = files / "empty.wav";
    twtest::WriteSineWave(source, SF_FORMAT_PCM_16, 44100, 0, kFrequency, {0.5, 0.5});
    WriteJob(source.string(), (files / "out.rs").string(), 16000);
    ASSERT_EQ(Run().errCnt, 0);
    const std::string file = twtest::ReadFileBytes(files / "out.rs");
    // By the size rule above, 4140 minus the 44-byte header leaves 4096 bytes for the lead block
    // and no samples.
    ASSERT_EQ(file.size(), 4140u);
    EXPECT_EQ(twtest::ParsePcm16Wave(*drovelsrc::UnscrambleResamplerOutput(file))->dataSize, 0u);
}

TEST_F(DrovelsrcTest, SameRateMono16BitPassesSamplesUnchanged)
{
    const auto source = files / "mono.wav";
    // At the same rate and already mono 16-bit, the output must equal the source samples as
    // libsndfile reads them as shorts.
    twtest::WriteSineWave(source, SF_FORMAT_PCM_16, 22050, 5000, 997, {0.9});
    WriteJob(source.string(), (files / "out.rs").string(), 22050);
    ASSERT_EQ(Run().errCnt, 0);

    SF_INFO info{};
    SNDFILE* in = sf_open(source.c_str(), SFM_READ, &info);
    std::vector<std::int16_t> expected(static_cast<std::size_t>(info.frames));
    sf_readf_short(in, expected.data(), info.frames);
    sf_close(in);
    const auto wave =
        twtest::ParsePcm16Wave(*drovelsrc::UnscrambleResamplerOutput(twtest::ReadFileBytes(files / "out.rs")));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->samples, expected);
}

TEST_F(DrovelsrcTest, LoudFloatSourceIsClippedNotWrapped)
{
    const auto source = files / "loud.wav";
    // An amplitude of 2.0 takes the float source past full scale.
    twtest::WriteSineWave(source, SF_FORMAT_FLOAT, 16000, 1600, 500, {2.0});
    WriteJob(source.string(), (files / "out.rs").string(), 16000);
    ASSERT_EQ(Run().errCnt, 0);
    const auto wave =
        twtest::ParsePcm16Wave(*drovelsrc::UnscrambleResamplerOutput(twtest::ReadFileBytes(files / "out.rs")));
    ASSERT_TRUE(wave);
    // The first peak of a 500 Hz sine at 16 kHz is sample 8; a wrapped value would be negative.
    EXPECT_EQ(wave->samples[8], 32767);
    // The period is 16000 / 500 = 32 samples, so the first trough comes 16 samples after the peak,
    // at sample 24.
    EXPECT_EQ(wave->samples[24], -32768);
    EXPECT_EQ(*std::max_element(wave->samples.begin(), wave->samples.end()), 32767);
}

// A data chunk that claims more than the file holds gives the samples that are there.
TEST_F(DrovelsrcTest, DataChunkLongerThanTheFileConvertsWhatIsThere)
{
    const auto source = files / "cut.wav";
    twtest::WriteSineWave(source, SF_FORMAT_PCM_16, 44100, 44100, kFrequency, {0.5, 0.5});
    std::string bytes = twtest::ReadFileBytes(source);
    // The file is cut to just over half its size. The header still claims 44100 frames, and an odd
    // byte is left over.
    bytes.resize(bytes.size() / 2 + 1);
    twtest::WriteFileBytes(source, bytes);
    WriteJob(source.string(), (files / "out.rs").string(), 16000);
    ASSERT_EQ(Run().errCnt, 0);

    const auto wave =
        twtest::ParsePcm16Wave(*drovelsrc::UnscrambleResamplerOutput(twtest::ReadFileBytes(files / "out.rs")));
    ASSERT_TRUE(wave);
    const double exactLength = twtest::SoundFrames(source) * 16000.0 / 44100;
    // With about half of the 44100 frames left, 16000 / 44100 of them is near 8000. The bound
    // confirms that most of what remains is counted.
    EXPECT_GT(exactLength, 7000);
    EXPECT_LE(std::abs(static_cast<double>(wave->samples.size()) - exactLength), 1.0);
}

enum class Source { None, Empty, Sine, NoFile, Text, TruncatedHeader, ZeroChannels, MegahertzRate, OneHertzRate };
enum class Destination { None, InFolder, MissingFolder, FullDevice };

// result is the exact text expected in the store, errCnt is the error count stored with it, and
// exitCode is the program's exit status.
struct FailureCase {
    const char* name;
    Source source;
    Destination destination;
    std::optional<std::int32_t> rate;
    const char* result;
    std::int32_t errCnt;
    int exitCode;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class DrovelsrcFailureTest : public DrovelsrcTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // None writes no value and Empty writes an empty path. NoFile names a file that does not
    // exist. Every other kind writes source.wav and returns its path.
    std::optional<std::string> MakeSource(Source kind) const
    {
        const auto path = files / "source.wav";
        switch (kind) {
        case Source::None:
            return std::nullopt;
        case Source::Empty:
            return "";
        case Source::NoFile:
            return (files / "missing.wav").string();
        case Source::Text:
            twtest::WriteFileBytes(path, "This is a text file, not a sound.\n");
            break;
        case Source::MegahertzRate:
            // A source sampled at 1 MHz.
            twtest::WriteSineWave(path, SF_FORMAT_PCM_16, 1000000, 1000, kFrequency, {0.5});
            break;
        case Source::OneHertzRate:
            // A source sampled at 1 Hz, 16000 frames long, carrying a 0.1 Hz tone.
            twtest::WriteSineWave(path, SF_FORMAT_PCM_16, 1, 16000, 0.1, {0.5});
            break;
        case Source::Sine:
        case Source::TruncatedHeader:
        case Source::ZeroChannels: {
            twtest::WriteSineWave(path, SF_FORMAT_PCM_16, 44100, 4410, kFrequency, {0.5, 0.5});
            std::string bytes = twtest::ReadFileBytes(path);
            // TruncatedHeader keeps only the first 30 bytes. ZeroChannels clears bytes 22 and 23,
            // which hold the 16-bit channel count in a canonical WAVE header.
            if (kind == Source::TruncatedHeader)
                bytes.resize(30);
            if (kind == Source::ZeroChannels)
                bytes[22] = bytes[23] = '\0';
            twtest::WriteFileBytes(path, bytes);
            break;
        }
        }
        return path.string();
    }

    std::optional<std::string> MakeDestination(Destination kind) const
    {
        switch (kind) {
        case Destination::None:
            return std::nullopt;
        case Destination::InFolder:
            return (files / "out.rs").string();
        case Destination::MissingFolder:
            return (files / "no-such-folder" / "out.rs").string();
        case Destination::FullDevice:
            // On Linux, every write to /dev/full fails with "No space left on device".
            return "/dev/full";
        }
        return std::nullopt;
    }
};

// Each failure leaves its text and count in the registry, and never an output file.
TEST_P(DrovelsrcFailureTest, ReportsTextAndCount)
{
    const FailureCase& c = GetParam();
    WriteJob(MakeSource(c.source), MakeDestination(c.destination), c.rate);
    const Outcome outcome = Run();
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.errCnt, c.errCnt);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    // No failure may leave an output, and the missing folder must not be created.
    EXPECT_FALSE(std::filesystem::exists(files / "out.rs"));
    EXPECT_FALSE(std::filesystem::exists(files / "no-such-folder"));
}

// A missing path gives its code text with count 1 and exit 0. A zero, negative or missing
// requested rate gives "invalid sample rate" with count 0 and exit 0. Sources that cannot be
// opened give two codes and exit 1. Rates that cannot be converted give three codes and exit 1. A
// failed save gives the system's error text with count 1 and exit 0.
INSTANTIATE_TEST_SUITE_P(
    Jobs, DrovelsrcFailureTest,
    ::testing::Values(
        FailureCase{"NoSourcePath", Source::None, Destination::InFolder, 16000, "L567 ", 1, 0},
        FailureCase{"EmptySourcePath", Source::Empty, Destination::InFolder, 16000, "L567 ", 1, 0},
        FailureCase{"NoDestinationPath", Source::Sine, Destination::None, 16000, "L570 ", 1, 0},
        FailureCase{"ZeroRate", Source::Sine, Destination::InFolder, 0, "invalid sample rate", 0, 0},
        FailureCase{"NegativeRate", Source::Sine, Destination::InFolder, -8000, "invalid sample rate", 0, 0},
        FailureCase{"NoRate", Source::Sine, Destination::InFolder, std::nullopt, "invalid sample rate", 0, 0},
        FailureCase{"MissingSourceFile", Source::NoFile, Destination::InFolder, 16000,
                    "L524_E80070002 L590_E80070002 ", 2, 1},
        FailureCase{"TextFileNamedWave", Source::Text, Destination::InFolder, 16000,
                    "L524_Ec00d36c4 L590_Ec00d36c4 ", 2, 1},
        FailureCase{"TruncatedHeader", Source::TruncatedHeader, Destination::InFolder, 16000,
                    "L524_Ec00d36c4 L590_Ec00d36c4 ", 2, 1},
        FailureCase{"ZeroChannels", Source::ZeroChannels, Destination::InFolder, 16000,
                    "L524_Ec00d36c4 L590_Ec00d36c4 ", 2, 1},
        FailureCase{"SourceRateTooHigh", Source::MegahertzRate, Destination::InFolder, 16000,
                    "L220_Ec00d36b4 L530_Ec00d36b4 L590_Ec00d36b4 ", 3, 1},
        FailureCase{"RateTooHigh", Source::Sine, Destination::InFolder, 1000000,
                    "L223_Ec00d36b4 L530_Ec00d36b4 L590_Ec00d36b4 ", 3, 1},
        FailureCase{"RateTooLow", Source::Sine, Destination::InFolder, 999,
                    "L223_Ec00d36b4 L530_Ec00d36b4 L590_Ec00d36b4 ", 3, 1},
        FailureCase{"OneHertzSourceToHighest", Source::OneHertzRate, Destination::InFolder, 768000,
                    "L220_Ec00d36b4 L530_Ec00d36b4 L590_Ec00d36b4 ", 3, 1},
        FailureCase{"OneHertzSourceTo96k", Source::OneHertzRate, Destination::InFolder, 96000,
                    "L220_Ec00d36b4 L530_Ec00d36b4 L590_Ec00d36b4 ", 3, 1},
        FailureCase{"OneHertzSourceTo16k", Source::OneHertzRate, Destination::InFolder, 16000,
                    "L220_Ec00d36b4 L530_Ec00d36b4 L590_Ec00d36b4 ", 3, 1},
        FailureCase{"OutputFolderMissing", Source::Sine, Destination::MissingFolder, 16000,
                    "wave: SaveToFile() No such file or directory", 1, 0},
        FailureCase{"OutputWriteFails", Source::Sine, Destination::FullDevice, 16000,
                    "wave: SaveToFile() No space left on device", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The job's key belongs to the caller: without it nothing is read and nothing is created.
TEST_F(DrovelsrcTest, WithoutTheJobKeyNothingIsWritten)
{
    // With no job written, the program still exits 0, and the key does not exist afterwards.
    const Outcome outcome = Run();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_FALSE(store.KeyExists(job::Key));
}

// An output that names the source, by any spelling, fails as a save would and leaves the source.
TEST_F(DrovelsrcTest, OutputNamingTheSourceIsRefused)
{
    const auto source = files / "source.wav";
    twtest::WriteSineWave(source, SF_FORMAT_PCM_16, 44100, 4410, kFrequency, {0.5});
    const std::string original = twtest::ReadFileBytes(source);
    // The same file is reached through a hard link, a symbolic link, a "./" path and its own path,
    // and each one is refused with the same text, count and exit code.
    std::filesystem::create_hard_link(source, files / "hard.wav");
    std::filesystem::create_symlink(source, files / "soft.wav");
    for (const auto& destination : {source, files.Path() / "." / "source.wav", files / "hard.wav", files / "soft.wav"}) {
        SCOPED_TRACE(destination);
        WriteJob(source.string(), destination.string(), 16000);
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.result, "wave: SaveToFile() Device or resource busy");
        EXPECT_EQ(outcome.errCnt, 1);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(twtest::ReadFileBytes(source), original);
    }
    // The refused save also leaves the symbolic link as a link.
    EXPECT_TRUE(std::filesystem::is_symlink(files / "soft.wav"));
}

// A link is written through to its target, and a pipe is written into, never replaced.
TEST_F(DrovelsrcTest, OutputThatIsNoRegularFileIsWrittenThrough)
{
    const auto source = files / "source.wav";
    twtest::WriteSineWave(source, SF_FORMAT_PCM_16, 44100, 4410, kFrequency, {0.5});
    // The link points to a target that does not exist yet. The output goes to the target, and the
    // link stays a link.
    std::filesystem::create_symlink(files / "target.rs", files / "link.rs");
    WriteJob(source.string(), (files / "link.rs").string(), 16000);
    ASSERT_EQ(Run().errCnt, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(files / "link.rs"));
    EXPECT_TRUE(twtest::ParsePcm16Wave(*drovelsrc::UnscrambleResamplerOutput(twtest::ReadFileBytes(files / "target.rs"))));

    const auto pipe = files / "pipe.rs";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Held open for reading and writing, the pipe takes the whole output without a reader.
    const int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    WriteJob(source.string(), pipe.string(), 16000);
    EXPECT_EQ(Run().errCnt, 0);
    std::string received(65536, '\0');
    // A single read takes whatever the pipe holds, up to 64 KiB; a failed read is treated as
    // empty.
    const ssize_t got = ::read(fd, received.data(), received.size());
    ::close(fd);
    received.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    const auto wave = drovelsrc::UnscrambleResamplerOutput(received);
    ASSERT_TRUE(wave);
    EXPECT_TRUE(twtest::ParsePcm16Wave(*wave));
    // The pipe is still a FIFO afterwards, not replaced by a regular file.
    EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
}

// Stopped while it saves, the run leaves no output that claims more than it holds.
TEST_F(DrovelsrcTest, KilledRunLeavesNoPartialOutput)
{
    const auto source = files / "long.wav";
    const auto output = files / "out.rs";
    // Two minutes at 48000 Hz keeps the save running long enough for the kill to land during it.
    twtest::WriteSineWave(source, SF_FORMAT_PCM_16, 48000, 48000 * 120, kFrequency, {0.5});
    WriteJob(source.string(), output.string(), 48000);
    const pid_t pid = Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The test spins until the output appears or 20 seconds pass.
    while (!std::filesystem::exists(output) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // If the kill lands before any output exists, there is nothing to check. An output that does
    // exist must unscramble and parse as a whole WAVE.
    if (std::filesystem::exists(output)) {
        const auto wave = drovelsrc::UnscrambleResamplerOutput(twtest::ReadFileBytes(output));
        ASSERT_TRUE(wave);
        EXPECT_TRUE(twtest::ParsePcm16Wave(*wave)) << "whole";
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// Memory that runs out is a counted failure with its status, not an abort: a block of a
// thousand channels does not fit.
TEST_F(DrovelsrcTest, MemoryRunningOutIsAFailure)
{
    const auto source = files / "wide.wav";
    // 1024 channels of 10 frames each.
    twtest::WriteSineWave(source, SF_FORMAT_PCM_16, 8000, 10, 100, std::vector<double>(1024, 0.01));
    WriteJob(source.string(), (files / "out.rs").string(), 16000);
    // The address space is capped at 24 MiB, which is 25165824 bytes.
    const Outcome outcome = Run(24L << 20);
    EXPECT_EQ(outcome.exitCode, 1);
    // The run must count at least two errors and end its result text with this pair of codes,
    // leaving no output behind.
    EXPECT_GE(outcome.errCnt.value_or(0), 2);
    EXPECT_NE(outcome.result.value_or("").find("_E8007000e L590_E8007000e "), std::string::npos) << *outcome.result;
    EXPECT_FALSE(std::filesystem::exists(files / "out.rs"));
}

// The samples go to the file as they are converted, so an output larger than the memory the
// program may use is written whole.
TEST_F(DrovelsrcTest, OutputLargerThanItsMemoryConverts)
{
    const auto source = files / "long.wav";
    // 125 seconds at 8000 Hz is one million frames. At 192000 Hz they become 24,000,000 samples,
    // which is 48,000,000 bytes, more than the 32 MiB cap of 33,554,432 bytes.
    twtest::WriteSineWave(source, SF_FORMAT_PCM_16, 8000, 8000 * 125, 100, {0.5});
    WriteJob(source.string(), (files / "out.rs").string(), 192000);
    const Outcome outcome = Run(32L << 20);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errCnt, 0);
    const auto wave = twtest::ParsePcm16Wave(*drovelsrc::UnscrambleResamplerOutput(twtest::ReadFileBytes(files / "out.rs")));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->samples.size(), 192000u * 125);
}
#endif

} // namespace
