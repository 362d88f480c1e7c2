/*
 * Checks TTwSection, a sound section that loads a source file, codes it with one of several coders
 * and writes the coded bytes into a ROM image. Each test builds sections against a fake context
 * whose meta and program folders live in temporary directories. The outside programs are links to
 * one fake tool, which logs every run's argv to a file. Environment variables tell the tool to run
 * the real program, act out a failure or wait on a gate file. Queued jobs only land in a
 * RecordingQueue, and tests do a reload job by hand, then check state, texts, coded data, the run
 * log and the registry values the converters left.
 */
#include "audio/TwSection.h"

#include "tests/audio/CodedSound.h"
#include "tests/audio/FakeToolPrograms.h"
#include "tests/audio/SectionTestFakes.h"
#include "tests/support/ExceptionText.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include "platform/ChildProcess.h"
#include "platform/RegistryJobs.h"
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Argv = std::vector<std::string>;
namespace src = platform::drovelsrc;
namespace mfr = platform::mfrecode;

using FakeContext = twtest::TFakeSoundContext;

// Stands in for the encoding queue: it keeps each queued job kind in order and runs nothing, so a
// test can check which jobs a setter asked for.
class RecordingQueue : public IEncodeQueue {
public:
    void Enqueue(TEncJobKind kind, TTwSection* section) override
    {
        kinds.push_back(kind);
        // Marks the section Pending as a real queue would, so a later setter sees a section with a
        // job outstanding.
        section->State = sectionstate::Pending;
    }

    std::vector<TEncJobKind> kinds;
};

// For example, rate 16000 and count 16000 give one second of a 440 Hz tone; the peak of 8000 stays
// well inside the int16 range, so no sample clips.
std::vector<std::int16_t> Sine(int rate, int count)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
    return samples;
}

// Every outside program is the fake tool under the program's name; the fake runs the real
// program when told to, so each run's argv is recorded either way.
class TwSectionTest : public ::testing::Test {
protected:
    // Both folders end in a slash because section paths are built by appending a name to them, as
    // Meta does. Each program name links to the same fake tool, so each run is logged under the
    // name it was called by.
    TwSectionTest()
    {
        context.meta = (files / "meta").string() + "/";
        context.programs = programs.Path().string() + "/";
        for (const char* name : {"N6SBC", "drovelsrc", "mfrecode", "lame"})
            std::filesystem::create_symlink(FAKE_TOOL_PATH, programs.Path() / name);
    }

    // Pops from the back so scoped variables are undone in reverse order of setting; when two
    // entries set the same name, the older value comes back last and the variable is left as it
    // was before the test.
    ~TwSectionTest() override
    {
        while (!envs.empty())
            envs.pop_back();
    }

    // The helper pushes its own scoped variables into envs, so the destructor undoes them with the
    // rest.
    void UseRealPrograms() { twtest::RunRealProgramsThroughFakeTool(envs); }
    // The fake tool reads FAKE_<name> as a scenario word for that program, such as "exit:9",
    // "kill" or "nothing"; it stays set until the fixture is destroyed.
    void Scenario(const std::string& name, const std::string& what)
    {
        envs.push_back(std::make_unique<twtest::ScopedEnv>("FAKE_" + name, what));
    }

    // The returned full path is what tests hand to SetSourceFile.
    std::string WriteSource(const std::string& name, const std::string& bytes) const
    {
        twtest::WriteFileBytes(files / name, bytes);
        return (files / name).string();
    }

    // An MP3 made by lame from a mono sine; empty when lame is not installed.
    std::string WriteMp3(const std::string& name, int rate, int count, const Argv& options = {}) const
    {
        // Looks only at this fixed path; when lame is not there, callers get an empty string and
        // skip.
        const auto lame = platform::FindProgram("/usr/bin/lame");
        if (!lame)
            return {};
        // Lame needs a wave file as input, so the sine is written beside the output first under
        // name + ".src.wav".
        const std::string wave = WriteSource(name + ".src.wav", twtest::MonoWave16(rate, Sine(rate, count)));
        // Caller options come first, then the quiet flag, the input and the output.
        Argv arguments = options;
        arguments.insert(arguments.end(), {"--quiet", wave, (files / name).string()});
        auto child = platform::ChildProcess::Start(*lame, arguments);
        // A lame that cannot start or exits non-zero also gives an empty string, so callers treat
        // it like a missing lame.
        return child && child->Wait() == 0 ? (files / name).string() : std::string();
    }

    // A section of the source, run through one reload job as the encoding thread runs it.
    std::unique_ptr<TTwSection> Run(const std::string& source, EncType model, std::int32_t playRate = 0,
                                    std::int32_t bitRate = 0)
    {
        // Model and the two rates are written straight into the fields so no job is queued for
        // them. SetSourceFile still queues one Reload, which RecordingQueue only records, and
        // RunJob then does that work on this thread.
        auto section = std::make_unique<TTwSection>(nullptr, context, queue);
        section->Model = model;
        section->PlayRate = playRate;
        section->BitRate = bitRate;
        section->SetSourceFile(source);
        RunJob(*section);
        return section;
    }

