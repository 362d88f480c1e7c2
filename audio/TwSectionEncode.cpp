/*
 * Carries out the encoding half of a job on the encoding thread. Encode chooses the encoder from
 * the model read at job begin and records the coded file's path. AD4 and PCM16 are coded in
 * process. SBC uses the N6SBC program, and MP3 uses lame, after which the result is decoded with
 * mfrecode and checked. The mfrecode and drovelsrc programs get their paths and rate through
 * registry values that are written before each run and read back afterwards. Temporary copies are
 * removed by TFileCleanup on every return.
 */
#include "audio/TwSection.h"

#include "audio/CanonicalPcm16File.h"
#include "audio/Encoder_AD4.h"
#include "audio/EncoderErrorText.h"
#include "audio/Mp3Tables.h"
#include "audio/OutsideProgram.h"
#include "audio/ResamplerOutput.h"
#include "audio/detail/SectionFiles.h"
#include "audio/detail/SectionTexts.h"

#include "core/FileUtilities.h"
#include "core/MemoryStream.h"

#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/N6sbcStatus.h"
#include "platform/RegistryJobs.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace sectionfiles;

namespace {

// The integer form of the 16-bit PCM kind, which LoadFromFile takes.
constexpr int kPcm16 = static_cast<int>(TPcmKind::PcmS16);

// Deletes a work file when the scope ends, on every return.
class TFileCleanup {
public:
    explicit TFileCleanup(std::string path = {}) : path_(std::move(path)) {}
    ~TFileCleanup() { DeleteIfAny(path_); }
    TFileCleanup(const TFileCleanup&) = delete;
    TFileCleanup& operator=(const TFileCleanup&) = delete;

