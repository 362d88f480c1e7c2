#pragma once

#include "audio/EncType.h"
#include "audio/GuardedText.h"
#include "audio/IEncTarget.h"
#include "audio/IEncodeQueue.h"
#include "audio/ISectionTableLock.h"
#include "audio/ISoundContext.h"
#include "audio/Mp3File.h"
#include "audio/UserSetting.h"
#include "audio/WaveFileFormat.h"

#include "core/ITwSection.h"
#include "core/Largefile.h"
#include "core/Logfile.h"
#include "core/Vellcomponent.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TTwSection;

// Runs a change of the section unless a job works on it; false then.
using TSectionChange = std::function<bool(const TTwSection& section, const std::function<void()>& change)>;

// One sound file of the project: the user's WAVE or MP3 file, how it is to be coded, its
// decoded forms, the coded bytes that go into the image and its state in the background
// encoding. Setters, display texts and the image writer run on the GUI thread; Reload, Encode
// and the conversions on the encoding thread. The fields both threads touch are atomic or
// guarded; the GUI reads the current wave only through the figures kept when it is set. The coded
// data is replaced under the table lock.
class TTwSection : public TVellComponent, public ITwSection, public IEncTarget {
public:
    // The table lock, when given, is held while the coded data is replaced, so that a layout under
    // that lock on another thread reads it whole.
    TTwSection(TVellComponent* owner, ISoundContext& context, IEncodeQueue& queue, ISectionTableLock* tableLock = nullptr);
    ~TTwSection() override;

    TVellComponent* NewItem() override { return nullptr; }

    // What the option model reads: the source path and the image address.
    std::string GetFileName() const override { return SourcePath.Get(); }
    std::int32_t GetImageAddress() const override { return Address; }

    // Setters (GUI thread); those that queue a job leave the section pending.
    void SetSourceFile(const std::string& path);
    // How many times SetSourceFile ran in any section: the tables' lookups by path and name
    // taken before it changed are out of date.
    static std::uint64_t SourceChanges();
    bool Requeue();
    void SetModel(EncType type);
    void SetPlayRate(std::int32_t rate);
    // The play rate the section is heading for: the pending rate where one waits, else the play rate.
    std::int32_t TargetPlayRate() const;
    void SetBitRate(std::int32_t bitsPerSecond);
    void SetCompressionRate(std::int32_t cr);
    std::int32_t GetCompressionRate() const { return CR; }
    void UpdateFileAge();
    bool IsSourceModified() const;
    // Copies the source into the folder (ending with a separator) and takes the copy as source
    // through the change; false when the change is refused.
    bool ExportFile(const std::string& folder, const TSectionChange& change);

    // Display texts.
    std::string GetModelStr() const;
    double GetDuration() const;
    std::string GetDurationText() const;
    std::string GetSampleRateText() const;
    std::string GetPlayRateText() const;
    std::string GetBitRateText() const;
    std::string GetCurrentWavePath() const;

    // Work files, named by the work folder of the last job (before any job the project's) and TempId.
    std::string GetSbcTempPath() const { return WorkPath(".s"); }
    std::string GetMp3TempPath() const { return WorkPath(".m"); }
    std::string GetWaveTempPath() const { return WorkPath(".2w"); }
    std::string GetResampleTempPath() const { return WorkPath(".rs"); }
    // Whether the file is one of the work files of this section or a temporary one is written
    // through, in the folder of its last job or in the project's. Any thread.
    bool IsWorkFile(std::string_view path) const;
    // Deletes the coded file of the last job unless it is the source (encoding thread, before a job).
    void DropCodedFile();

    // Pipeline (encoding thread).
    bool Reload() override;
    bool LoadWave(const std::string& path);
    bool UpdateSampleCount();
    bool Encode() override;
    bool EncodeAD4();
    bool EncodePCM16();
    bool EncSBC();
    bool enMP3();
    // Resamples to the pending rate, which it takes; true when none is pending.
    bool Resample(TWaveFileFormat& from, TWaveFileFormat& into);
    bool UnscrambleResamplerOutput(TWaveFileFormat& into);
    bool ConvertMp3ToWave();
    bool DecodeCodedMp3();
    bool CheckCodedMp3();

    // Image writers (GUI thread, at build time); each returns the number of bytes copied.
    std::int64_t WriteToROM(TLargeFile& image, TLogFile* layoutLog, std::int64_t& byteCount, std::int64_t& writePos);
    std::int64_t WriteToROM_N6(TLargeFile& image, std::int64_t& byteCount);
    std::int64_t WriteToROM_N2(TLargeFile& image, std::int64_t& byteCount, std::int64_t& writePos);

