#pragma once

#include "appmodel/Xf_app.h"
#include "core/Global.h"
#include "project/Romidmap.h"
#include "tests/project/SentenceFixture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace twtest {

// A program folder holding the sample descriptions, application list, ROM id map and modules,
// with the map loaded; the program's description and map are emptied afterwards.
class SampleProgramFolder {
public:
    SampleProgramFolder()
    {
        const std::filesystem::path samples = std::filesystem::path(TW_PROGRAM_DIR) / "SYS";
        std::filesystem::create_directories(Root() / "SYS");
        for (const char* folder : {"xml", "APP"})
            std::filesystem::copy(samples / folder, Folder(folder), std::filesystem::copy_options::recursive);
        oldAppPath_ = std::exchange(AppPath, sandbox_.ProgramFolder().string() + "/");
        RomIdMap().LoadFromFile();
    }
    ~SampleProgramFolder()
    {
        ChipAppXf.Clear();
        RomIdMap().Map.clear();
        AppPath = oldAppPath_;
    }
    SampleProgramFolder(const SampleProgramFolder&) = delete;
    SampleProgramFolder& operator=(const SampleProgramFolder&) = delete;

    std::filesystem::path Root() const { return sandbox_.ProgramFolder(); }
    std::filesystem::path Folder(const std::string& name) const { return Root() / "SYS" / name; }
    std::string ModulePath(const std::string& file) const { return (Folder("APP") / file).string(); }
    void WriteModule(const std::string& file, const std::string& bytes) const { WriteFileBytes(Folder("APP") / file, bytes); }

private:
    SandboxEnv sandbox_;
    std::string oldAppPath_;
};

// The sample program folder and a project on a chip made in it, with a fake sound table.
class ModuleSandbox : public SampleProgramFolder {
public:
    explicit ModuleSandbox(const std::string& model = "N6V73KT") { project_.emplace(model); }
    ~ModuleSandbox() { project_.reset(); }

    // The project's program chosen, its option defaults written and its description loaded.
    void Choose(const std::string& program)
    {
        Project().SetSolution(program);
        Project().InitAppOptions();
    }

    TProjectTW& Project() { return project_->project; }
    SentenceProject& Fixture() { return *project_; }

private:
    std::optional<SentenceProject> project_;
};

} // namespace twtest