    static void RunJob(TTwSection& section)
    {
        // The encoding thread's result is just the bool from Reload: true leaves Encoded, false
        // leaves Failed, with ErrorText saying why.
        section.State = section.Reload() ? sectionstate::Encoded : sectionstate::Failed;
    }

    // The recorded runs of one program, without argv[0]'s folder.
    std::vector<Argv> Runs(const std::string& name) const
    {
        // Each log line is one run whose argv fields are separated by tabs. Only runs whose
        // argv[0] is the program's full path under context.programs are kept, with argv[0]
        // dropped. A run with no arguments gives an empty Argv, which is why some tests expect
        // {{}}. A removed log opens as empty and gives no runs.
        std::vector<Argv> runs;
        std::ifstream log(logPath);
        for (std::string line; std::getline(log, line);) {
            Argv argv;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');)
                argv.push_back(field);
            if (!argv.empty() && argv[0] == context.programs + name)
                runs.push_back(Argv(argv.begin() + 1, argv.end()));
        }
        return runs;
    }

    // Sorted so that failure messages list the names in a stable order; the iterator throws when
    // the meta folder does not exist.
    std::vector<std::string> MetaFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(context.meta))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // For example, ending ".s" gives the SBC work file and ".m" the MP3 coder's output.
    std::string Meta(const TTwSection& section, const std::string& ending) const
    {
        return context.meta + section.TempId + ending;
    }

    // Members are built in declaration order, so these folders exist before the constructor body
    // uses them.
    twtest::TempDir programs;
    twtest::TempDir config;
    // Declared before store, so the variable is already set when store is built.
    twtest::ScopedEnv configEnv{"XDG_CONFIG_HOME", config.Path().string()};
    twtest::TempDir files;
    // Initialized from files, so it must stay declared after it.
    std::string logPath = (files / "runs.log").string();
    // The fake tool appends each run to this file.
    twtest::ScopedEnv logEnv{"FAKE_TOOL_LOG", logPath};
    // Variables set by single tests; the destructor removes them in reverse order.
    std::vector<std::unique_ptr<twtest::ScopedEnv>> envs;
    FakeContext context;
    RecordingQueue queue;
    // Reads the values that drovelsrc and mfrecode runs leave under their keys.
    platform::RegistryStore store;
};

TEST_F(TwSectionTest, SettersQueueTheirJobs)
{
    TTwSection section(nullptr, context, queue);
    EXPECT_EQ(section.Model, enc::PCM16);
    EXPECT_EQ(section.CR, 4);
    EXPECT_EQ(section.FileAge, -1);
    section.SetModel(enc::SBC);
    // SetModel queues nothing while the section has no source.
    EXPECT_TRUE(queue.kinds.empty()) << "no job without a source";

    // A source that does not exist fails at once with an empty ErrorText and queues no job, yet
    // the file name and the lowercased extension are still taken from the path.
    section.SetSourceFile("/nonexistent/a.WAV");
    EXPECT_EQ(section.State, sectionstate::Failed);
    EXPECT_EQ(section.ErrorText.Get(), "");
    EXPECT_EQ(section.FileName.Get(), "a.WAV");
    EXPECT_EQ(section.Ext.Get(), "wav");
    EXPECT_TRUE(queue.kinds.empty());

    // An existing source queues one Reload; then SetBitRate queues a BitRate job. Of the three
    // compression-rate calls, one made after State is forced to Encoded, two queue a Reload
    // between them.
    section.SetSourceFile(WriteSource("b.wav", twtest::MonoWave16(16000, Sine(16000, 100))));
    section.SetBitRate(0);
    section.SetCompressionRate(4);
    section.State = sectionstate::Encoded;
    section.SetCompressionRate(4);
    section.SetCompressionRate(2);
    using K = TEncJobKind;
    EXPECT_EQ(queue.kinds, (std::vector<K>{K::Reload, K::BitRate, K::Reload, K::Reload}));
    // FileAge is now the source's modification time, and moving that time 5 seconds forward makes
    // IsSourceModified true until UpdateFileAge takes the new time.
    EXPECT_NE(section.FileAge, -1);
    EXPECT_FALSE(section.IsSourceModified());
    std::filesystem::last_write_time(files / "b.wav", std::filesystem::last_write_time(files / "b.wav") + std::chrono::seconds(5));
    EXPECT_TRUE(section.IsSourceModified());
    section.UpdateFileAge();
    EXPECT_FALSE(section.IsSourceModified());
}

TEST_F(TwSectionTest, ExportCopiesTheSourceAndNeverOverwritesItself)
{
    const std::string bytes = twtest::MonoWave16(16000, Sine(16000, 100));
    TTwSection section(nullptr, context, queue);
    section.SetSourceFile(WriteSource("b.wav", bytes));
    std::filesystem::create_directory(files / "out");
    // Runs the change at once and reports success, with no guard around it.
    const TSectionChange unguarded = [](const TTwSection&, const std::function<void()>& change) {
        change();
        return true;
    };
    EXPECT_TRUE(section.ExportFile((files / "out").string() + "/", unguarded));
    // Export copies the source into the folder and points SourcePath at the copy.
    EXPECT_EQ(section.SourcePath.Get(), (files / "out" / "b.wav").string());
    EXPECT_TRUE(twtest::ReadFileBytes(files / "out" / "b.wav") == bytes);
    // The second export targets the folder the source now lives in, so source and destination are
    // the same file; the bytes must survive.
    EXPECT_TRUE(section.ExportFile((files / "out").string() + "/", unguarded));
    EXPECT_TRUE(twtest::ReadFileBytes(files / "out" / "b.wav") == bytes);
}

