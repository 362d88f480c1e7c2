/*
 * Presents a TTwSectionTable through ITwSoundTable by forwarding each call. Entries are wrapped in
 * SectionView objects, which read the entry on every call rather than copying it.
 */
#include "project/SoundTableView.h"

#include "audio/TwSectionTable.h"

class TSoundTableView::SectionView : public ITwSection {
public:
    explicit SectionView(const TTwSection& section) : section_(section) {}
    std::string GetFileName() const override { return section_.FileName.Get(); }
    std::int32_t GetImageAddress() const override { return section_.Address; }

private:
    const TTwSection& section_;
};

TSoundTableView::TSoundTableView(TTwSectionTable& table) : table_(table) {}

TSoundTableView::~TSoundTableView() = default;

int TSoundTableView::SectionCount() const
{
    return table_.SectionCount();
}

std::int32_t TSoundTableView::EncTypeAt(int index) const
{
    return table_.GetSection(index)->Model;
}

void TSoundTableView::Clear()
{
    table_.Clear();
}

std::int32_t TSoundTableView::GetDefaultEncoder() const
{
    return table_.DefaultEncoder;
}

void TSoundTableView::SetDefaultEncoder(std::int32_t encType)
{
    table_.SetDefaultEncoder(encType);
}

ITwSection* TSoundTableView::SectionAt(int index) const
{
    const TTwSection* section = table_.GetSection(index);
    // operator[] adds an empty slot on the first request for an entry; the view is made once and
    // then kept, so the same entry always returns the same pointer.
    auto& view = views_[section];
    if (!view)
        view = std::make_unique<SectionView>(*section);
    return view.get();
}
