/*
 * Keeps one project sound and takes it from the user's file to the coded bytes of the image.
 * Setters on the GUI thread record a choice and queue a job on the encode queue. Reload runs on
 * the encoding thread inside a job scope that reads the bit rate, the model and the work folder
 * once. It loads a WAVE directly, or scans or converts an MP3, brings the wave to the play rate
 * through the pending rate, and then calls Encode. Work files are named by TempId or decodedId_ in
 * the job's folder, and they are deleted when a job ends and when the section is destroyed.
 */
#include "audio/TwSection.h"

#include "audio/SectionTableLockHold.h"
#include "audio/detail/SectionFiles.h"
#include "audio/detail/SectionTexts.h"

#include "core/Chipfamily.h"
#include "core/FileUtilities.h"
#include "core/Global.h"

#include "platform/AtomicFile.h"
#include "platform/Error.h"

#include <cmath>
#include <filesystem>
#include <optional>

using namespace sectionfiles;

namespace {

// Demand mask for the converted and resampled waves, so that both are produced as 16-bit PCM.
constexpr TPcmKinds kPcm16 = PcmKindBit(TPcmKind::PcmS16);

// Unique among the sections alive at once; the decoded-MP3 names count apart with the top bit set.
std::atomic<std::uint32_t> gNextId{1};

std::atomic<std::uint64_t> gSourceChanges{0};

// Eight upper-case hex digits.
std::string NextHexId(std::uint32_t mask)
{
    // Masking off the top bit and adding the mask keeps the two families apart: counter value 5
    // gives "00000005" with mask 0 and "80000005" with mask 0x80000000.
    std::uint32_t id = (gNextId.fetch_add(1) & 0x7FFFFFFFu) | mask;
    std::string text(8, '0');
    // Fills the text from its last digit and shifts four bits per step, so the eight digits cover
    // all 32 bits.
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, id >>= 4)
        *digit = "0123456789ABCDEF"[id & 0xFu];
    return text;
}

// Whether the path names the meta folder (given with its trailing separator), by spelling or on disk.
bool SameFolder(const std::filesystem::path& folder, const std::string& metaFolder)
{
    // Because of the trailing separator, parent_path removes only that separator: "proj/meta/"
    // gives "proj/meta".
    const std::filesystem::path meta = std::filesystem::path(metaFolder).parent_path();
    // Spelling is compared first. IsSameFile then catches two different spellings of the same
    // folder on disk.
    return folder.lexically_normal() == meta.lexically_normal() || platform::IsSameFile(folder, meta);
}

} // namespace

TTwSection::TTwSection(TVellComponent* owner, ISoundContext& context, IEncodeQueue& queue, ISectionTableLock* tableLock)
    : TVellComponent(owner), TempId(NextHexId(0)), context_(context), queue_(queue), tableLock_(tableLock),
      decodedId_(NextHexId(0x80000000u))
{
    SetKind("TTwSection");
    ConvertedWave.Demand = kPcm16;
    ResampledWave.Demand = kPcm16;
    CodedData.Open();
}

TTwSection::~TTwSection()
{
    // The section leaves the queue before its files are deleted.
    queue_.Withdraw(this);
    DropCodedFile();
    // This is the folder of the last job, or the project's folder when no job has run.
    DeleteWorkFiles(WorkFolder());
}

void TTwSection::BeginJob()
{
    // The bit rate and model are read here once. Later steps of the job use these copies, so a
    // change on the GUI thread does not affect a job that is already running.
    jobBitRate_ = BitRate.Read();
    jobModel_ = Model;
    const std::string folder = context_.GetMetaFolder();
    const std::string last = workFolder_.Get();
    // The previous folder is kept only when it differs from the new one, so EndJob can clean it as
    // well. Otherwise it stays empty and is skipped.
    lastFolder_ = last != folder ? last : std::string();
    workFolder_.Set(folder);
    std::error_code ignored;
    // Errors are ignored here.
    std::filesystem::create_directories(folder, ignored);
    inJob_ = true;
}