TEST_F(TwSectionTest, BitRateTextOfPlainWaves)
{
    struct Case {
        int rate;
        int count;
        const char* text;
    };
    // The texts fit coded size times 8 over duration, with the 44-byte header counted: 32044 bytes
    // over 1 s gives 256.4 Kbps, and 5676 bytes over 2816/8000 = 0.352 s gives exactly 129 Kbps,
    // shown without a decimal.
    const Case cases[] = {{16000, 16000, "256.4 Kbps"}, {8000, 2816, "129 Kbps"}};
    for (const Case& c : cases) {
        const auto section = Run(WriteSource("plain.wav", twtest::MonoWave16(c.rate, Sine(c.rate, c.count))), enc::PCM16);
        EXPECT_EQ(section->GetBitRateText(), c.text);
    }
}

TEST_F(TwSectionTest, PlayRateComparesWithThePendingTarget)
{
    TTwSection section(nullptr, context, queue);
    section.PlayRate = 16000;
    struct Step {
        std::int32_t rate;
        std::int32_t pending;
        std::size_t jobs;
    };
    // Going back to the play rate makes it pending: a job that has taken the other rate already
    // then still ends at the user's last choice.
    const Step steps[] = {{16000, 0, 0}, {8000, 8000, 1}, {8000, 8000, 1}, {16000, 16000, 2}, {16000, 16000, 2}, {11025, 11025, 3}};
    for (const Step& step : steps) {
        section.SetPlayRate(step.rate);
        EXPECT_EQ(section.PendingRate, step.pending) << step.rate;
        EXPECT_EQ(queue.kinds.size(), step.jobs) << step.rate;
    }
}

TEST_F(TwSectionTest, TextsAndTempIds)
{
    TTwSection first(nullptr, context, queue);
    TTwSection second(nullptr, context, queue);
    // TempId is 8 uppercase hex digits and differs between sections, so their work files in the
    // shared meta folder do not collide.
    EXPECT_EQ(first.TempId.size(), 8u);
    EXPECT_EQ(first.TempId.find_first_not_of("0123456789ABCDEF"), std::string::npos) << first.TempId;
    EXPECT_NE(first.TempId, second.TempId);
    // Models 0, 2, 3 and 4 have names; model 1 has none and throws the text below.
    const std::pair<EncType, const char*> names[] = {{0, "AD4"}, {2, "PCM16"}, {3, "SBC"}, {4, "mp3"}};
    for (const auto& [model, name] : names) {
        first.Model = model;
        EXPECT_EQ(first.GetModelStr(), name);
    }
    first.Model = 1;
    EXPECT_EQ(twtest::ExceptionText([&] { first.GetModelStr(); }), "TTwSection::GetModelStr() not defined !");
    // With no wave loaded and no coded data, both texts are "?".
    EXPECT_EQ(first.GetCurrentWavePath(), "?");
    EXPECT_EQ(first.GetBitRateText(), "?");
    first.Model = enc::MP3;
    // For MP3 the text comes from BitRate and is cut, not rounded: 127999 shows as 127 Kbps.
    first.BitRate = 127999;
    EXPECT_EQ(first.GetBitRateText(), "127 Kbps");
    EXPECT_EQ(first.GetSbcTempPath(), context.meta + first.TempId + ".s");
    EXPECT_EQ(first.GetResampleTempPath(), context.meta + first.TempId + ".rs");
}

TEST_F(TwSectionTest, ImageWritersCheckChipModelAndPosition)
{
    struct Case {
        TChipID chip;
        EncType model;
        std::int64_t position;
        std::string error;
        std::int64_t byteCount;
        std::int64_t writePos;
    };
    // Chips 6101 and 6201 write SBC and MP3 only when the image position equals Address (0x10); at
    // 0x20 the N6 writer throws, and AD4 is not ready. Chip 2300 writes PCM16 with no position
    // check and reports writePos 7, refuses SBC, and chip 0 refuses everything.
    const Case cases[] = {
        {6101, enc::SBC, 0x10, "", 7, 0},
        {6201, enc::MP3, 0x10, "", 7, 0},
        {6101, enc::SBC, 0x20, "TTwSection::WriteToROM_N6()", 0, 0},
        {6101, enc::AD4, 0x10, "TTwSection::WriteToROM() not ready !", 0, 0},
        {2300, enc::PCM16, 0x20, "", 7, 7},
        {2300, enc::SBC, 0x10, "TTwSection::WriteToROM() not ready !", 0, 0},
        {0, enc::PCM16, 0x10, "TTwSection::WriteToROM() not ready !", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chip) + " model " + std::to_string(c.model));
        context.chip = c.chip;
        TTwSection section(nullptr, context, queue);
        section.Model = c.model;
        section.Address = 0x10;
        // Seven bytes, so a byteCount of 7 means all coded data was written.
        section.CodedData.Write("0123456", 7);
        TLargeFile image;
        image.Open();
        image.SetPosition(c.position);
        std::int64_t byteCount = 0;
        std::int64_t writePos = 0;
        const std::string error = twtest::ExceptionText([&] { section.WriteToROM(image, nullptr, byteCount, writePos); });
        EXPECT_EQ(error, c.error.empty() ? twtest::NoException : c.error);
        EXPECT_EQ(byteCount, c.byteCount);
        EXPECT_EQ(writePos, c.writePos);
    }
}

