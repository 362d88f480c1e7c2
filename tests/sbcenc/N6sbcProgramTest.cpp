// The N6SBC program run as a process: command line, status codes, files and registry values.
#include "platform/N6sbcStatus.h"
#include "platform/RegistryJobs.h"
#include "platform/RegistryStore.h"
#include "sbcenc/program/SubBandEncoder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// posix_spawn takes the environment as an array, so the child starts with whatever environment the
// test process holds at spawn time.
extern char** environ;

namespace {

using namespace twtest;
namespace status = platform::n6sbc;

namespace job = platform::n6sbc;

// One finished run: the exit code already mapped through StatusFromExitCode, and everything the
// program wrote to standard output.
struct RunResult {
    int status;      // the status the exit code stands for
    std::string out; // standard output
};

// A 440 Hz sine of count samples at the given rate, with amplitude 9000 so it stays well inside
// the 16-bit range; at 16000 Hz the tone repeats about every 16000 / 440 ≈ 36.4 samples.
std::vector<std::int16_t> Tone(int count, double rate)
{
    std::vector<std::int16_t> samples(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n)
        samples[static_cast<size_t>(n)] = static_cast<std::int16_t>(std::lround(9000 * std::sin(2 * M_PI * 440.0 * n / rate)));
    return samples;
}

// Gives the empty string when bytes holds fewer than start + count bytes, so a short file compares
// unequal to a full expected slice instead of yielding a shorter piece of it.
std::string Slice(const std::string& bytes, size_t start, size_t count)
{
    return bytes.size() >= start + count ? bytes.substr(start, count) : "";
}

class N6sbcProgramTest : public ::testing::Test {
protected:
    // Spawns the program without waiting. argv[0] is N6SBC_PATH and args follow it, so args[0] is
    // the program's first argument, the keyword. The char pointers point into argv, which outlives
    // posix_spawn. Standard output goes to stdout.txt, which is truncated on each start, so only
    // one run may be in flight per fixture. Every pid returned here must be reaped with Wait or
    // waitpid.
    pid_t Start(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {N6SBC_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (auto& a : argv)
            pointers.push_back(a.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, N6SBC_PATH, &actions, nullptr, pointers.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Blocks until the child ends and expects a normal exit rather than death by signal;
    // stdout.txt is read only after that, so it holds the run's whole output.
    RunResult Wait(pid_t pid)
    {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        EXPECT_TRUE(WIFEXITED(wstatus));
        return {status::StatusFromExitCode(WEXITSTATUS(wstatus)), twtest::ReadFileBytes(dir / "stdout.txt")};
    }

    RunResult Run(const std::vector<std::string>& args) { return Wait(Start(args)); }

    // Writes wave as in.wav and codes it into voice.sbc. The check file then appears as
    // voice.sbc<index>_dec.wav, for example voice.sbc2_dec.wav with the default index 2.
    RunResult Encode(const std::string& wave, const std::string& index = "2")
    {
        twtest::WriteFileBytes(dir / "in.wav", wave);
        return Run({"N6SBC", index, Path("in.wav"), Path("voice.sbc")});
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Members are built in declaration order, so env is set up before dir and store and is torn
    // down after them.
    twtest::SandboxEnv env;
    twtest::TempDir dir;
    platform::RegistryStore store;
};

// Three and five arguments both miss the four the program takes (keyword, index, source,
// destination). Each such run prints just one line, the banner beginning "N6SBC [".
TEST_F(N6sbcProgramTest, WrongCommandLineGivesOnlyTheBanner)
{
    for (const auto& args : std::vector<std::vector<std::string>>{{"N6SBC", "2", "a.wav"}, {"N6SBC", "2", "a", "b", "c"}}) {
        const RunResult result = Run(args);
        EXPECT_EQ(result.status, status::StatusArgumentCount);
        EXPECT_EQ(result.out.rfind("N6SBC [", 0), 0u);
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);
    }
    // The keyword is matched case-sensitively, so lower-case n6sbc gets its own status. None of
    // these runs creates the registry key.
    EXPECT_EQ(Run({"n6sbc", "2", "a.wav", "b.sbc"}).status, status::StatusKeyword);
    EXPECT_FALSE(store.KeyExists(job::Key)) << "no registry access";
}

// 16000 samples at 16 kHz with index 2 make 50 frames of 320 samples. Each frame codes to 25
// 16-bit words, so the coded file is 8 + 50 × 25 × 2 = 2508 bytes.
TEST_F(N6sbcProgramTest, CodesAndDecodesBackA16kHzFile)
{
    const RunResult result = Encode(MonoWave16(16000, Tone(16000, 16000)));
    ASSERT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("N6SBC Ver 1.0.0.0  ["), std::string::npos);
    // The banner carries the version, and each argument is echoed after a separator line, with the
    // keyword counted as arg[1].
    EXPECT_NE(result.out.find("=================================\narg[1] = \"N6SBC\"\narg[2] = \"2\"\n"), std::string::npos);

    const std::string coded = twtest::ReadFileBytes(dir / "voice.sbc");
    EXPECT_EQ(coded.size(), 8u + 50 * 25 * 2);
    EXPECT_EQ(Slice(coded, 0, 8), std::string("\xFF\x22\x40\x1F\x80\x3E\x00\x00", 8));
    const std::string check = twtest::ReadFileBytes(dir / "voice.sbc2_dec.wav");
    // The check file is a 44-byte wave header plus 16000 decoded samples: 44 + 16000 × 2 = 32044.
    // Only its header is compared, against one built for 16000 samples at 16 kHz.
    ASSERT_EQ(check.size(), 32044u);
    const std::string head = MonoWave16(16000, std::vector<std::int16_t>(16000)).substr(0, 44);
    EXPECT_EQ(check.substr(0, 44), head);

    // The total is the source data in bytes, 16000 × 2 = 32000. The extra 640 in the position is
    // 320 samples, one frame.
    EXPECT_EQ(store.ReadInteger(job::Key, job::ValueTotal), 32000);
    // The frame step reads one frame more than it codes.
    EXPECT_EQ(store.ReadInteger(job::Key, job::ValuePosition), 32000 + 640);
}

TEST_F(N6sbcProgramTest, HeaderAndSizesFollowTheRateAndIndex)
{
    struct Case {
        std::uint32_t rate;
        int samples;
        const char* index;
        std::string header;
        size_t codedSize;
    };
    // Each coded size is the 8-byte header plus whole frames times bytes per frame, and a part
    // frame at the end is dropped. So 12000 samples at 320 per frame give 37 frames, not 37.5. The
    // last case, 100 samples at 16 kHz, fills no frame at all and leaves only the header.
    const Case cases[] = {
        {11025, 11025, "0", std::string("\xFF\x20\x88\x15\x80\x2A\x00\x00", 8), 8 + 68 * 16},
        {32000, 32000, "4", std::string("\xFF\x24\x80\x3E\x00\x7D\x00\x00", 8), 8 + 50 * 160},
        {12000, 12000, "0", "", 8 + 37 * 30},   // 14 regions, 320 samples, 15 words
        {24000, 24000, "0", "", 8 + 37 * 60},   // 28 regions, 640 samples, 30 words
        {6000, 6000, "1", "", 8 + 37 * 20},     // 7 regions, 160 samples, 10 words
        {48000, 48000, "3", "", 8 + 75 * 120},  // 28 regions, 640 samples, 60 words
        {16000, 100, "2", std::string("\xFF\x22\x40\x1F\x00\x00\x00\x00", 8), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ASSERT_EQ(Encode(MonoWave16(c.rate, Tone(c.samples, c.rate)), c.index).status, 0);
        const std::string coded = twtest::ReadFileBytes(dir / "voice.sbc");
        EXPECT_EQ(coded.size(), c.codedSize);
        // Cases with no header given check the size only.
        if (!c.header.empty()) {
            EXPECT_EQ(Slice(coded, 0, 8), c.header);
        }
    }
    // 11025 Hz: the check file says 11024 Hz and holds the coded frames' samples.
    Encode(MonoWave16(11025, Tone(11025, 11025)), "0");
    const std::string check = twtest::ReadFileBytes(dir / "voice.sbc0_dec.wav");
    // 68 frames of 160 samples are decoded, 10880 samples, 145 fewer than the source holds. Bytes
    // 24 to 31 are the wave header's sample rate and byte rate fields.
    EXPECT_EQ(check.size(), 44u + 68 * 160 * 2);
    EXPECT_EQ(Slice(check, 24, 8), std::string("\x10\x2B\x00\x00\x20\x56\x00\x00", 8));
}

// The raw 32 kHz reference input is wrapped as a mono wave and coded with index 3. The coded file
// past its 8-byte header, and the check file past its 44-byte wave header, must equal the stored
// vectors byte for byte.
TEST_F(N6sbcProgramTest, CodedFileAndCheckFileMatchTheReferenceVectors)
{
    const std::string folder = std::string(TW_TEST_DATA) + "/sbc/";
    const std::string input = twtest::ReadFileBytes(folder + "s32k_chirp.in.pcm");
    std::vector<std::int16_t> samples(input.size() / 2);
    std::memcpy(samples.data(), input.data(), input.size());
    ASSERT_EQ(Encode(MonoWave16(32000, samples), "3").status, 0);
    EXPECT_EQ(twtest::ReadFileBytes(dir / "voice.sbc").substr(8), twtest::ReadFileBytes(folder + "s32k_chirp_r48000.coded"));
    EXPECT_EQ(twtest::ReadFileBytes(dir / "voice.sbc3_dec.wav").substr(44),
        twtest::ReadFileBytes(folder + "s32k_chirp_r48000.dec.pcm"));
}

TEST_F(N6sbcProgramTest, SourceFaultsGiveTheirStatus)
{
    // noWave keeps a valid RIFF header but overwrites the form type at bytes 8 to 11; noFmt puts a
    // fact chunk ahead of fmt.
    const std::string fmt = FmtChunk(16000, 1, 16);
    const std::string data = Chunk("data", Samples16(Tone(1000, 16000)));
    std::string noWave = RiffWave({fmt, data});
    noWave.replace(8, 4, "WAVX");
    std::string noFmt = RiffWave({Chunk("fact", "abcd"), fmt, data});
    struct Case {
        const char* name;
        std::string bytes;
        const char* index;
        int expected;
    };
    // A LIST chunk between fmt and data counts as no data, and an empty data chunk counts as no
    // samples. Rates of 6000 and 48000 Hz pass elsewhere, so 5999 and 48001 lie just outside the
    // range. Index 0 to 4 passes, while 5, -1 and text with a leading non-digit are refused.
    const Case cases[] = {
        {"not RIFF", "RIFX" + RiffWave({fmt, data}).substr(4), "2", status::StatusNoRiff},
        {"nothing after RIFF", "RIFF", "2", status::StatusNoWave},
        {"not WAVE", noWave, "2", status::StatusNoWave},
        {"no fmt first", noFmt, "2", status::StatusNoFmt},
        {"LIST before data", RiffWave({fmt, Chunk("LIST", "INFO"), data}), "2", status::StatusNoData},
        {"no samples", RiffWave({fmt, Chunk("data", "")}), "2", status::StatusNoSamples},
        {"rate 48001", MonoWave16(48001, Tone(1000, 48001)), "2", status::StatusSampleRate},
        {"rate 5999", MonoWave16(5999, Tone(1000, 5999)), "2", status::StatusSampleRate},
        {"index 5", MonoWave16(16000, Tone(1000, 16000)), "5", status::StatusRateIndex},
        {"index -1", MonoWave16(16000, Tone(1000, 16000)), "-1", status::StatusRateIndex},
        {"index not a number", MonoWave16(16000, Tone(1000, 16000)), "x2", status::StatusRateIndex},
    };
    // Every refused source leaves no coded file, and the position stays at 0.
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(c.bytes, c.index).status, c.expected) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir / "voice.sbc")) << c.name;
        EXPECT_EQ(store.ReadInteger(job::Key, job::ValuePosition), 0) << c.name;
    }
    EXPECT_EQ(Run({"N6SBC", "2", Path("missing.wav"), Path("voice.sbc")}).status, status::StatusSourceOpen);
}

