/*
 * Shared helpers for the option-page tests: paths into the built sample data, a loader that writes
 * XML into the sandbox before the application model reads it, and a fixed table of named sound
 * sections.
 */
#include "tests/ui/OptionPagesFixture.h"

#include "appmodel/Xf_app.h"

#include <gtest/gtest.h>

std::string SampleProgramPath()
{
    return std::string(TW_PROGRAM_DIR) + "/SYS/xml/app.N6V73KT.03.exm";
}

std::string SampleSystemOptionsPath()
{
    return std::string(TW_PROGRAM_DIR) + "/SYS/xml/system.options.exm";
}

void LoadDescription(const UiTestSandbox& sandbox, TXf_App& app, const std::string& rootId, const std::string& xml)
{
    sandbox.WriteExm("desc.exm", xml);
    EXPECT_TRUE(app.LoadFromFile(rootId, sandbox.Path("desc.exm"))) << app.Log().GetText() << app.LastError();
}

NamedSections::NamedSections(std::vector<std::string> names)
{
    for (std::string& name : names)
        sections_.emplace_back(std::move(name));
}

ITwSection* NamedSections::SectionAt(int index) const
{
    // The index must lie in 0 to SectionCount() - 1; the const_cast lets the const interface
    // method hand out a mutable section.
    return const_cast<Named*>(&sections_[static_cast<size_t>(index)]);
}