TEST_F(TwSectionTest, AWaveSourceReachesEveryCoderThroughTheRealPrograms)
{
    UseRealPrograms();
    const auto samples = Sine(16000, 16000);
    const std::string source = WriteSource("tone.wav", twtest::MonoWave16(16000, samples));

    // At the sound's own rate PCM16 runs no program and its coded data is the plain WAVE, header
    // included.
    const auto pcm = Run(source, enc::PCM16);
    EXPECT_EQ(pcm->State, sectionstate::Encoded) << pcm->ErrorText.Get();
    EXPECT_EQ(pcm->SampleCount, 16000);
    EXPECT_EQ(pcm->GetDurationText(), FormatPlayTime(1.0f));
    TLargeFile& coded = pcm->CodedData;
    std::string bytes(static_cast<std::size_t>(coded.GetSize()), '\0');
    coded.SetPosition(0);
    coded.Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    EXPECT_TRUE(bytes == twtest::MonoWave16(16000, samples)) << "the coded bytes are the plain WAVE of the samples";

    const auto ad4 = Run(source, enc::AD4);
    EXPECT_EQ(ad4->State, sectionstate::Encoded) << ad4->ErrorText.Get();
    // 16000 samples code to 8000 bytes, half a byte each, after a 10-byte header beginning with
    // 'H'.
    EXPECT_EQ(ad4->CodedData.GetSize(), 10 + 8000);
    EXPECT_EQ(ad4->CodedData.GetByte(0), 'H');

    const auto sbc = Run(source, enc::SBC, 16000);
    EXPECT_EQ(sbc->State, sectionstate::Encoded) << sbc->ErrorText.Get();
    EXPECT_GT(sbc->CodedData.GetSize(), 8);
    // At its own rate the source goes straight to N6SBC with compression rate 4 and no resampling;
    // the first recorded argument repeats the program name, so the section passes it itself.
    EXPECT_EQ(Runs("N6SBC"), (std::vector<Argv>{{"N6SBC", "4", source, Meta(*sbc, ".s")}}));
    EXPECT_TRUE(Runs("drovelsrc").empty());

    const auto mp3 = Run(source, enc::MP3, 16000, 32000);
    EXPECT_EQ(mp3->State, sectionstate::Encoded) << mp3->ErrorText.Get();
    // BitRate 32000 reaches lame as "-b 32", with output to the section's ".m" file.
    EXPECT_EQ(Runs("lame"), (std::vector<Argv>{{"-b", "32", source, Meta(*mp3, ".m")}}));
    EXPECT_EQ(mp3->BitRate, 32000);
    EXPECT_EQ(mp3->PlayRate, 16000);
    EXPECT_EQ(mp3->sCodedPath.Get(), Meta(*mp3, ".m"));
    // mfrecode runs once with no arguments: it takes its paths from the registry, where the source
    // is an .mp3 copy in the meta folder and the destination is the same name ending in .wav.
    EXPECT_EQ(Runs("mfrecode"), (std::vector<Argv>{{}}));
    const std::string decoded = store.ReadString(mfr::Key, mfr::ValueSourcePath).value_or("");
    EXPECT_TRUE(decoded.starts_with(context.meta) && decoded.ends_with(".mp3")) << decoded;
    EXPECT_EQ(store.ReadString(mfr::Key, mfr::ValueDestinationPath), decoded.substr(0, decoded.size() - 4) + ".wav");
    EXPECT_EQ(store.ReadString(mfr::Key, mfr::ValueResult), "ok");
    // One second at 16000 Hz is 32000 bytes of 16-bit PCM, so more than 30000 shows the decoded
    // wave is whole.
    EXPECT_GT(mp3->DecodedMp3Wave.PcmS16Data.GetSize(), 30000);
}

