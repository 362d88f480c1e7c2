/*
 * Runs the whole resampling job through ResamplerMain once per fault case, with the source,
 * destination and 16000 target rate stored in a temporary registry and a FaultyMediaFramework
 * failing one planned call. Each case names the operation and occurrence to fail and the sites it
 * expects in the failure log. The test compares the console output, the stored result text and
 * error count, and the exit code. Failing cases must leave no output file, and the one case with
 * no sites must produce output that unscrambles to a 16-bit PCM wave.
 */
#include "platform/RegistryJobs.h"
#include "resampler/ResamplerMain.h"
#include "resampler/Scramble.h"

#include "tests/resampler/FaultyMediaFramework.h"
#include "tests/resampler/ResamplerTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace drovelsrc;

namespace {

namespace job = platform::drovelsrc;
// Matches the FaultPlan's default status, which the test never overrides, so it is what injected
// failures return.
constexpr MediaStatus kInjected = 0x80040201;
// Expected instead when the fault is a misbehaviour that returns success, so no injected status
// reaches the job.
constexpr MediaStatus kGeneralFailure = 0x80004005;

// One scenario: fail the occurrence-th call of operation and expect these log sites, this status
// in every entry and exactly this console output.
struct FaultCase {
    const char* name;
    const char* operation;
    int occurrence;
    std::vector<int> sites; // entries expected in this order; none: the job succeeds
    MediaStatus status = kInjected;
    const char* console = "";
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds the expected result text in the failure log's format; e.g. sites {524, 590} with
// 0x80040201 give "L524_E80040201 L590_E80040201 ", and no sites give an empty string.
std::string Entries(const std::vector<int>& sites, MediaStatus status)
{
    std::string text;
    for (const int site : sites) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "L%d_E%08x ", site, static_cast<unsigned>(status));
        text += entry;
    }
    return text;
}

class ResamplerJobFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    twtest::TempDir dir;
    // Declared after dir, so the temporary directory exists before the store is built inside it.
    platform::RegistryStore store{dir / "registry"};
};

// A failure at any step records that step's site, then each caller's, and leaves no output;
// the job's exit code says the conversion failed.
TEST_P(ResamplerJobFaultTest, FailingStepIsRecordedAtItsSiteAndByItsCallers)
{
    const FaultCase& c = GetParam();
    const auto source = dir / "source.wav";
    const auto output = dir / "out.rs";
    twtest::WriteSineWave(source, SF_FORMAT_PCM_16, 44100, 22050, 1000, {0.5, 0.5});
    store.WriteString(job::Key, job::ValueSourcePath, source.string());
    store.WriteString(job::Key, job::ValueDestinationPath, output.string());
    store.WriteInteger(job::Key, job::ValueSampleRate, 16000);

    // The plan outlives the framework and every object the job gets from it, and its calls counter
    // is read after the run.
    twtest::FaultPlan plan{c.operation, c.occurrence};
    twtest::FaultyMediaFramework framework(plan);
    ::testing::internal::CaptureStdout();
    const int exitCode = ResamplerMain(framework, store);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.console);
    // Guards against a case that never reaches its call and so looks like a plain success, as
    // NoSampleIsSkipped otherwise could.
    EXPECT_GE(plan.calls, c.occurrence) << "the planned call never happened";

    EXPECT_EQ(store.ReadString(job::Key, job::ValueResult), Entries(c.sites, c.status));
    // Each site adds one counted entry, and no case has more than four sites, well under the log's
    // nineteen-entry limit.
    EXPECT_EQ(store.ReadInteger(job::Key, job::ValueErrorCount), static_cast<int>(c.sites.size()));
    EXPECT_EQ(exitCode, c.sites.empty() ? 0 : 1);
    if (!c.sites.empty()) {
        // A failed job must not leave a partial output file behind.
        EXPECT_FALSE(std::filesystem::exists(output));
        return;
    }
    // The output file is scrambled, so it is unscrambled before being parsed as a wave.
    const auto wave = twtest::ParsePcm16Wave(*UnscrambleResamplerOutput(twtest::ReadFileBytes(output)));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->samples.size(), 8000u);
}

