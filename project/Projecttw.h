#pragma once

#include "audio/GuardedText.h"
#include "core/Global.h"
#include "core/Msgcallback.h"
#include "core/Treestream.h"
#include "expr/ProjectFlagSource.h"
#include "project/Cststepprofile.h"
#include "project/Twtriggertable.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class ITwSoundTable;
class TTwSectionTable;

// The project: the chip it is built for, the chosen program, flash density, the N2 pin and
// option settings, the audio filter switches, the option values of every chip program, the
// sentences (its trigger table) and the custom steps of the chosen program. Its part of the
// project file is the node "PRJ".
class TProjectTW : public TProjectFlagSource {
public:
    using ChipMap = std::map<TChipID, TChipDetails>;
    // The image size of the current layout; installed by the image builder.
    using CodeSizeSource = std::function<std::int64_t()>;

    static constexpr int PinCount = 8;
    static constexpr std::int32_t MaxTgMode = 5;

    // Notes whether MP3 encoding is offered: the folder "sys\mp3" below the program folder.
    TProjectTW();
    ~TProjectTW() override;
    TProjectTW(const TProjectTW&) = delete;
    TProjectTW& operator=(const TProjectTW&) = delete;

    // Collaborators installed at start-up: the chip table once the global state has built it,
    // the sound file table, the image builder's size.
    void SetChipMap(const ChipMap* chips) { chips_ = chips; }
    void SetSoundTable(ITwSoundTable* sounds) { sounds_ = sounds; }
    ITwSoundTable* SoundTable() const { return sounds_; }
    void SetCodeSizeSource(CodeSizeSource source) { codeSize_ = std::move(source); }

    TTwTriggerTable& TriggerTable() { return triggerTable_; }
    const TTwTriggerTable& TriggerTable() const { return triggerTable_; }
    TCstStepProfile& CstStepProfile() { return cstStepProfile_; }

    // A new, empty project without chip, program module or build callback.
    void ResetProject();
    // Sets the chip by its model name; another chip than the current one (exact text) empties
    // the project first, unless a file is being loaded. Raises tw::Error for an unknown name.
    void SetBody(const std::string& modelName);
    std::int32_t ChipId() const { return chipId_; }
    // Model name of the chip id; empty without a chip, without a chip table or for an unknown id.
    std::string GetBodyName() const;
    // Short code of the chip id ("6c31"); empty without a chip.
    std::string GetBodyShortName() const;
    // The model's alias from the general message book (the model name when it has none).
    const std::string& GetBodyAlias();

    bool Modified() const { return modified_; }
    // Only true is allowed; false raises tw::Error.
    void SetModified(bool modified);
    bool Loading = false;

    const std::string& FileName() const { return fileName_; }
    // The work-file folder follows the project file: "meta" beside it, the program's work
    // folder while unsaved. Both the old and the new "meta" folder are emptied.
    void SetFileName(const std::string& path);
    // Any thread: the encoding thread reads it when a job begins.
    std::string MetaFolder() const { return metaFolder_.Get(); }
    // Deletes the files of the work-file folder when it is a "meta" folder; failures are ignored,
    // and a file the encoding thread works on is kept.
    void ClearMetaFolder() const;
    // Whether the encoding thread works on the file; unset, no file is in use.
    using WorkFileInUse = std::function<bool(const std::string& path)>;
    void SetWorkFileInUse(WorkFileInUse inUse) { workFileInUse_ = std::move(inUse); }

    // Flash density: code 0 automatic, 1 to 9 for 512 Kbit up to 128 Mbit.
    std::int32_t Density() const { return density_; }
    void SetDensity(std::int32_t code);
    // 2 + floor(log2 n) for n > 0 (the project stays unmodified); 0 and no change otherwise.
    std::int32_t SetDensityMbit(std::int32_t megabits);
    std::int64_t GetCodeSize() const;
    std::int32_t GetAutoDensity() const;
    // The smallest code whose flash holds the bytes: 1 up to 64 KiB, doubling, 9 beyond 8 MiB.
    static std::int32_t AutoDensityFor(std::int64_t codeSize);
    std::int64_t GetFlashSize() const;
    // 0 when the density code gives no flash size.
    float GetUsagePercent() const;
    std::string GetDensityText() const;

    // N2 pins: trigger mode (low 3 bits of the pin's word) and the four option bytes of the header.
    std::int32_t GetTgMode(int pin) const;
    void SetTgMode(int pin, std::int32_t mode);
    std::uint8_t GetOptSet(int index) const;
    const std::array<std::int32_t, PinCount>& PinSentenceIndex() const { return pinSentenceIndex_; }

    const std::string& Solution() const { return solution_; }
    void SetSolution(std::string solution) { solution_ = std::move(solution); }
    // The id of the chosen program in the application list; empty when none is chosen.
    std::string GetAppId() const;
    // The program names that older projects stored, reduced to the program words.
    static std::string NormalizeSolution(const std::string& solution);