// A cancel already set stops the run with StatusCancelled. The earlier voice.sbc keeps its
// contents, so the destination is never touched.
TEST_F(N6sbcProgramTest, CancelBeforeTheRunSavesNothing)
{
    twtest::WriteFileBytes(dir / "voice.sbc", "earlier");
    store.WriteString(job::Key, job::ValueCancel, "yes");
    EXPECT_EQ(Encode(MonoWave16(16000, Tone(16000, 16000))).status, status::StatusCancelled);
    EXPECT_EQ(twtest::ReadFileBytes(dir / "voice.sbc"), "earlier");
    EXPECT_EQ(store.ReadInteger(job::Key, job::ValuePosition), 0) << "cancel is read before the position is written";
}

TEST_F(N6sbcProgramTest, CancelDuringTheRunStopsIt)
{
    // Long enough that the run is still coding when the first progress after the start shows.
    twtest::WriteFileBytes(dir / "in.wav", MonoWave16(8000, Tone(8000 * 1200, 8000)));
    const pid_t pid = Start({"N6SBC", "0", Path("in.wav"), Path("voice.sbc")});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // 8000 × 1200 samples are 20 minutes of audio at 8 kHz. The loop polls every millisecond until
    // 100000 bytes are reported or 20 s pass, and value_or(0) covers the time before the program
    // has written a position.
    while (store.ReadInteger(job::Key, job::ValuePosition).value_or(0) < 100000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    store.WriteString(job::Key, job::ValueCancel, "yes");
    EXPECT_EQ(Wait(pid).status, status::StatusCancelled);
    // A run cancelled midway leaves no coded file behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(dir / "voice.sbc"));
}

// The program does not create the missing folder, so opening the destination inside it fails.
TEST_F(N6sbcProgramTest, CodedFileThatCannotBeWrittenIsAFailure)
{
    twtest::WriteFileBytes(dir / "in.wav", MonoWave16(16000, Tone(16000, 16000)));
    EXPECT_EQ(Run({"N6SBC", "2", Path("in.wav"), Path("missing/voice.sbc")}).status, status::StatusCodedFile);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// The coded file is created but cannot be written whole (a file size limit stands in for a
// full disk): the run fails and leaves neither a truncated coded file nor a check file.
TEST_F(N6sbcProgramTest, CodedFileWriteFailingAfterCreationIsAFailure)
{
    twtest::WriteFileBytes(dir / "in.wav", MonoWave16(16000, Tone(16000, 16000)));
    twtest::WriteFileBytes(dir / "voice.sbc", "earlier");
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the
    // process. The ignored signal and the resource limit both pass to the child through
    // posix_spawn.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const pid_t pid = Start({"N6SBC", "2", Path("in.wav"), Path("voice.sbc")});
    // Both are put back right after the spawn, so only the child runs under the 1000-byte limit,
    // below the 2508-byte coded file. Only rlim_cur was lowered, so the old soft limit can be
    // restored.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Wait(pid).status, status::StatusCodedFile);
    // The earlier contents survive, so the failed run neither truncated nor replaced voice.sbc,
    // and no file whose name contains "voice.sbc." is left over.
    EXPECT_EQ(twtest::ReadFileBytes(dir / "voice.sbc"), "earlier");
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("voice.sbc."), std::string::npos) << entry.path();
}

// The check file name drops the last four characters of the destination before adding
// .sbc<index>_dec.wav, so "12.s" leaves nothing. "éé.s" is four characters but six UTF-8 bytes:
// cutting characters again leaves nothing, while cutting bytes would leave the lone byte 0xC3.
TEST_F(N6sbcProgramTest, CheckFileNameCutsFourCharacters)
{
    twtest::WriteFileBytes(dir / "in.wav", MonoWave16(16000, Tone(3200, 16000)));
    ASSERT_EQ(Run({"N6SBC", "3", Path("in.wav"), Path("12.s")}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / ".sbc3_dec.wav"));
    ASSERT_EQ(Run({"N6SBC", "3", Path("in.wav"), Path("éé.s")}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / ".sbc3_dec.wav"));
    EXPECT_FALSE(std::filesystem::exists(dir / "\xC3.sbc3_dec.wav"));
}

// A coded file shorter than its header says fails the decode-back and leaves no check file.
TEST_F(N6sbcProgramTest, ShortCodedFileFailsTheDecodeBack)
{
    // Dropping the last 10 bytes leaves the header readable, so OpenCoded succeeds and only
    // decoding the frames runs out of data.
    ASSERT_EQ(Encode(MonoWave16(16000, Tone(16000, 16000))).status, 0);
    std::string coded = twtest::ReadFileBytes(dir / "voice.sbc");
    twtest::WriteFileBytes(dir / "short.sbc", coded.substr(0, coded.size() - 10));
    n6sbc::TSubBandEncoder encoder;
    ASSERT_TRUE(encoder.OpenCoded(Path("short.sbc")));
    EXPECT_FALSE(encoder.WriteDecodedWave());
    EXPECT_EQ(encoder.GetStatus(), status::StatusReadFailure);
    EXPECT_FALSE(std::filesystem::exists(dir / "sho.sbc2_dec.wav"));
}

// An output that names the source, by any spelling, is refused before anything is written.
TEST_F(N6sbcProgramTest, OutputNamingTheSourceIsRefused)
{
    const std::string wave = MonoWave16(16000, Tone(16000, 16000));
    struct Case {
        const char* source;
        std::string destination;
    };
    twtest::WriteFileBytes(dir / "in.wav", wave);
    std::filesystem::create_hard_link(dir / "in.wav", dir / "hard.wav");
    std::filesystem::create_symlink(dir / "in.wav", dir / "soft.wav");
    // The first four destinations reach in.wav by the same path, through ".", by a hard link and
    // by a symbolic link. The last names x.sbc, whose check file x.sbc2_dec.wav is the source.
    const Case cases[] = {
        {"in.wav", Path("in.wav")},
        {"in.wav", (dir.Path() / "." / "in.wav").string()},
        {"in.wav", Path("hard.wav")},
        {"in.wav", Path("soft.wav")},
        {"x.sbc2_dec.wav", Path("x.sbc")}, // the check file's name
    };
    twtest::WriteFileBytes(dir / "x.sbc2_dec.wav", wave);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        EXPECT_EQ(Run({"N6SBC", "2", Path(c.source), c.destination}).status, status::StatusCodedFile);
        EXPECT_EQ(twtest::ReadFileBytes(dir / c.source), wave);
        // No total means the refusal came before anything was written to the registry.
        EXPECT_FALSE(store.ReadInteger(job::Key, job::ValueTotal).has_value()) << "nothing written";
    }
    // x.sbc was never created, and soft.wav was not replaced by a regular file.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.sbc"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "soft.wav"));
}

