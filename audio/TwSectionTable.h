#pragma once

#include "audio/EncType.h"
#include "audio/IEncSectionTable.h"
#include "audio/IEncodeQueue.h"
#include "audio/ISectionProject.h"
#include "audio/ISectionTableLock.h"
#include "audio/ISoundContext.h"
#include "audio/TwSection.h"
#include "audio/detail/SectionLookup.h"

#include "core/FoldedNameIndex.h"
#include "core/Htmlfile.h"
#include "core/ITwSectionTable.h"
#include "core/Logfile.h"
#include "core/Msgcallback.h"
#include "core/Treestream.h"
#include "core/Vellcomponent.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

// Whom a decoder choice changes: the given entries, each queued for encoding, or the given
// entries and the table's default (which changes the entries of the old default).
enum class TDecoderScope { Selected, Primary };

// The project's ordered table of sound files. Its order is the order of the sounds in the
// image. Runs on the GUI thread except FindSection, which the encoding thread calls under the
// table lock; the list changes (adding, deleting, sorting, emptying) only under that lock, and its
// sections replace their coded data under it.
class TTwSectionTable : public TVellComponent, public ITwSectionTable, public IEncSectionTable {
public:
    TTwSectionTable(ISoundContext& context, IEncodeQueue& queue, ISectionTableLock& lock, ISectionProject& project);
    ~TTwSectionTable() override;

    TVellComponent* NewItem() override;
    // Every change of the list (adding, deleting, moving, sorting) dates the lookups.
    void DoChanged() override { ++listChanges_; }

    // List access.
    int SectionCount() const override { return Count(); }
    // None when the index is outside the table.
    TTwSection* GetSection(int index) const;
    // The first index whose path, respectively file name, equals the text ignoring case; -1 when none.
    // GUI thread.
    int IndexOfPath(std::string_view path) const;
    int IndexOfFileName(std::string_view name) const;
    // The same file name lookup for the many names of one pass; it does not follow later changes.
    TFoldedNameIndex FileNameIndex() const;
    int IndexOfSection(const TTwSection* section) const { return IndexOf(section); }
    int FindSection(const TTwSection* section) const override;
    bool IsSuppressed() const override { return TVellComponent::IsSuppressed(); }
    void ListFileNames(std::vector<std::string>& lines, bool numbered) const;
    double GetTotalDuration() const;
    // The caller holds the table lock and has made sure no job works on the section.
    bool DeleteSection(int index);

    // Adding and bulk changes. A failed add leaves its text in the global add-file error text.
    bool AddSection(const std::string& path, std::int32_t playRate, std::int32_t bitRate, EncType model, std::int32_t cr);
    // Raises "Default Encoder Error !" for a type the chip family does not decode.
    void SetDefaultEncoder(EncType type);
    void ReplaceModel(EncType oldType, EncType newType);
    // The user's choice of decoder, in one batch edit; MP3 takes the encoder's default bit rate.
    void SetDecoder(const std::vector<TTwSection*>& sections, EncType type, TDecoderScope scope);
    bool RequeueAll();
    // Copies every source into the folder and points the sections at the copies through the
    // change; gives the file names of the sections whose change was refused.
    std::vector<std::string> ExportFiles(const std::string& folder, const TSectionChange& change);
    // Order "ascending" (exactly) sorts up, anything else down; an unknown key changes nothing.
    void SortBy(std::string_view key, std::string_view order);

    // Project tree: "SectionTable" and its sibling "FILE" under the node; paths relative to the project file.
    bool LoadFromTree(TTreeStream& node, const std::string& projectPath);
    bool SaveToTree(TTreeStream& node, const std::string& projectPath) const;

    // Usage and build checks; each check returns its error count.
    void Update_SectionUsage();
    void LoadMessageTexts();
    int CheckForBuild();
    int CheckForBuild_Common();
    int CheckForBuild_N6();
    int Check_UnusedSections();
    int Check_DuplicateNames();
    int Check_ZeroSizeOfPCM();
    int Check_SectionCount();
    int Check_OptionFileRefs();
    int Check_PrimaryDecoder();
    std::int32_t GetAppPrimaryDecoder() const;
    void CheckPlayRateLimit(std::int32_t limit, std::vector<std::string>& lines) const;
    int CollectModifiedSections(std::vector<int>& indices) const;

    // Gives every section its image address, back to back from the base; returns the end address.
    // Under the table lock while the encoding thread runs.
    std::int32_t LayoutSections(std::int32_t base);
    // The "Section Table" of the confirmation reports; each section's check sum is taken now.
    void ConfirmTable_ToText(TLogFile& log);
    void ConfirmTable_ToHtml(THtmlFile& html);

    EncType DefaultEncoder = enc::AD4;
    std::string NotUsedText = "is not used !";
    std::string FileNotIncludedText = "file not included : ";
    std::string OptionText = "Option";
    std::string LastMessage;
    TMsgCallback OnMessage;

protected:
    ITwSection* SectionAt(int index) const override { return GetSection(index); }

private:
    TSectionLookup::TStamp LookupStamp() const;
    // The lookup, taken anew when the list or a source changed since it was taken.
    const TSectionLookup& Lookup() const;
    bool AppendLocked(TTwSection* section, const std::string& path);
    std::string FamilyDefaultEncoder() const;
    void MarkUsedBySentences(const TFoldedNameIndex& names);
    void MarkUsedByOptions(const TFoldedNameIndex& names);
    bool HasAudio(TTwSection& section, int index);
    // The seven cells of a section's confirmation row; the check sum is taken now.
    std::vector<std::string> ConfirmCells(int index);
    // Both return the count they add: 1 for an error, 0 for a warning.
    int ReportError(const std::string& text);
    int ReportWarning(const std::string& text) const;

    ISoundContext& context_;
    IEncodeQueue& queue_;
    ISectionTableLock& lock_;
    ISectionProject& project_;
    // Collected by the last usage marking by options.
    std::vector<TSoundRef> voiceRefs_;
    std::uint64_t listChanges_ = 0;
    mutable TSectionLookup lookup_;
    // The index FindSection found last: a guess, checked before it is taken.
    mutable std::atomic<int> lastFound_{-1};
};
