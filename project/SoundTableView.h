#pragma once

#include "project/ITwSoundTable.h"

#include <memory>
#include <unordered_map>

class TTwSection;
class TTwSectionTable;

// The project's sound file table as the project and its sentences read it.
class TSoundTableView : public ITwSoundTable {
public:
    explicit TSoundTableView(TTwSectionTable& table);
    ~TSoundTableView() override;

    int SectionCount() const override;
    std::int32_t EncTypeAt(int index) const override;
    void Clear() override;
    std::int32_t GetDefaultEncoder() const override;
    void SetDefaultEncoder(std::int32_t encType) override;

protected:
    ITwSection* SectionAt(int index) const override;

private:
    class SectionView;

    TTwSectionTable& table_;
    // One view per entry ever asked for; an entry made where a freed one lay reuses its view.
    mutable std::unordered_map<const TTwSection*, std::unique_ptr<SectionView>> views_;
};