    // Replaces the path that is deleted when the scope ends.
    void Keep(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Returns nullopt when the file cannot be opened. Otherwise all bytes are read unchanged.
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program's status: N6SBC's exit code stands for one of its 16-bit statuses.
int N6sbcStatusOf(const TOutsideRun& run)
{
    // A program that did not start, or an exception code, is reported as it is.
    if (!run.started || run.code == TOutsideProgram::ExceptionCode)
        return run.code;
    const int status = platform::n6sbc::StatusFromExitCode(run.code);
    // An exit code with no known status is also passed on unchanged.
    return status == platform::n6sbc::UnknownStatus ? run.code : status;
}

// A registry name as the registry helpers take it.
std::string RegName(std::string_view name)
{
    return std::string(name);
}

// Float samples, and samples held only in memory, reach the resampler as a 16-bit file.
bool NeedsResamplerCopy(const TWaveFileFormat& wave)
{
    // Format tag 3 is IEEE float in WAVE.
    return wave.Format.FormatTag() == 3 || wave.LoadedFromMemory;
}

std::optional<std::string> Found(const std::string& path)
{
    // Only an executable file counts. Otherwise the run gets no program path.
    if (::access(path.c_str(), X_OK) == 0)
        return path;
    return std::nullopt;
}

} // namespace

std::string TTwSection::ProgramPath(const char* name) const
{
    // Simple concatenation, so the program folder is expected to end with a separator.
    return context_.GetProgramFolder() + name;
}

bool TTwSection::NeedsWave() const
{
    const EncType model = jobModel_;
    // Under MP3, a wave is needed only when the source is a WAVE.
    return CodesWave(model) || (model == enc::MP3 && IsWaveSource);
}

bool TTwSection::IsWaveReady() const
{
    const EncType model = jobModel_;
    const TWaveFileFormat* wave = CurrentWave;
    // Example: a wave at 22050 with PlayRate 22050 and nothing pending is ready and is coded as it
    // stands.
    return CodesWave(model) && wave != nullptr && PendingRate == 0 && static_cast<std::int32_t>(wave->GetSampleRate()) == PlayRate;
}

bool TTwSection::Encode()
{
    const TJobScope job(*this);
    // Temporaries of an earlier encode in this job's folder are deleted first, so they cannot pass
    // for new output.
    DeleteIfAny(GetMp3TempPath());
    DeleteIfAny(GetSbcTempPath());
    DeleteIfAny(GetWaveTempPath());
    // An encode-only job codes the wave as it stands only when it is ready; otherwise the source is
    // loaded and brought to the play rate first.
    if (!reloading_ && !IsWaveReady())
        return Reload();
    if (NeedsWave() && !CurrentWave.load()) {
        ErrorText.Set(sectiontext::kNoSoundData);
        return false;
    }
    bool done = false;
    switch (jobModel_) {
    case enc::AD4:
        // The AD4 path swaps the ending of the wave temporary: "0000002A.2w" becomes
        // "0000002A.ad4".
        sCodedPath.Set(ChangeFileExt(GetWaveTempPath(), ".ad4"));
        done = EncodeAD4();
        break;
    case enc::PCM16:
        sCodedPath.Set(GetWaveTempPath());
        done = EncodePCM16();
        break;
    case enc::SBC:
        sCodedPath.Set(GetSbcTempPath());
        done = EncSBC();
        break;
    case enc::MP3:
        sCodedPath.Set(GetMp3TempPath());
        done = enMP3();
        break;
    default:
        throw tw::Error(sectiontext::kModelNotDefined);
    }
    return done;
}

bool TTwSection::EncodeAD4()
{
    TEncoder_AD4& encoder = Ad4Encoder();
    TMemoryStream output;
    // The stream is attached only for this call and detached before it goes out of scope.
    encoder.Output = &output;
    const bool encoded = encoder.Encode(*CurrentWave.load());
    encoder.Output = nullptr;
    // The image stands without its side file; the user is told the file is missing.
    if (!encoder.SideFileError.empty())
        WarningText.Set(encoder.SideFileError);
    // Emptied whether or not encoding succeeds. A failed encode therefore leaves no coded data but
    // still reports true.
    EmptyCodedData();
    if (encoded) {
        // Rewound so that the load reads from the first byte.
        output.Seek64(0, TSeekOrigin::Beginning);
        ReplaceCodedData([&] { CodedData.LoadFromStream(output); });
        SampleCount = encoder.SampleCount;
    }
    return true;
}

bool TTwSection::EncodePCM16()
{
    EmptyCodedData();
    ReplaceCodedData([this] { CurrentWave.load()->SaveToLargeFile(CodedData); });
    return true;
}

std::string TTwSection::EncoderSource(std::optional<std::string>& copy)
{
    TWaveFileFormat& wave = *CurrentWave.load();
    // A canonical 16-bit mono file on disk is read by the encoders directly. Any other wave is
    // written to a ".tmp.wav" copy, which the caller deletes.
    if (!wave.LoadedFromMemory && IsCanonicalPcm16MonoFile(wave.FileName))
        return wave.FileName;
    copy = WorkPath(".tmp.wav");
    wave.SaveToFile(*copy);
    return *copy;
}

bool TTwSection::LoadCodedFrom(const std::string& path)
{
    try {
        ReplaceCodedData([&] { CodedData.LoadFromFile(path); });
    } catch (const std::exception& error) {
        ErrorText.Set(error.what());
        EmptyCodedData();
        return false;
    }
    return true;
}

bool TTwSection::EncSBC()
{
    std::optional<std::string> copy;
    const std::string source = EncoderSource(copy);
    // No copy means an empty path.
    const TFileCleanup cleanup(copy.value_or(std::string()));
    const std::string destination = GetSbcTempPath();
    // N6SBC takes the compression rate, the source and the destination as arguments.
    const TOutsideRun run = TOutsideProgram::Run(Found(ProgramPath("N6SBC")),
                                                 {"N6SBC", std::to_string(CR.load()), source, destination});
    const int code = N6sbcStatusOf(run);
    ErrorText.Set(EncoderErrorText(code));
    // Coded data is loaded only when the status is 0.
    return code == 0 && LoadCodedFrom(destination);
}

bool TTwSection::enMP3()
{
    const bool waveSource = IsWaveSource;
    if (!waveSource) {
        // For an MP3 source the pending rate is taken here, because no resampling runs on that
        // path.
        TakePendingRate();
        // An MP3 source at a rate other than its own is coded anew.
        if (PlayRate != SampleRate)
            Mp3NeedsEncoding = true;
    }
    const std::int32_t playRate = PlayRate;
    if (!IsMp3SampleRate(playRate)) {
        ErrorText.Set(sectiontext::kMp3SampleRate + std::to_string(playRate));
        return false;
    }
    const std::int32_t bitRate = jobBitRate_.Value();
    if (!IsMp3BitRate(bitRate)) {
        ErrorText.Set(sectiontext::kMp3BitRate + std::to_string(bitRate));
        return false;
    }
    std::optional<std::string> copy;
    std::string source = SourcePath.Get();
    // A WAVE source is always encoded, from the encoders' view of the current wave.
    if (waveSource) {
        Mp3NeedsEncoding = true;
        source = EncoderSource(copy);
    }
    const TFileCleanup cleanup(copy.value_or(std::string()));
    // Defaults to the source: when nothing is re-encoded, the MP3 source itself becomes the coded
    // file.
    std::string destination = SourcePath.Get();
    int code = 0;
    if (Mp3NeedsEncoding) {
        destination = GetMp3TempPath();
        std::vector<std::string> arguments;
        if (bitRate > 0)
            arguments.insert(arguments.end(), {"-b", std::to_string(bitRate / 1000)});
        // A play rate other than the sound's own is the user's: the encoder is told it. At the
        // sound's own rate the encoder picks the rate for the bit rate.
        if (playRate != SampleRate)
            arguments.insert(arguments.end(), {"--resample", FixedText(playRate * 0.001, 3)});
        arguments.insert(arguments.end(), {source, destination});
        auto lame = Found(ProgramPath("lame"));
        if (!lame) {
            // Falls back to a lame found on the search path when the program folder has none.
            if (const auto onPath = platform::FindProgram("lame"))
                lame = onPath->string();
        }
        code = TOutsideProgram::Run(lame, arguments).code;
    } else {
        // The coded path then equals the source, so DropCodedFile keeps that file.
        sCodedPath.Set(destination);
    }
    if (code != 0) {
        ErrorText.Set(FormatNumber(sectiontext::kMp3EncoderError, code));
        return false;
    }
    if (!LoadCodedFrom(destination))
        return false;
    // The result of decoding is not checked. CheckCodedMp3 alone decides whether the job succeeds.
    DecodeCodedMp3();
    // A WAVE source then follows the rate that lame wrote, which CheckCodedMp3 has stored in
    // PlayRate.
    return CheckCodedMp3() && (!waveSource || FollowPlayRate());
}

bool TTwSection::FollowPlayRate()
{
    TWaveFileFormat& wave = *CurrentWave.load();
    const std::int32_t rate = PlayRate;
    // Example: a 44100 wave with lame choosing 32000 is resampled to 32000, and its sample count
    // is refreshed.
    if (static_cast<std::int32_t>(wave.GetSampleRate()) == rate)
        return true;
    if (!ResampleTo(wave, ResampledWave, rate))
        return false;
    UpdateSampleCount();
    return true;
}

bool TTwSection::CheckCodedMp3()
{
    TMp3File coded;
    if (!coded.Scan(sCodedPath.Get())) {
        ErrorText.Set(coded.ErrorText());
        return false;
    }
    // The play rate becomes the rate of the coded file, even when the check fails afterwards.
    PlayRate = coded.SampleRate();
    // A variable-rate result fails without any error text.
    if (coded.Variable())
        return false;
    // Compared with what the job asked for: a rate the user set meanwhile is not this job's.
    const std::int32_t rate = coded.BitRate() * 1000;
    const std::int32_t asked = jobBitRate_.Value();
    if (rate == asked)
        return true;
    // Example: asked 128000, coded 112000 gives the "lower" warning. When nothing was asked, the
    // coded rate is filled in silently, and only if the user has not changed it since the job
    // began.
    if (asked != 0) {
        const char* format = rate < asked ? sectiontext::kCodedRateLower : sectiontext::kCodedRateHigher;
        WarningText.Set(FormatNumbers(format, rate, asked));
    }
    BitRate.Fill(jobBitRate_, rate);
    return true;
}

bool TTwSection::RunMfrecode(const std::string& source, const std::string& destination)
{
    namespace job = platform::mfrecode;
    WriteRegString(RegName(job::Section), RegName(job::ValueSourcePath), source);
    WriteRegString(RegName(job::Section), RegName(job::ValueDestinationPath), destination);
    // The result value is cleared so that a reason left by an earlier run is not read.
    WriteRegString(RegName(job::Section), RegName(job::ValueResult), "");
    // Only a failure to start counts here. Success is judged by the output file.
    if (!TOutsideProgram::Run(Found(ProgramPath("mfrecode")), {}).started) {
        ErrorText.Set(sectiontext::kConverterNotStarted);
        return false;
    }
    return true;
}

bool TTwSection::DecodeCodedMp3()
{
    const std::string stem = WorkFolder() + decodedId_;
    const std::string mp3 = stem + ".mp3";
    const std::string wav = stem + ".wav";
    // The coded bytes are written out as an MP3 for mfrecode to decode.
    CodedData.SaveToFile(mp3);
    // A WAVE left by an earlier run must not pass for this run's.
    DeleteIfAny(wav);
    if (!RunMfrecode(mp3, wav))
        return false;
    // Without a decoded file, DecodedMp3Wave keeps its earlier content and the method still
    // returns true.
    if (Exists(wav))
        DecodedMp3Wave.LoadFromFile(wav, kPcm16);
    return true;
}

bool TTwSection::ConvertMp3ToWave()
{
    // Example: "0000002A.m" becomes "0000002A.cvt_mp3.wav" in the work folder.
    Mp3WavePath = ChangeFileExt(GetMp3TempPath(), ".cvt_mp3.wav");
    // The waves keep the converted file's name for the resampler: a deleted file is made again.
    TWaveFileFormat* wave = CurrentWave;
    // An existing converted file is reused when it is newer than the queued source age, whether
    // the current wave or SourceWave holds it. In the second case SourceWave becomes current
    // again.
    if (wave && Exists(Mp3WavePath)) {
        if (wave->FileName == Mp3WavePath) {
            if (FileAge < wave->FileAge)
                return true;
        } else if (wave != &SourceWave && SourceWave.FileName == Mp3WavePath && FileAge < SourceWave.FileAge) {
            SetCurrentWave(&SourceWave);
            return true;
        }
    }
    // Deleted so that its existence afterwards proves this run made it.
    DeleteIfAny(Mp3WavePath);
    if (!RunMfrecode(SourcePath.Get(), Mp3WavePath))
        return false;
    if (Exists(Mp3WavePath))
        return true;
    // The reason mfrecode left in the registry, if any, is added to the error.
    const std::string reason = ReadRegString(RegName(platform::mfrecode::Section), RegName(platform::mfrecode::ValueResult), "");
    ErrorText.Set(std::string(sectiontext::kConverterNoOutput) + (reason.empty() ? "" : " : " + reason));
    return false;
}

bool TTwSection::Resample(TWaveFileFormat& from, TWaveFileFormat& into)
{
    if (PendingRate == 0)
        return true;
    // A wave whose file is gone is no fault of its format; the pending rate stays.
    if (!NeedsResamplerCopy(from) && !Exists(from.FileName)) {
        ErrorText.Set(sectiontext::kFileNotFound + from.FileName);
        return false;
    }
    const std::int32_t rate = TakePendingRate();
    // When the GUI has already cleared the pending rate, TakePendingRate gives 0 and the method
    // succeeds without resampling.
    return rate == 0 || ResampleTo(from, into, rate);
}

bool TTwSection::ResampleTo(TWaveFileFormat& from, TWaveFileFormat& into, std::int32_t rate)
{
    namespace job = platform::drovelsrc;
    const bool copied = NeedsResamplerCopy(from);
    // The old result and error count are deleted, so a run that writes no count reads -1 and
    // counts as refused.
    DeleteRegValue(RegName(job::Section), RegName(job::ValueResult));
    DeleteRegValue(RegName(job::Section), RegName(job::ValueErrorCount));
    TFileCleanup cleanup;
    std::string source = from.FileName;
    // Float and memory waves are saved to an ".f2s.wav" copy. That copy is deleted afterwards
    // unless it is the source path.
    if (copied) {
        source = ChangeFileExt(GetWaveTempPath(), ".f2s.wav");
        from.SaveToFile(source);
        if (source != SourcePath.Get())
            cleanup.Keep(source);
    }
    const std::string output = GetResampleTempPath();
    WriteRegString(RegName(job::Section), RegName(job::ValueSourcePath), source);
    WriteRegString(RegName(job::Section), RegName(job::ValueDestinationPath), output);
    // Deleted so that the existence check below sees only new output.
    DeleteIfAny(output);
    WriteRegInteger(RegName(job::Section), RegName(job::ValueSampleRate), rate);
    if (!TOutsideProgram::Run(Found(ProgramPath("drovelsrc")), {}).started) {
        ErrorText.Set(sectiontext::kResamplerNotStarted);
        return false;
    }
    if (ReadRegInteger(RegName(job::Section), RegName(job::ValueErrorCount), -1) != 0) {
        ErrorText.Set(sectiontext::kResamplerRefused);
        return false;
    }
    if (!Exists(output)) {
        ErrorText.Set(sectiontext::kResamplerNoOutput);
        return false;
    }
    if (!UnscrambleResamplerOutput(into))
        return false;
    // The resampled wave becomes current, and its figures are copied for the GUI.
    SetCurrentWave(&into);
    return true;
}

bool TTwSection::UnscrambleResamplerOutput(TWaveFileFormat& into)
{
    const std::string path = GetResampleTempPath();
    const auto file = ReadWholeFile(path);
    // A missing file and bytes that cannot be unscrambled both count as no output.
    const auto wave = file ? UnscrambleResamplerBytes(*file) : std::nullopt;
    if (!wave) {
        ErrorText.Set(sectiontext::kResamplerNoOutput);
        return false;
    }
    TMemoryStream stream;
    stream.Write(wave->data(), static_cast<std::int32_t>(wave->size()));
    stream.Seek64(0, TSeekOrigin::Beginning);
    const bool loaded = into.LoadFromStream(stream);
    // The wave is named after the resample temporary but marked as loaded from memory, so later
    // encoders and resampling work from a copy of it.
    into.SetFileName(path);
    into.LoadedFromMemory = true;
    if (!loaded)
        ErrorText.Set(into.ErrorText);
    return loaded;
}