// A bit rate set while lame codes the section at the one before is not the job's to overwrite:
// the job's data is at the rate it asked for, with no warning, the user's rate stays, and the job
// that the set queued codes at it. The encoder's default (0) counts as a setting too.
TEST_F(TwSectionTest, ABitRateSetWhileLameRunsHolds)
{
    UseRealPrograms();
    const std::string mp3 = WriteMp3("tone.mp3", 16000, 16000, {"-b", "32"});
    if (mp3.empty())
        GTEST_SKIP() << "lame is not installed";
    const std::string wave = WriteSource("tone.wav", twtest::MonoWave16(16000, Sine(16000, 16000)));
    const std::string gate = (files / "gate").string();
    envs.push_back(std::make_unique<twtest::ScopedEnv>("FAKE_GATE_lame", gate));
    const struct {
        const std::string& source;
        std::int32_t playRate;
        std::int32_t before;
        std::int32_t set;
        std::int32_t firstCoded;
        std::int32_t nextCoded;
    } cases[] = {{wave, 0, 64000, 96000, 64000, 96000},
                 {wave, 0, 64000, 0, 64000, 24000},
                 // The scanned rate fills in the default; lame runs for the play rate.
                 {mp3, 22050, 0, 96000, 32000, 96000}};
    for (const auto& c : cases) {
        const std::string label = c.source + " " + std::to_string(c.before) + " to " + std::to_string(c.set);
        // Each case has to wait for a fresh start, so the gate files of the one before are
        // removed.
        std::filesystem::remove(gate + ".started");
        std::filesystem::remove(gate + ".open");
        auto section = std::make_unique<TTwSection>(nullptr, context, queue);
        section->Model = enc::MP3;
        section->PlayRate = c.playRate;
        section->BitRate = c.before;
        section->SetSourceFile(c.source);
        // The job runs on its own thread and blocks inside lame until the gate opens; it uses
        // section by reference, so the join below must come before section is replaced.
        std::thread job([&] { RunJob(*section); });
        // A job that fails before lame runs must not hang the test: the gate opens after a while.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(gate + ".started") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Set while lame holds the old rate; this queues a BitRate job that RunJob below stands in
        // for.
        section->SetBitRate(c.set);
        twtest::WriteFileBytes(gate + ".open", "");
        job.join();
        // Asserting that lame ran proves the set came during the run and not after a job that
        // failed early.
        ASSERT_TRUE(std::filesystem::exists(gate + ".started")) << label << ": lame did not run";
        ASSERT_EQ(section->State, sectionstate::Encoded) << label << ": " << section->ErrorText.Get();
        EXPECT_EQ(section->BitRate, c.set) << label;
        EXPECT_EQ(section->WarningText.Get(), "") << label;
        EXPECT_EQ(twtest::ReadCodedSound(enc::MP3, twtest::CodedBytes(*section))->bitRate, c.firstCoded) << label;

        // Does the job the set queued, which must code at the user's rate.
        RunJob(*section);
        ASSERT_EQ(section->State, sectionstate::Encoded) << label << ": " << section->ErrorText.Get();
        EXPECT_EQ(section->BitRate, c.nextCoded) << label;
        EXPECT_EQ(twtest::ReadCodedSound(enc::MP3, twtest::CodedBytes(*section))->bitRate, c.nextCoded) << label;
    }
}

// A play rate other than the sound's own is told to lame, also when the wave was resampled to it
// first; at the sound's own rate lame picks the rate for the bit rate, and the wave follows it.
TEST_F(TwSectionTest, TheCodedMp3IsAtThePlayRateAndTheWaveToo)
{
    UseRealPrograms();
    if (!platform::FindProgram("/usr/bin/lame"))
        GTEST_SKIP() << "lame is not installed";
    const struct {
        std::uint32_t soundRate;
        std::int32_t playRate;
        Argv options;
        std::int32_t codedRate;
        std::size_t resamplings;
    } cases[] = {
        {16000, 22050, {"-b", "24", "--resample", "22.050"}, 22050, 1},
        {44100, 44100, {"-b", "32"}, 22050, 1},
    };
    for (const auto& c : cases) {
        const std::string source = WriteSource("tone" + std::to_string(c.soundRate) + ".wav",
                                               twtest::MonoWave16(c.soundRate, Sine(static_cast<int>(c.soundRate), static_cast<int>(c.soundRate))));
        // Cleared so that Runs counts this case's runs alone.
        std::filesystem::remove(logPath);
        // Kbps from the options times 1000: "24" gives 24000.
        const auto section = Run(source, enc::MP3, c.playRate, std::stoi(c.options[1]) * 1000);
        EXPECT_EQ(section->State, sectionstate::Encoded) << c.soundRate << ": " << section->ErrorText.Get();
        ASSERT_EQ(Runs("lame").size(), 1u) << c.soundRate;
        const Argv lame = Runs("lame").front();
        // The last two arguments are input and output paths; only the options are compared.
        EXPECT_EQ(Argv(lame.begin(), lame.end() - 2), c.options) << c.soundRate;
        EXPECT_EQ(Runs("drovelsrc").size(), c.resamplings) << c.soundRate;
        EXPECT_EQ(section->PlayRate, c.codedRate) << c.soundRate;
        // One second of sound, so the sample count equals the coded rate.
        EXPECT_EQ(section->SampleCount, c.codedRate) << c.soundRate;
        EXPECT_EQ(section->GetDurationText(), FormatPlayTime(1.0f)) << c.soundRate;
        EXPECT_EQ(section->GetCurrentWave()->GetSampleRate(), static_cast<std::uint32_t>(c.codedRate)) << c.soundRate;
    }
}