// The folder before is cleaned too: a wave made there keeps its name, and an AD4 side file goes beside it.
void TTwSection::EndJob()
{
    inJob_ = false;
    const std::string project = context_.GetMetaFolder();
    // The project's current meta folder is skipped, so work files there stay until a later job in
    // another folder or until destruction.
    for (const std::string& folder : {lastFolder_, workFolder_.Get()}) {
        if (!folder.empty() && folder != project)
            DeleteWorkFiles(folder);
    }
}

std::string TTwSection::WorkFolder() const
{
    std::string folder = workFolder_.Get();
    // Before the first job, workFolder_ is empty and the project's meta folder is used.
    return folder.empty() ? context_.GetMetaFolder() : folder;
}

std::string TTwSection::WorkPath(const char* ending) const
{
    return WorkFolder() + TempId + ending;
}

std::string TTwSection::CheckCopyStem() const
{
    const std::string coded = TempId + ".s";
    // Drops the last four characters of the coded name: "0000002A.s" gives "000000" plus ".sbc",
    // so the stem is "000000.sbc".
    return coded.substr(0, coded.size() - 4) + ".sbc";
}

void TTwSection::DeleteWorkFiles(const std::string& folder) const
{
    // Endings of the work files this section writes under TempId, including the converted MP3 wave
    // and its AD4.
    for (const char* ending : {".s", ".m", ".2w", ".rs", ".ad4", ".cvt_mp3.wav", ".cvt_mp3.ad4"})
        DeleteIfAny(folder + TempId + ending);
    // The copy of the coded MP3 and its decoded wave, both named by decodedId_.
    for (const char* ending : {".mp3", ".wav"})
        DeleteIfAny(folder + decodedId_ + ending);
    // One decoded copy for each compression-rate digit from '0' to '4', such as
    // "000000.sbc3_dec.wav".
    for (char cr = '0'; cr <= '4'; ++cr)
        DeleteIfAny(folder + CheckCopyStem() + cr + "_dec.wav");
}

bool TTwSection::IsWorkFile(std::string_view path) const
{
    const std::filesystem::path file(path);
    const std::filesystem::path folder = file.parent_path();
    const std::string jobs = workFolder_.Get();
    // A file counts only in the last job's folder or the project's meta folder.
    const bool inJobsFolder = !jobs.empty() && SameFolder(folder, jobs);
    if (!inJobsFolder && !SameFolder(folder, context_.GetMetaFolder()))
        return false;
    // By the start of the name, which a file's temporary shares.
    const std::string name = file.filename().string();
    // The dot after the ids keeps a name with a longer prefix from matching. The check-copy stem
    // carries no dot, so its "_dec" copies match too.
    return name.starts_with(TempId + ".") || name.starts_with(decodedId_ + ".") || name.starts_with(CheckCopyStem());
}

void TTwSection::DropCodedFile()
{
    const std::string coded = sCodedPath.Get();
    // When enMP3 passes an MP3 source through without encoding, the coded path is the source path
    // itself, and that file is kept.
    if (coded != SourcePath.Get())
        DeleteIfAny(coded);
}

void TTwSection::SetCurrentWave(TWaveFileFormat* wave)
{
    // The GUI reads the name, rate and byte count from these copies rather than from the wave. The
    // byte count is 0 when the wave's 16-bit data is not open.
    CurrentWave = wave;
    currentWaveName_.Set(wave ? wave->FileName : std::string());
    currentWaveRate_ = wave ? wave->GetSampleRate() : 0;
    currentWaveBytes_ = wave && wave->PcmS16Data.IsOpen() ? wave->PcmS16Data.GetSize() : 0;
}

void TTwSection::EmptyCodedData()
{
    ReplaceCodedData([this] {
        // The file is opened first so that the truncation acts on an open file.
        CodedData.Open();
        CodedData.SetLength(0);
    });
}