// Only a regular file is replaced: a link is written through to its target and a pipe is
// written into (it gives nothing to decode back, so the check file fails).
TEST_F(N6sbcProgramTest, DestinationThatIsNoRegularFileIsWrittenThrough)
{
    twtest::WriteFileBytes(dir / "in.wav", MonoWave16(16000, Tone(16000, 16000)));
    std::filesystem::create_directory(dir / "real");
    // voice.sbc is a link to real/coded.s, which does not exist yet.
    std::filesystem::create_symlink(dir / "real" / "coded.s", dir / "voice.sbc");
    ASSERT_EQ(Run({"N6SBC", "2", Path("in.wav"), Path("voice.sbc")}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "voice.sbc"));
    // The link stays in place and its target gets the full 2508-byte coded file; the check file is
    // named after the link.
    EXPECT_EQ(twtest::ReadFileBytes(dir / "real" / "coded.s").size(), 8u + 50 * 25 * 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "voice.sbc2_dec.wav"));

    const auto pipe = dir / "pipe.sbc";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Held open for reading and writing, the pipe takes the whole coded file without a reader.
    const int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Run({"N6SBC", "2", Path("in.wav"), pipe.string()}).status, status::StatusCodedFile);
    std::string received(4096, '\0');
    const ssize_t got = ::read(fd, received.data(), received.size());
    ::close(fd);
    // One non-blocking read returns all 2508 bytes, and the first two match the header's start.
    // The pipe is still a FIFO, not a file put in its place.
    EXPECT_EQ(got, 8 + 50 * 25 * 2);
    EXPECT_EQ(Slice(received, 0, 2), "\xFF\x22");
    EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
}