TEST_F(TwSectionTest, AStaleDecodedWaveIsRemovedBeforeTheConverterRuns)
{
    UseRealPrograms();
    const std::string source = WriteSource("tone.wav", twtest::MonoWave16(16000, Sine(16000, 4000)));
    const auto section = Run(source, enc::MP3, 16000, 32000);
    ASSERT_EQ(section->State, sectionstate::Encoded) << section->ErrorText.Get();
    const std::string decoded = store.ReadString(mfr::Key, mfr::ValueDestinationPath).value_or("");
    ASSERT_TRUE(std::filesystem::exists(decoded));
    // With the scenario below, makes the next mfrecode run produce nothing.
    envs.push_back(std::make_unique<twtest::ScopedEnv>("FAKE_EXEC_mfrecode", ""));
    Scenario("mfrecode", "nothing");
    // Encode still succeeds, but the decoded wave left by the first run is gone, so a failed
    // decoding cannot leave the old one behind as current.
    EXPECT_TRUE(section->Encode()) << "a decoding that fails does not fail the encoding";
    EXPECT_FALSE(std::filesystem::exists(decoded));
}

TEST_F(TwSectionTest, AResampledWaveReachesN6sbcAsACopyThatIsRemoved)
{
    UseRealPrograms();
    const std::string source = WriteSource("tone.wav", twtest::MonoWave16(16000, Sine(16000, 16000)));
    const auto sbc = Run(source, enc::SBC, 8000);
    EXPECT_EQ(sbc->State, sectionstate::Encoded) << sbc->ErrorText.Get();
    // drovelsrc takes its target rate and source path from the registry and runs with no
    // arguments.
    EXPECT_EQ(store.ReadInteger(src::Key, src::ValueSampleRate), 8000);
    EXPECT_EQ(store.ReadString(src::Key, src::ValueSourcePath), source);
    EXPECT_EQ(Runs("drovelsrc"), (std::vector<Argv>{{}}));
    // N6SBC gets the resampled copy in the meta folder, not the source; halving 16000 Hz turns
    // 16000 samples into 8000.
    EXPECT_EQ(Runs("N6SBC"), (std::vector<Argv>{{"N6SBC", "4", Meta(*sbc, ".tmp.wav"), Meta(*sbc, ".s")}}));
    EXPECT_EQ(sbc->PlayRate, 8000);
    EXPECT_EQ(sbc->SampleCount, 8000);
    EXPECT_FALSE(std::filesystem::exists(Meta(*sbc, ".tmp.wav")));
}

TEST_F(TwSectionTest, AWaveWithAChunkBeforeItsDataReachesN6sbcAsACopy)
{
    UseRealPrograms();
    const auto samples = Sine(16000, 4000);
    const std::string source = WriteSource("listed.wav",
        twtest::RiffWave({twtest::FmtChunk(16000, 1, 16), twtest::Chunk("LIST", "INFO" + twtest::Chunk("ISFT", "abc")),
                          twtest::Chunk("data", twtest::Samples16(samples))}));
    const auto sbc = Run(source, enc::SBC, 16000);
    EXPECT_EQ(sbc->State, sectionstate::Encoded) << sbc->ErrorText.Get();
    // Even at its own rate, a wave with a LIST chunk before its data goes to N6SBC as a meta copy,
    // and the copy is removed afterwards.
    EXPECT_EQ(Runs("N6SBC"), (std::vector<Argv>{{"N6SBC", "4", Meta(*sbc, ".tmp.wav"), Meta(*sbc, ".s")}}));
    EXPECT_FALSE(std::filesystem::exists(Meta(*sbc, ".tmp.wav")));
}

TEST_F(TwSectionTest, AWaveTheReaderRefusesIsConvertedThenResampledToThePlayRate)
{
    UseRealPrograms();
    // An 8-bit wave with format tag 6 and 8000 one-byte samples at 16000 Hz.
    const std::string source = WriteSource("alaw.wav",
        twtest::RiffWave({twtest::FmtChunk(16000, 1, 8, 6), twtest::Chunk("data", std::string(8000, '\xD5'))}));
    const auto section = Run(source, enc::PCM16, 8000);
    EXPECT_EQ(section->State, sectionstate::Encoded) << section->ErrorText.Get();
    EXPECT_EQ(section->ErrorText.Get(), "");
    // SampleRate keeps the source's 16000 while PlayRate is 8000; 8000 samples halve to 4000.
    EXPECT_EQ(section->SampleRate, 16000);
    EXPECT_EQ(section->PlayRate, 8000);
    EXPECT_EQ(section->SampleCount, 4000);
    // Two drovelsrc runs: the last one read the ".f2s.wav" conversion in the meta folder, and that
    // file is removed afterwards.
    EXPECT_EQ(Runs("drovelsrc").size(), 2u);
    EXPECT_EQ(store.ReadString(src::Key, src::ValueSourcePath), Meta(*section, ".f2s.wav"));
    EXPECT_FALSE(std::filesystem::exists(Meta(*section, ".f2s.wav")));
}

