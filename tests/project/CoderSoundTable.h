/*
 * Adapts a real TTwSectionTable to the ITwSoundTable and ITwSection interfaces that the project
 * reads, and supplies CoderContext, a fixed sound context whose only project-dependent answer is
 * the chip id. SoundTableView passes counts, encoder types and the default encoder straight to the
 * table, but serves per-section views from a cache that only Refresh rebuilds. Call Refresh after
 * adding sections, or SectionAt indexes a stale or short vector. PrimaryDecoder and PlaySteps are
 * public, so a test sets what GetAppInt and LastTriggerPlaySteps return.
 */
#pragma once

#include "audio/TwSectionTable.h"
#include "project/ITwSoundTable.h"
#include "project/Projecttw.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace twtest {

// The project's view of a real sound file table, as the program wires it: names, encoder types
// and image addresses of the entries.
class SectionView : public ITwSection {
public:
    // Only the name is copied here. The address is read from the section on each call, so
    // addresses assigned after Refresh still show through.
    explicit SectionView(TTwSection& section) : section_(section), fileName_(section.FileName.Get()) {}
    std::string GetFileName() const override { return fileName_; }
    std::int32_t GetImageAddress() const override { return section_.Address; }

private:
    TTwSection& section_;
    std::string fileName_; // as it was when the view was made
};

class SoundTableView : public ITwSoundTable {
public:
    explicit SoundTableView(TTwSectionTable& table) : table_(table) {}
    int SectionCount() const override { return table_.SectionCount(); }
    // Model is read with load() and cast to the interface's int32 encoder type.
    std::int32_t EncTypeAt(int index) const override { return static_cast<std::int32_t>(table_.GetSection(index)->Model.load()); }
    // Does nothing, so the underlying table keeps its sections.
    void Clear() override {}
    std::int32_t GetDefaultEncoder() const override { return table_.DefaultEncoder; }
    void SetDefaultEncoder(std::int32_t encType) override { table_.DefaultEncoder = encType; }
    // Makes one view per section in table order, so view i matches section i. Pointers handed out
    // by SectionAt before this call dangle afterwards.
    void Refresh()
    {
        views_.clear();
        for (int i = 0; i < table_.SectionCount(); ++i)
            views_.push_back(std::make_unique<SectionView>(*table_.GetSection(i)));
    }

protected:
    // Has no bounds check, so the index must be below the count at the last Refresh.
    ITwSection* SectionAt(int index) const override { return views_[static_cast<std::size_t>(index)].get(); }

private:
    TTwSectionTable& table_;
    std::vector<std::unique_ptr<SectionView>> views_;
};

class CoderContext : public ISoundContext, public IEncodeQueue, public ISectionProject {
public:
    explicit CoderContext(const TProjectTW& project) : project_(project) {}
    TChipID GetChipId() const override { return project_.ChipId(); }
    std::string GetMetaFolder() const override { return {}; }
    std::string GetProgramFolder() const override { return {}; }
    void Enqueue(TEncJobKind, TTwSection*) override {}
    bool EvalDynamicFlag(std::string_view) const override { return false; }
    bool IsDecoderAvailable(std::string_view) const override { return true; }
    std::string GetBodyAlias() const override { return {}; }
    std::string GetAppName() const override { return {}; }
    std::optional<std::int32_t> GetAppInt(std::string_view path) const override
    {
        // Only this one path answers, and it answers with PrimaryDecoder, which may itself be
        // empty. Every other path yields nullopt.
        return path == "function/PrimaryDecoder" ? PrimaryDecoder : std::nullopt;
    }
    void GuiSync_DsChanged(std::string_view) override {}
    std::optional<std::vector<ISectionStep*>> LastTriggerPlaySteps() override { return PlaySteps; }
    std::vector<TSoundRef> CollectVoiceRefs() override { return {}; }

    std::optional<std::int32_t> PrimaryDecoder;
    std::optional<std::vector<ISectionStep*>> PlaySteps;

private:
    const TProjectTW& project_;
};

} // namespace twtest