// Occurrences count only calls of the same operation across the whole job, so
// Reader::SetStreamSelection 1, 2 and 3 are the deselect, select and reselect steps, and
// MediaType::SetAttribute 1 and 2 fall on the partial type while 3 to 10 fall on the output type.
INSTANTIATE_TEST_SUITE_P(
    Sites, ResamplerJobFaultTest,
    ::testing::Values(
        FaultCase{"Initialize", "Framework::Initialize", 1, {586}},
        FaultCase{"Startup", "Framework::Startup", 1, {518, 590}},
        FaultCase{"CreateSourceReader", "Framework::CreateSourceReader", 1, {524, 590}},
        FaultCase{"DeselectStreams", "Reader::SetStreamSelection", 1, {467, 527, 590}},
        FaultCase{"SelectAudioStream", "Reader::SetStreamSelection", 2, {469, 527, 590}},
        FaultCase{"CreatePartialType", "Framework::CreateMediaType", 1, {472, 527, 590}},
        FaultCase{"PartialMajorType", "MediaType::SetAttribute", 1, {474, 527, 590}},
        FaultCase{"PartialSubtype", "MediaType::SetAttribute", 2, {476, 527, 590}},
        FaultCase{"SetReaderType", "Reader::SetCurrentMediaType", 1, {481, 527, 590}},
        FaultCase{"GetReaderType", "Reader::GetCurrentMediaType", 1, {485, 527, 590}},
        FaultCase{"SelectAudioStreamAgain", "Reader::SetStreamSelection", 3, {489, 527, 590}},
        FaultCase{"CreateResampler", "Framework::CreateResampler", 1, {216, 530, 590}},
        FaultCase{"GetTransform", "Resampler::GetTransform", 1, {218, 530, 590}},
        FaultCase{"SetInputType", "Transform::SetInputType", 1, {220, 530, 590}},
        FaultCase{"CreateOutputType", "Framework::CreateMediaType", 2, {142, 222, 530, 590}},
        FaultCase{"OutputMajorType", "MediaType::SetAttribute", 3, {143, 222, 530, 590}},
        FaultCase{"OutputSubtype", "MediaType::SetAttribute", 4, {144, 222, 530, 590}},
        FaultCase{"OutputChannels", "MediaType::SetAttribute", 5, {145, 222, 530, 590}},
        FaultCase{"OutputRate", "MediaType::SetAttribute", 6, {146, 222, 530, 590}},
        FaultCase{"OutputBlockAlign", "MediaType::SetAttribute", 7, {147, 222, 530, 590}},
        FaultCase{"OutputByteRate", "MediaType::SetAttribute", 8, {149, 222, 530, 590}},
        FaultCase{"OutputBits", "MediaType::SetAttribute", 9, {150, 222, 530, 590}},
        FaultCase{"OutputIndependent", "MediaType::SetAttribute", 10, {151, 222, 530, 590}},
        FaultCase{"SetOutputType", "Transform::SetOutputType", 1, {223, 530, 590}},
        FaultCase{"GetProperties", "Resampler::GetProperties", 1, {225, 530, 590}},
        FaultCase{"SetHalfFilterLength", "Props::SetHalfFilterLength", 1, {227, 530, 590}},
        FaultCase{"GetInputStatus", "Transform::GetInputStatus", 1, {354, 537, 590}},
        FaultCase{"FlushMessage", "Transform::ProcessMessage", 1, {362, 537, 590}},
        FaultCase{"BeginStreamingMessage", "Transform::ProcessMessage", 2, {363, 537, 590}},
        FaultCase{"StartOfStreamMessage", "Transform::ProcessMessage", 3, {364, 537, 590}},
        FaultCase{"DrainMessage", "Transform::ProcessMessage", 4, {365, 537, 590}},
        FaultCase{"ProcessSecondInput", "Transform::ProcessInput", 2, {391, 537, 590}},
        FaultCase{"OutputStreamInfo", "Transform::GetOutputStreamInfo", 1, {393, 537, 590}},
        FaultCase{"CreateOutputSample", "Framework::CreateSample", 1, {398, 537, 590}},
        FaultCase{"CreateOutputBuffer", "Framework::CreateMemoryBuffer", 1, {399, 537, 590}},
        FaultCase{"AddOutputBuffer", "Sample::AddBuffer", 1, {400, 537, 590}},
        FaultCase{"ProcessOutput", "Transform::ProcessOutput", 1, {401, 537, 590}},
        FaultCase{"ContiguousBuffer", "Sample::ConvertToContiguousBuffer", 1, {312, 537, 590}},
        FaultCase{"BufferLength", "Buffer::GetCurrentLength", 1, {313, 537, 590}},
        FaultCase{"LockBuffer", "Buffer::Lock", 1, {314, 537, 590}},
        FaultCase{"UnlockSecondBuffer", "Buffer::Unlock", 2, {328, 537, 590}},
        FaultCase{"ReadFails", "Reader::ReadSample", 2, {537, 590}},
        FaultCase{"TransformRefusesData", "Transform::Refuse", 1, {537, 590}, kGeneralFailure,
                  "E: ApplyTransform() pTransform->GetInputStatus() not accept data.\n"},
        FaultCase{"TypeChangesMidStream", "Reader::TypeChange", 2, {537, 590}, kGeneralFailure,
                  "Type change - not supported by WAVE file format.\n"},
        FaultCase{"NoSampleIsSkipped", "Reader::NoSample", 1, {}, kInjected, "No sample\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