TEST_F(TwSectionTest, AnMp3SourceReachesEveryCoderThroughTheRealPrograms)
{
    UseRealPrograms();
    const std::string source = WriteMp3("tone.mp3", 16000, 16000, {"-b", "32"});
    if (source.empty())
        GTEST_SKIP() << "lame is not installed";

    const auto direct = Run(source, enc::MP3);
    EXPECT_EQ(direct->State, sectionstate::Encoded) << direct->ErrorText.Get();
    // An MP3 coded at its own rate is used as it is: no lame run, the coded path is the source and
    // its size the file's size, with BitRate 32000 scanned from it.
    EXPECT_TRUE(Runs("lame").empty());
    EXPECT_EQ(direct->sCodedPath.Get(), source);
    EXPECT_EQ(direct->BitRate, 32000);
    EXPECT_EQ(direct->CodedData.GetSize(), static_cast<std::int64_t>(twtest::ReadFileBytes(source).size()));

    const auto resampled = Run(source, enc::MP3, 8000);
    EXPECT_EQ(resampled->State, sectionstate::Encoded) << resampled->ErrorText.Get();
    // A different play rate re-codes through lame at the scanned bit rate, with the rate given in
    // kHz to three decimals.
    EXPECT_EQ(Runs("lame"), (std::vector<Argv>{{"-b", "32", "--resample", "8.000", source, Meta(*resampled, ".m")}}));
    EXPECT_EQ(resampled->PlayRate, 8000);

    for (const EncType model : {enc::PCM16, enc::AD4, enc::SBC}) {
        const auto section = Run(source, model);
        EXPECT_EQ(section->State, sectionstate::Encoded) << model << ": " << section->ErrorText.Get();
        // At least 16000, since the decoded MP3 may hold more samples than the wave it was made
        // from.
        EXPECT_GE(section->SampleCount, 16000) << model;
        EXPECT_EQ(section->PlayRate, 16000) << model;
    }
    // Two decodings of coded MP3s and three conversions, five runs in all.
    EXPECT_EQ(Runs("mfrecode"), std::vector<Argv>(5)) << "two decodings of coded MP3s and three conversions";
}

TEST_F(TwSectionTest, AnEncodeOnlyJobWithoutWaveLoadsTheSourceFirst)
{
    UseRealPrograms();
    const std::string source = WriteMp3("tone.mp3", 16000, 8000, {"-b", "32"});
    if (source.empty())
        GTEST_SKIP() << "lame is not installed";
    const auto section = Run(source, enc::MP3);
    ASSERT_EQ(section->State, sectionstate::Encoded) << section->ErrorText.Get();
    // The direct MP3 job loaded no wave, so there is no wave path yet.
    EXPECT_EQ(section->GetCurrentWavePath(), "?");
    section->Model = enc::PCM16;
    EXPECT_TRUE(section->Encode()) << section->ErrorText.Get();
    // Encode loaded the source first through its converted wave; 8000 samples at 16 bits are 16000
    // bytes after the 44-byte header.
    EXPECT_EQ(section->GetCurrentWavePath(), Meta(*section, ".cvt_mp3.wav"));
    EXPECT_GT(section->CodedData.GetSize(), 44 + 16000);
}

// A save empties the meta folder, the MP3's converted wave with it.
TEST_F(TwSectionTest, AnMp3WhoseConvertedWaveIsGoneIsConvertedAgain)
{
    UseRealPrograms();
    const std::string source = WriteMp3("tone.mp3", 16000, 8000, {"-b", "32"});
    if (source.empty())
        GTEST_SKIP() << "lame is not installed";
    const struct {
        const char* job;
        std::int32_t firstRate;
        std::int32_t newRate;
    } cases[] = {{"resample", 0, 8000}, {"reload", 8000, 0}};
    for (const auto& c : cases) {
        const auto section = Run(source, enc::PCM16, c.firstRate);
        ASSERT_EQ(section->State, sectionstate::Encoded) << c.job << ": " << section->ErrorText.Get();
        std::filesystem::remove_all(context.meta);
        if (c.newRate != 0)
            section->SetPlayRate(c.newRate);
        // RunJob always calls Reload, whatever kind the queue recorded.
        RunJob(*section);
        EXPECT_EQ(section->State, sectionstate::Encoded) << c.job << ": " << section->ErrorText.Get();
        EXPECT_EQ(section->PlayRate, 8000) << c.job;
        EXPECT_TRUE(std::filesystem::exists(Meta(*section, ".cvt_mp3.wav"))) << c.job;
    }
}

TEST_F(TwSectionTest, ResamplingAWaveWhoseFileIsGoneNamesTheFile)
{
    const std::string path = WriteSource("work.wav", twtest::MonoWave16(16000, Sine(16000, 1600)));
    TWaveFileFormat wave;
    ASSERT_TRUE(wave.LoadFromFile(path, static_cast<int>(TPcmKind::PcmS16)));
    std::filesystem::remove(path);
    TTwSection section(nullptr, context, queue);
    // A pending rate that differs from the wave's 16000 Hz, so Resample has work to do.
    section.PendingRate = 8000;
    EXPECT_FALSE(section.Resample(wave, section.ResampledWave));
    EXPECT_EQ(section.ErrorText.Get(), "[E202] file not found : " + path);
    // The failure names the missing file, leaves PendingRate as it was and starts no drovelsrc
    // run.
    EXPECT_EQ(section.PendingRate, 8000);
    EXPECT_TRUE(Runs("drovelsrc").empty());
}