    // Set through SetSourceFile: the tables' lookups follow no other change of these two.
    TGuardedText SourcePath;
    TGuardedText FileName;
    const std::string TempId;
    std::atomic<EncType> Model{enc::PCM16};
    std::atomic<std::int32_t> SampleCount{0};
    bool IsWaveSource = false;
    bool Mp3NeedsEncoding = false;
    TGuardedText sCodedPath;
    std::string Mp3WavePath;
    TGuardedText Ext;
    TGuardedText WarningText;
    TGuardedText ErrorText;
    TMp3File Mp3;
    TWaveFileFormat SourceWave;
    TWaveFileFormat ConvertedWave;
    TWaveFileFormat ResampledWave;
    TWaveFileFormat DecodedMp3Wave;
    TLargeFile CodedData;
    std::atomic<std::int32_t> PlayRate{0};
    std::atomic<std::int32_t> SampleRate{0};
    std::atomic<std::int32_t> PendingRate{0};
    // Set by the user; a job fills it in only while the user has not set it since the job began.
    TUserSetting BitRate{0};
    std::atomic<std::int32_t> CR{4};
    std::atomic<bool> Used{false};
    std::atomic<SectionState> State{sectionstate::Pending};
    std::int32_t Address = 0;
    std::uint32_t CheckSum = 0;
    // Modification time of the source in nanoseconds when it was queued; -1 unset.
    std::atomic<std::int64_t> FileAge{-1};
    // Whether the source file existed when it was last set.
    std::atomic<bool> SourceFound{false};

    TWaveFileFormat* GetCurrentWave() const { return CurrentWave.load(); }

private:
    struct RunOutcome;

    // The job in work, from its outermost Reload or Encode on to its end.
    class TJobScope {
    public:
        explicit TJobScope(TTwSection& section) : section_(section), begins_(!section.inJob_)
        {
            if (begins_)
                section_.BeginJob();
        }
        ~TJobScope()
        {
            if (begins_)
                section_.EndJob();
        }
        TJobScope(const TJobScope&) = delete;
        TJobScope& operator=(const TJobScope&) = delete;

    private:
        TTwSection& section_;
        const bool begins_;
    };

    // Reads what the job takes from outside once, and makes its work folder.
    void BeginJob();
    // Deletes the section's files in the folders of this job and the one before that the project
    // has left: the data is loaded.
    void EndJob();
    std::string WorkFolder() const;
    std::string WorkPath(const char* ending) const;
    // N6SBC names its decoded copy after the coded file minus its last four characters.
    std::string CheckCopyStem() const;
    void DeleteWorkFiles(const std::string& folder) const;
    void SetCurrentWave(TWaveFileFormat* wave);
    // Queues a reload of the source, whose age is given.
    void EnqueueReload(std::int64_t age);
    void EmptyCodedData();
    // Runs the change of the coded data under the table lock and notes its new size.
    void ReplaceCodedData(const std::function<void()>& change);
    void NoteCodedData();
    bool NeedsWave() const;
    // Whether the model codes a wave and the current wave is at the play rate, with none pending.
    bool IsWaveReady() const;
    bool ResampleTo(TWaveFileFormat& from, TWaveFileFormat& into, std::int32_t rate);
    // Brings the wave and its sample count to a play rate that the MP3 encoder chose.
    bool FollowPlayRate();
    bool ReloadMp3Source();
    bool LoadSource();
    bool PrepareRates();
    // A play rate other than the sound's own becomes pending again, unless a rate set meanwhile waits.
    void KeepPlayRate();
    // Makes the pending rate the play rate and gives it, 0 when none; the play rate is set before
    // the pending rate is cleared, and a rate set meanwhile stays pending.
    std::int32_t TakePendingRate();
    bool LoadCodedFrom(const std::string& path);
    // The current wave's own file when the encoders can read it as it is, else a plain copy.
    std::string EncoderSource(std::optional<std::string>& copy);
    bool RunMfrecode(const std::string& source, const std::string& destination);
    std::string ProgramPath(const char* name) const;

    ISoundContext& context_;
    IEncodeQueue& queue_;
    ISectionTableLock* tableLock_;
    std::atomic<TWaveFileFormat*> CurrentWave{nullptr};
    // What the GUI shows of the current wave and the coded data.
    TGuardedText currentWaveName_;
    std::atomic<std::uint32_t> currentWaveRate_{0};
    std::atomic<std::int64_t> currentWaveBytes_{0};
    std::atomic<std::int64_t> codedBytes_{0};
    std::atomic<float> mp3Duration_{0};
    const std::string decodedId_;
    bool reloading_ = false;
    bool inJob_ = false;
    // The folder of the last job's files: the project's work folder when that job began.
    TGuardedText workFolder_;
    // The folder of the job before, when it was another.
    std::string lastFolder_;
    // The bit rate and the decoder as the job in work read them when it began: what it codes at.
    TUserSetting::TRead jobBitRate_;
    EncType jobModel_ = enc::PCM16;
};