// Any name the folder takes is a destination; a check file that cannot be written (its name
// too long, a folder in the way) fails the run and leaves the coded file.
TEST_F(N6sbcProgramTest, CheckFileThatCannotBeWrittenFailsTheRun)
{
    twtest::WriteFileBytes(dir / "in.wav", MonoWave16(16000, Tone(3200, 16000)));
    std::filesystem::create_directories(dir / "blocked.sbc2_dec.wav" / "inner");
    struct Case {
        std::string name;
        int expected;
    };
    // 3200 samples give 10 frames, a 508-byte coded file. The check name is the destination minus
    // four characters plus ".sbc2_dec.wav", 13 characters. So 240 a's make a 253-character name,
    // while 243 b's make 256, past the common 255-byte limit. 251 c's make the coded name itself
    // 255 long, which is still allowed. blocked's check name is taken by a folder holding inner.
    const Case cases[] = {
        {std::string(240, 'a') + ".sbc", 0},
        {std::string(243, 'b') + ".sbc", status::StatusCodedFile},
        {std::string(251, 'c') + ".sbc", status::StatusCodedFile},
        {"blocked.sbc", status::StatusCodedFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        EXPECT_EQ(Run({"N6SBC", "2", Path("in.wav"), Path(c.name)}).status, c.expected);
        // Every case keeps the full coded file, even when the run fails.
        EXPECT_EQ(twtest::ReadFileBytes(dir / c.name).size(), 8u + 10 * 25 * 2);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / (std::string(240, 'a') + ".sbc2_dec.wav")));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "blocked.sbc2_dec.wav" / "inner"));
}