void TTwSection::ReplaceCodedData(const std::function<void()>& change)
{
    std::optional<TSectionTableLockHold> hold;
    // Without a table lock the change runs unguarded. The hold, when made, lasts until the end of
    // this method, past NoteCodedData.
    if (tableLock_ != nullptr)
        hold.emplace(*tableLock_);
    change();
    // The size is recorded inside the same hold, so codedBytes_ always matches the data a locked
    // reader sees.
    NoteCodedData();
}

void TTwSection::NoteCodedData()
{
    codedBytes_ = CodedData.IsOpen() ? CodedData.GetSize() : 0;
}

// Setters

void TTwSection::SetSourceFile(const std::string& path)
{
    // A new source clears the old error, sample count, coded path and current wave, so that
    // nothing derived from the previous file is left.
    ErrorText.Set("");
    SourcePath.Set(path);
    SampleCount = 0;
    sCodedPath.Set("");
    FileName.Set(FileNamePart(path));
    // Counts every call, even for the same path, so cached lookups are treated as stale.
    gSourceChanges.fetch_add(1, std::memory_order_relaxed);
    Ext.Set(LowerExtension(path));
    SetCurrentWave(nullptr);
    // One look at the file tells both whether it exists and its age.
    const std::optional<std::int64_t> age = FileAgeAsWritten(path);
    SourceFound = age.has_value();
    if (age) {
        // The reload is queued with the age just read, and State is left as it is.
        EnqueueReload(*age);
        return;
    }
    // A missing source fails at once. The section then has no wave and no coded data, and no job
    // is queued.
    State = sectionstate::Failed;
    SourceWave.Reset();
    EmptyCodedData();
}

std::uint64_t TTwSection::SourceChanges()
{
    // Only a counter is read here, so relaxed order is enough.
    return gSourceChanges.load(std::memory_order_relaxed);
}

bool TTwSection::Requeue()
{
    // Always reports true, after the current age has been stored with the queued reload.
    EnqueueReload(FileAgeOf(SourcePath.Get()));
    return true;
}

void TTwSection::EnqueueReload(std::int64_t age)
{
    FileAge = age;
    queue_.Enqueue(TEncJobKind::Reload, this);
}

void TTwSection::SetModel(EncType type)
{
    // Choosing the same model queues nothing and raises no change.
    if (Model == type)
        return;
    Model = type;
    // Without a source there is nothing to reload, but the change is still announced.
    if (!SourcePath.Empty())
        Requeue();
    Changed(this);
}

void TTwSection::SetPlayRate(std::int32_t rate)
{
    // Compared with the rate the section is heading for. Going back to the current rate while
    // another is pending makes it pending in turn: a job that has taken the other rate already
    // then still ends at the user's last choice.
    if (rate == TargetPlayRate())
        return;
    // Example: with a play rate of 22050 and 16000 pending, choosing 22050 compares against 16000,
    // so 22050 becomes pending and a PlayRate job is queued.
    PendingRate = rate;
    queue_.Enqueue(TEncJobKind::PlayRate, this);
}

// The pending rate is read first: the thread sets the play rate before it clears the pending one.
std::int32_t TTwSection::TargetPlayRate() const
{
    // A value of 0 means nothing is pending.
    const std::int32_t pending = PendingRate;
    return pending != 0 ? pending : PlayRate.load();
}

void TTwSection::SetBitRate(std::int32_t bitsPerSecond)
{
    // No comparison is made: each call stores the value and queues a BitRate job.
    BitRate.Set(bitsPerSecond);
    queue_.Enqueue(TEncJobKind::BitRate, this);
}

void TTwSection::SetCompressionRate(std::int32_t cr)
{
    // A changed rate marks the section pending. A section that is already pending is queued again
    // even when the rate is unchanged.
    if (cr != CR)
        State = sectionstate::Pending;
    CR = cr;
    if (State == sectionstate::Pending)
        Requeue();
}

void TTwSection::UpdateFileAge()
{
    FileAge = FileAgeOf(SourcePath.Get());
}