// The coded image stands; the side file beside the wave cannot be written over a folder.
TEST_F(TwSectionTest, AnAd4SideFileThatCannotBeWrittenLeavesAWarning)
{
    const std::string source = WriteSource("tone.wav", twtest::MonoWave16(8000, Sine(8000, 800)));
    const std::filesystem::path side = files / "tone.ad4";
    std::filesystem::create_directory(side);
    const auto section = Run(source, enc::AD4);
    EXPECT_EQ(section->State, sectionstate::Encoded) << section->ErrorText.Get();
    // 800 samples code to 400 bytes after the 10-byte header; the failed side file only leaves a
    // warning.
    EXPECT_EQ(section->CodedData.GetSize(), 10 + 400);
    EXPECT_EQ(section->WarningText.Get(), "Cannot create file \"" + side.string() + "\"");
}

TEST_F(TwSectionTest, Mp3RatesAreCheckedBeforeLameRuns)
{
    const std::string source = WriteSource("tone.wav", twtest::MonoWave16(20000, Sine(20000, 2000)));
    // No UseRealPrograms, yet the rate and bit rate checks fail before any program runs, as the
    // empty lame log shows.
    const auto badRate = Run(source, enc::MP3, 20000);
    EXPECT_EQ(badRate->State, sectionstate::Failed);
    EXPECT_EQ(badRate->ErrorText.Get(), "invalid sample rate for mp3 codec :20000");
    const auto badBitRate = Run(WriteSource("tone16.wav", twtest::MonoWave16(16000, Sine(16000, 2000))), enc::MP3, 16000, 72000);
    EXPECT_EQ(badBitRate->ErrorText.Get(), "invalid bit rate for mp3 codec :72000");
    EXPECT_TRUE(Runs("lame").empty());
}

// One broken program: name labels the test, program is the one to break, scenario is its fake-tool
// word, or "missing" to delete its link, and model with playRate choose a path that reaches it.
struct FailureCase {
    const char* name;
    const char* program;
    const char* scenario;
    EncType model;
    std::int32_t playRate;
    const char* text;
};

class TwSectionFailureTest : public TwSectionTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TwSectionFailureTest, FailsWithItsTextAndLeavesNoWorkFile)
{
    const FailureCase& c = GetParam();
    UseRealPrograms();
    // Keeps this one program on fake behaviour while the others run for real.
    envs.push_back(std::make_unique<twtest::ScopedEnv>(std::string("FAKE_EXEC_") + c.program, ""));
    if (std::string(c.scenario) == "missing")
        std::filesystem::remove(programs.Path() / c.program);
    else
        Scenario(c.program, c.scenario);
    const std::string source = WriteSource("tone.wav", twtest::MonoWave16(16000, Sine(16000, 4000)));
    const auto section = Run(source, c.model, c.playRate);
    EXPECT_EQ(section->State, sectionstate::Failed);
    EXPECT_EQ(section->ErrorText.Get(), c.text);
    // Only ".rs" names may stay in the meta folder; every other work file must be gone after the
    // failure.
    for (const std::string& name : MetaFiles())
        EXPECT_TRUE(name.ends_with(".rs")) << name << " was left behind";
}

INSTANTIATE_TEST_SUITE_P(Programs, TwSectionFailureTest, ::testing::Values(
    FailureCase{"SbcRate", "N6SBC", "exit:9", enc::SBC, 16000, "invalid sample rate"},
    FailureCase{"SbcUnknown", "N6SBC", "exit:255", enc::SBC, 16000, "system error {000000FF} !"},
    FailureCase{"SbcKilled", "N6SBC", "kill", enc::SBC, 16000, "system error {0000F001} !"},
    FailureCase{"SbcMissing", "N6SBC", "missing", enc::SBC, 16000, "system error {00000002} !"},
    FailureCase{"SrcNothing", "drovelsrc", "nothing", enc::PCM16, 8000, "drovelsrc failure(3)"},
    FailureCase{"SrcShort", "drovelsrc", "short", enc::PCM16, 8000, "drovelsrc failure(3)"},
    FailureCase{"SrcErrCnt", "drovelsrc", "errcnt3", enc::PCM16, 8000, "drovelsrc : not supported wave format !"},
    FailureCase{"SrcMissing", "drovelsrc", "missing", enc::PCM16, 8000, "System Error ! drovelsrc failure(1)"},
    FailureCase{"LameFails", "lame", "exit:3", enc::MP3, 16000, " mp3 encoder error : 00000003 "},
    FailureCase{"LameKilled", "lame", "kill", enc::MP3, 16000, " mp3 encoder error : 0000F001 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwSectionTest, Mp3ConverterFailures)
{
    // No UseRealPrograms here: every program is the fake tool, and the file's contents are not
    // really MP3.
    const std::string source = WriteSource("tone.mp3", "not really an mp3");
    Scenario("mfrecode", "nothing");
    const auto silent = Run(source, enc::PCM16);
    EXPECT_EQ(silent->State, sectionstate::Failed);
    EXPECT_EQ(silent->ErrorText.Get(), "mfrecode failure");
    std::filesystem::remove(programs.Path() / "mfrecode");
    // With its link removed, mfrecode cannot be started at all.
    const auto missing = Run(source, enc::PCM16);
    EXPECT_EQ(missing->ErrorText.Get(), "System Error ! fail to call mfrecode.");
    const std::string gone = files.Path().string() + "/gone.wav";
    // A source path that does not exist fails with E202 and names the path.
    EXPECT_EQ(Run(gone, enc::PCM16)->ErrorText.Get(), "[E202] file not found : " + gone);
}

} // namespace