// Stopped while it decodes back, the run leaves no check file that claims more than it holds.
TEST_F(N6sbcProgramTest, KilledRunLeavesNoPartialCheckFile)
{
    twtest::WriteFileBytes(dir / "in.wav", MonoWave16(8000, Tone(8000 * 30, 8000)));
    // 30 s of 8 kHz audio is coded with index 0. The loop polls every 200 µs until voice.sbc
    // appears, then kills the run with no chance to clean up.
    const pid_t pid = Start({"N6SBC", "0", Path("in.wav"), Path("voice.sbc")});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(dir / "voice.sbc") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(pid, SIGKILL);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    const auto check = dir / "voice.sbc0_dec.wav";
    // The check file may not exist yet; if it does, its length must equal 44 plus the data size
    // stored at bytes 40 to 43.
    if (std::filesystem::exists(check)) {
        const std::string bytes = twtest::ReadFileBytes(check);
        ASSERT_GE(bytes.size(), 44u);
        // Byte 43 is widened to 32 bits before the 24-bit shift, so a value above 0x7F does not
        // shift into the sign bit of an int.
        EXPECT_EQ(bytes.size(), 44u + (static_cast<std::uint8_t>(bytes[40]) | static_cast<std::uint8_t>(bytes[41]) << 8
                                          | static_cast<std::uint8_t>(bytes[42]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[43])) << 24));
    }
}

} // namespace