bool TTwSection::IsSourceModified() const
{
    // True when the file's current age differs from the one stored at queuing, or when the file
    // has gone.
    return FileAgeOf(SourcePath.Get()) != FileAge;
}

bool TTwSection::ExportFile(const std::string& folder, const TSectionChange& change)
{
    const std::string source = SourcePath.Get();
    const std::string copy = folder + FileName.Get();
    // No copy is made when the destination is already the source, for example when exporting into
    // its own folder.
    if (!platform::IsSameFile(source, copy))
        CopyExistingFile(source, copy);
    // The copy stays even when the change is refused. Only the source switch depends on the
    // change.
    return change(*this, [&] { SetSourceFile(copy); });
}

// Display texts

std::string TTwSection::GetModelStr() const
{
    switch (Model.load()) {
    case enc::AD4:
        return "AD4";
    case enc::PCM16:
        return "PCM16";
    case enc::SBC:
        return "SBC";
    case enc::MP3:
        return "mp3";
    default:
        // Any other model value throws instead of returning a text.
        throw tw::Error(sectiontext::kModelNotDefined);
    }
}

double TTwSection::GetDuration() const
{
    // For a non-MP3 source the duration is SampleCount over PlayRate: 44100 samples at 22050 give
    // 2.0 s.
    if (Ext.Get() != "mp3") {
        const std::int32_t rate = PlayRate;
        return rate > 0 ? static_cast<double>(SampleCount) / rate : 0;
    }
    // An MP3 coded as MP3 uses the scanned duration. An MP3 coded as something else uses its
    // current wave: 88200 bytes at 22050 give 2.0 s.
    if (Model == enc::MP3)
        return mp3Duration_;
    const std::uint32_t rate = currentWaveRate_;
    return rate > 0 ? static_cast<double>(currentWaveBytes_ / 2) / rate : 0;
}

std::string TTwSection::GetDurationText() const
{
    return FormatPlayTime(static_cast<float>(GetDuration()));
}

std::string TTwSection::GetSampleRateText() const
{
    return std::to_string(SampleRate.load());
}

std::string TTwSection::GetPlayRateText() const
{
    return std::to_string(PlayRate.load());
}

std::string TTwSection::GetBitRateText() const
{
    if (Model == enc::MP3)
        return std::to_string(BitRate / 1000) + " Kbps";
    const double duration = GetDuration();
    if (duration == 0)
        return "?";
    // Coded size over duration in kbps: 16000 bytes over 1.0 s give 128, while 16100 bytes give
    // "128.8 Kbps".
    const double rate = static_cast<double>(codedBytes_) * 8 / duration / 1000;
    // Whole up to the noise of the division, so 129 never shows as "129.0".
    const double whole = std::round(rate);
    if (std::abs(rate - whole) < 1e-9)
        return std::to_string(static_cast<std::int64_t>(whole)) + " Kbps";
    return FixedText(rate, 1) + " Kbps";
}

std::string TTwSection::GetCurrentWavePath() const
{
    // Shows "?" while no wave is current.
    return CurrentWave.load() ? currentWaveName_.Get() : "?";
}

// Image writers

std::int64_t TTwSection::WriteToROM(TLargeFile& image, TLogFile*, std::int64_t& byteCount, std::int64_t& writePos)
{
    // The chip family picks the writer. Only the N2 writer advances writePos.
    if (ChipFamilyOf(context_.GetChipId(), sectiontext::kWriteNotReady) == TChipFamily::N2)
        return WriteToROM_N2(image, byteCount, writePos);
    return WriteToROM_N6(image, byteCount);
}

std::int64_t TTwSection::WriteToROM_N6(TLargeFile& image, std::int64_t& byteCount)
{
    // An N6 section must start exactly at its Address in the image; otherwise nothing is written.
    if (image.GetPosition() != Address)
        throw tw::Error(sectiontext::kWritePositionN6);
    const EncType model = Model;
    // N6 takes PCM16, SBC and MP3 data. N2 takes AD4 and PCM16.
    if (model != enc::PCM16 && model != enc::SBC && model != enc::MP3)
        throw tw::Error(sectiontext::kWriteNotReady);
    const std::int64_t size = CodedData.GetSize();
    CodedData.CopyTo(image);
    // byteCount adds up across all sections that are written.
    byteCount += size;
    return size;
}

