#pragma once

#include "tests/ui/UiTestSandbox.h"

#include "core/ITwSectionTable.h"

#include <string>
#include <vector>

class TXf_App;

// The built sample data: the N6 program's description and the system options.
std::string SampleProgramPath();
std::string SampleSystemOptionsPath();

// Loads a description written as plain XML below the sandbox; the test fails when it does not load.
void LoadDescription(const UiTestSandbox& sandbox, TXf_App& app, const std::string& rootId, const std::string& xml);

// Sound files by name, for the "voice" editor.
class NamedSections : public ITwSectionTable {
public:
    explicit NamedSections(std::vector<std::string> names);
    int SectionCount() const override { return static_cast<int>(sections_.size()); }

protected:
    ITwSection* SectionAt(int index) const override;

private:
    class Named : public ITwSection {
    public:
        explicit Named(std::string name) : name_(std::move(name)) {}
        std::string GetFileName() const override { return "/home/user/" + name_; }
        std::int32_t GetImageAddress() const override { return 0; }

    private:
        std::string name_;
    };
    std::vector<Named> sections_;
};
