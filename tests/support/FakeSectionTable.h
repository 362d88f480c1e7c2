#pragma once

#include "core/ITwSectionTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A sound file table for tests of the option model (header only; users link tw_core): entries with a file name and an image address.
class FakeSection : public ITwSection {
public:
    FakeSection(std::string fileName, std::int32_t imageAddress) : fileName_(std::move(fileName)), imageAddress_(imageAddress) {}

    std::string GetFileName() const override { return fileName_; }
    std::int32_t GetImageAddress() const override { return imageAddress_; }
    void SetImageAddress(std::int32_t address) { imageAddress_ = address; }

private:
    std::string fileName_;
    std::int32_t imageAddress_;
};

class FakeSectionTable : public ITwSectionTable {
public:
    FakeSection& AddSection(std::string fileName, std::int32_t imageAddress = 0)
    {
        sections_.push_back(std::make_unique<FakeSection>(std::move(fileName), imageAddress));
        return *sections_.back();
    }
    int SectionCount() const override { return static_cast<int>(sections_.size()); }

protected:
    ITwSection* SectionAt(int index) const override { return sections_[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<FakeSection>> sections_;
};