std::int64_t TTwSection::WriteToROM_N2(TLargeFile& image, std::int64_t& byteCount, std::int64_t& writePos)
{
    const EncType model = Model;
    if (model != enc::AD4 && model != enc::PCM16)
        throw tw::Error(sectiontext::kWriteNotReady);
    const std::int64_t size = CodedData.GetSize();
    CodedData.CopyTo(image);
    byteCount += size;
    writePos += size;
    return size;
}

// Pipeline

bool TTwSection::Reload()
{
    // The outermost Reload or Encode begins the job. The Encode called from here is nested and
    // begins no job of its own.
    const TJobScope job(*this);
    // Tells Encode that the wave is being prepared, so Encode does not call Reload again.
    reloading_ = true;
    // The work runs in a lambda so that reloading_ is cleared on each of its returns.
    const bool done = [this] {
        WarningText.Set("");
        // Emptied first, so a reload that fails leaves no coded data behind.
        EmptyCodedData();
        const std::string source = SourcePath.Get();
        if (!Exists(source)) {
            ErrorText.Set(sectiontext::kFileNotFound + source);
            return false;
        }
        const EncType model = jobModel_;
        if (model == enc::MP3) {
            IsWaveSource = false;
            Mp3NeedsEncoding = false;
            const std::string ext = Ext.Get();
            // An MP3 source is scanned and encoded or passed through, without being decoded to a
            // wave first.
            if (ext == "mp3")
                return ReloadMp3Source() && Encode();
            if (ext != "wav") {
                ErrorText.Set(sectiontext::kNotSupportedFormat);
                return false;
            }
            // A WAVE source for the MP3 model goes through the wave path below, like the wave
            // models.
            IsWaveSource = true;
        } else if (!CodesWave(model)) {
            // Models for which CodesWave is false go straight to Encode.
            return Encode();
        }
        return LoadSource() && PrepareRates() && Encode();
    }();
    reloading_ = false;
    return done;
}

bool TTwSection::ReloadMp3Source()
{
    if (!Mp3.Scan(SourcePath.Get())) {
        ErrorText.Set(Mp3.ErrorText());
        return false;
    }
    mp3Duration_ = Mp3.Duration();
    SampleRate = Mp3.SampleRate();
    // Converts the scanned kbps to bits per second: 128 gives 128000.
    const std::int32_t scanned = Mp3.BitRate() * 1000;
    // With no bit rate set by the user, the scanned rate is filled in. A different rate set by the
    // user forces re-encoding.
    if (jobBitRate_.Value() == 0)
        BitRate.Fill(jobBitRate_, scanned);
    else if (jobBitRate_.Value() != scanned)
        Mp3NeedsEncoding = true;
    // A variable bit rate is warned about and always re-encoded.
    if (Mp3.Variable()) {
        WarningText.Set(sectiontext::kVbrWarning);
        Mp3NeedsEncoding = true;
    }
    if (PlayRate == 0)
        PlayRate = SampleRate.load();
    // The user's play rate holds for an MP3 as for a WAVE.
    KeepPlayRate();
    return true;
}

void TTwSection::KeepPlayRate()
{
    const std::int32_t rate = PlayRate;
    std::int32_t none = 0;
    // Only a rate that differs from the sound's own becomes pending. The swap succeeds only while
    // nothing is pending, so a rate the GUI set in the meantime wins. Example: play 16000 and
    // sample 44100 make 16000 pending.
    if (rate != SampleRate)
        PendingRate.compare_exchange_strong(none, rate);
}