    // The note of the program (Solution when the name is empty) from the message books.
    std::string GetAppNote(const std::string& programName) const;
    // Defaults of the chosen program's options added where missing, then the values checked.
    bool InitAppOptions();
    // Whether the chosen program's "function/PrimaryDecoder" lists the decoder.
    bool IsDecoderAvailable(std::string_view decoder) const;
    // The chosen program's load-time patches, run on its option values.
    bool RunProjectLoadedPatches();

    // Loads the application module of the program (Solution when the name is empty) with the
    // option values of the tree (GetAppXmlNode when none). False with LastError when the module
    // cannot be loaded.
    bool LoadAppProgram(TTreeStream* tree, const std::string& name);
    // The chosen program's dynamic flag; false for a flag it lacks, and false with a red message
    // for one it cannot evaluate.
    bool EvalDynamicFlag(std::string_view name);

    // The sound file table's default encoder and the chosen program's option values, kept equal
    // through the program's GUI synchronisation items.
    bool GuiSync_TreeToDs();
    bool GuiSync_DsChanged(std::string_view event);
    bool GuiSync_DsToTree(TTreeStream& tree);

    // "Normalize" and "TrimMute", exactly; false for any other name.
    bool GetFilterSwitch(std::string_view name) const;
    bool SupportsMp3() const { return bSupMP3_; }
    // "bSupMP3" (letter case ignored) gives 1 or 0; other names are unknown.
    bool GetProjectFlag(std::string_view name, std::int32_t& value) const override;

    // The node "PRJ" below the project file's body node.
    bool SaveToTree(TTreeStream& bodyNode);
    bool LoadFromTree(const TTreeStream& bodyNode);
    const std::string& LastError() const { return lastError_; }

    TTreeStream& OptionTree() { return optionTree_; }
    // The option values of the chip model, and below it those of the chosen program; both are
    // created when missing.
    TTreeStream& GetBodyNode();
    TTreeStream& GetAppXmlNode();

    // The loaded application module: its bytes, version text, file name and flash base (N6).
    std::vector<std::uint8_t> AppImage;
    std::string AppVersion;
    std::string AppFileName;
    std::uint32_t AppBase = 0;
    // Messages of the checks and where they are reported during a build (may be empty).
    std::string LastMessage;
    TMsgCallback MsgCallback;

    // The sound file table itself, for the rules that check the sound files; installed at start-up.
    void SetSectionTable(const TTwSectionTable* sections) { sectionTable_ = sections; }
    const TTwSectionTable* SectionTable() const { return sectionTable_; }
    // The project check, phase 1 of a build: a program must be chosen and, on N6 chips, the
    // rules of its description hold. The error count; findings go to MsgCallback.
    int PerformCheckRules();
    int PerformCheckRules_N2();
    int PerformCheckRules_N6();
    bool CheckAppSelected();
    // Runs every rule of the chip program with the checker of the chip's sub-family: errors in
    // red, warnings in magenta; only errors count.
    int RunRuleCheckers();

    std::int32_t AutoIncrement = 255;
    std::int32_t PullHigh = 255;
    std::int32_t OutSignal = 0;
    bool NonSleep = false;
    bool DacOut = false;
    bool ExtReset = false;
    bool MsbFirst = false;
    bool FilterTrimMute = false;
    bool FilterNormalize = false;
    bool FilterQualityEnhanced = false;
    std::array<std::int32_t, PinCount> PinConfig{};

private:
    // Makes the project's chip the model of the descriptions and the application list; none clears it.
    static void InstallChipSource(TProjectTW* project);
    void ReadPrjValues(const TTreeStream& prj);
    // Empties the module image and the description of the chip's program.
    void ForgetProgram();
    bool LoadAppProgram_N6(TTreeStream* tree, std::string name);
    bool LoadAppProgram_N2(std::string name);
    std::string ResolveModuleName(TTreeStream& tree, const std::string& model, const std::string& id);
    std::string UnsupportedAppText(TTreeStream& tree, const std::string& name, const std::string& id);
    // Refuses an empty image (when asked) and one whose size is no multiple of 4; else takes its version.
    bool AcceptModule(bool refuseEmpty);
    std::int32_t DefaultEncoder() const;
    TChipID ChipIdOf(std::string_view modelName) const;

    static TProjectTW* chipSource_;

    std::int32_t density_ = 0;
    TChipID chipId_ = 0;
    bool modified_ = false;
    std::string fileName_;
    std::string bodyAlias_;
    TGuardedText metaFolder_;
    TTreeStream optionTree_;
    std::string lastError_;
    std::string solution_;
    std::array<std::int32_t, PinCount> pinSentenceIndex_{};
    bool bSupMP3_ = false;
    const ChipMap* chips_ = nullptr;
    ITwSoundTable* sounds_ = nullptr;
    const TTwSectionTable* sectionTable_ = nullptr;
    CodeSizeSource codeSize_;
    WorkFileInUse workFileInUse_;
    TCstStepProfile cstStepProfile_;
    TTwTriggerTable triggerTable_;
};