std::int32_t TTwSection::TakePendingRate()
{
    const std::int32_t rate = PendingRate;
    if (rate == 0)
        return 0;
    // PlayRate is set before the pending rate is cleared, so TargetPlayRate never sees neither.
    PlayRate = rate;
    std::int32_t taken = rate;
    // The pending rate is cleared only if it still holds the taken rate. A rate set in the
    // meantime stays pending.
    PendingRate.compare_exchange_strong(taken, 0);
    return rate;
}

bool TTwSection::LoadSource()
{
    const std::string ext = Ext.Get();
    if (ext == "wav")
        return LoadWave(SourcePath.Get());
    if (ext != "mp3") {
        ErrorText.Set(sectiontext::kNotSupportedFormat);
        return false;
    }
    if (!ConvertMp3ToWave())
        return false;
    // The converted wave is loaded again only when its file is newer than the one already loaded.
    if (FileAgeOf(Mp3WavePath) > SourceWave.FileAge) {
        SourceWave.LoadFromFile(Mp3WavePath, static_cast<int>(TPcmKind::PcmS16));
        SampleRate = static_cast<std::int32_t>(SourceWave.GetSampleRate());
        SetCurrentWave(&SourceWave);
    }
    return true;
}

bool TTwSection::PrepareRates()
{
    if (PlayRate == 0)
        PlayRate = SampleRate.load();
    KeepPlayRate();
    // After KeepPlayRate, any rate that differs from the sound's own is pending here, so the
    // current wave is resampled to it.
    if (PendingRate != 0) {
        TWaveFileFormat* wave = CurrentWave;
        if (!wave) {
            ErrorText.Set(sectiontext::kNoSoundData);
            return false;
        }
        if (!Resample(*wave, ResampledWave))
            return false;
    }
    // The sample count is refreshed even without resampling. Its result is not checked.
    UpdateSampleCount();
    return true;
}

bool TTwSection::LoadWave(const std::string& path)
{
    // Reset so that a failed load leaves the sample rate at 0.
    SampleRate = 0;
    if (!SourceWave.LoadFromFile(path, static_cast<int>(TPcmKind::PcmS16))) {
        ErrorText.Set(SourceWave.ErrorText.empty() ? sectiontext::kNotSupportedFormat : SourceWave.ErrorText);
        // Refusals that mention "unsupported" or "not supported" go on to conversion. Any other
        // load failure stops here.
        const bool refused = SourceWave.ErrorText.find("unsupported") != std::string::npos
            || SourceWave.ErrorText.find("not supported") != std::string::npos;
        if (!refused)
            return false;
    }
    SampleRate = static_cast<std::int32_t>(SourceWave.GetSampleRate());
    if ((SourceWave.Produced & kPcm16) != 0) {
        SetCurrentWave(&SourceWave);
        return true;
    }
    // A format the reader refuses is converted at its own rate; the play rate follows in the
    // resampling after the load.
    SetCurrentWave(&SourceWave);
    bool converted = true;
    // A converted wave whose file is newer than the queued source age is reused. Otherwise the
    // source is converted again at its own rate.
    if (!ConvertedWave.FileName.empty() && ConvertedWave.FileAge > FileAge)
        SetCurrentWave(&ConvertedWave);
    else
        converted = ResampleTo(SourceWave, ConvertedWave, SampleRate);
    if (!converted)
        return false;
    // Clears the refusal text that was set above, now that conversion has succeeded.
    ErrorText.Set("");
    return true;
}

bool TTwSection::UpdateSampleCount()
{
    TWaveFileFormat* wave = CurrentWave;
    if (!wave)
        return false;
    // 16-bit samples take two bytes: 88200 bytes give 44100 samples.
    const std::int64_t count = wave->PcmS16Data.IsOpen() ? wave->PcmS16Data.GetSize() / 2 : 0;
    currentWaveBytes_ = count * 2;
    SampleCount = static_cast<std::int32_t>(count);
    // An empty wave returns false and leaves PlayRate unchanged.
    if (count == 0)
        return false;
    if (PlayRate == 0)
        PlayRate = static_cast<std::int32_t>(wave->GetSampleRate());
    return true;
}
