#include "project/Projectfile.h"

#include "audio/TwSectionTable.h"
#include "core/Msgbook.h"
#include "core/Treestream.h"
#include "platform/PathResolver.h"
#include "platform/Version.h"
#include "project/Projecttw.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

namespace {

namespace Msg {
constexpr const char* kFileNotFoundKey = "err_file_not_found";
constexpr const char* kFileNotFound = "file not found";
constexpr const char* kInvalidFormatKey = "invalid_prj_fmt";
constexpr const char* kInvalidFormat = " invalid project format !";
constexpr const char* kCannotOpen = "cannot open ";
constexpr const char* kCannotSave = "cannot save ";
constexpr const char* kNoChip = "project without chip model !";
} // namespace Msg

constexpr const char* kVersionPath = "Tools/Version";
constexpr const char* kBodyValue = "Body";

// The path and, when the system gave one, its reason on the next line.
std::string CannotSaveText(const std::string& path, int error)
{
    std::string text = Msg::kCannotSave + path;
    if (error != 0)
        text += "\n" + std::generic_category().message(error);
    return text;
}

std::string ProgramVersionText()
{
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", platform::VersionMajor, platform::VersionMinor, platform::VersionPatch,
                  platform::VersionBuild);
    return text;
}

// Loading is set only while the chip is set, so the project keeps what the caller prepared.
class LoadingScope {
public:
    explicit LoadingScope(TProjectTW& project) : project_(project) { project_.Loading = true; }
    ~LoadingScope() { project_.Loading = false; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    TProjectTW& project_;
};

} // namespace

std::string TProjectFile::GetBodyNodePath() const
{
    return std::string(FormatNode) + "/" + project_.GetBodyName();
}

bool TProjectFile::LoadFromFile(const std::string& path)
{
    Clear();
    std::error_code error;
    if (!std::filesystem::exists(platform::ResolvePath(path), error)) {
        LastError = SysMsgBook.Get(Msg::kFileNotFoundKey, Msg::kFileNotFound) + " : " + path;
        return false;
    }
    try {
        FileName = path;
        TTreeStream tree;
        tree.LoadFromFile(path);
        project_.SetFileName(path);
        const bool ok = LoadFromTree(tree);
        project_.RunProjectLoadedPatches();
        return ok;
    } catch (const std::exception& failure) {
        LastError = Msg::kCannotOpen + path + "\n" + failure.what();
        return false;
    }
}

bool TProjectFile::SaveToFile(const std::string& path)
{
    const std::string oldFileName = FileName;
    const bool wasModified = project_.Modified();
    FileName = path;
    TTreeStream tree;
    const bool built = SaveToTree(tree);
    errno = 0;
    if (built && tree.SaveToFile(path)) {
        project_.SetFileName(path);
        return true;
    }
    if (built)
        LastError = CannotSaveText(path, errno);
    FileName = oldFileName;
    if (wasModified)
        project_.SetModified(true);
    return false;
}

// A project without chip would be written under an empty body name that no load finds, so
// its sounds and sentences would be lost.
bool TProjectFile::SaveToTree(TTreeStream& tree)
{
    if (project_.GetBodyName().empty()) {
        LastError = Msg::kNoChip;
        return false;
    }
    try {
        tree.SetName(std::string(RootName));
        TTreeStream& format = tree.FindOrCreate(FormatNode);
        format.SetString(kVersionPath, ProgramVersionText());
        format.SetString(kBodyValue, project_.GetBodyName());
        TTreeStream& body = tree.FindOrCreate(GetBodyNodePath());
        project_.SaveToTree(body);
        sections_.SaveToTree(body, FileName);
        project_.TriggerTable().SaveToTree(body);
        return true;
    } catch (const std::exception& failure) {
        LastError = failure.what();
        return false;
    }
}

bool TProjectFile::LoadFromTree(TTreeStream& tree)
{
    try {
        TTreeStream* body = FindBody(tree);
        if (body == nullptr) {
            LastError = SysMsgBook.Get(Msg::kInvalidFormatKey, Msg::kInvalidFormat);
            return false;
        }
        return LoadParts(*body);
    } catch (const std::exception& failure) {
        LastError = failure.what();
        return false;
    }
}

TTreeStream* TProjectFile::FindBody(TTreeStream& tree)
{
    TTreeStream* format = tree.FindChild(FormatNode);
    if (format == nullptr)
        return tree.FindChild(LegacyBodyNode);
    const std::string model = format->GetString(kBodyValue);
    if (model.empty())
        return nullptr;
    {
        LoadingScope loading(project_);
        project_.SetBody(model);
    }
    return format->FindChild(project_.GetBodyName());
}

// The first failing part names the reason: the parts after it may fail only because of it.
template <typename Load, typename ErrorText>
void TProjectFile::LoadPart(bool& ok, Load load, ErrorText errorText)
{
    std::string reason;
    try {
        if (load())
            return;
        reason = errorText();
    } catch (const std::exception& failure) {
        reason = failure.what();
    }
    if (ok)
        LastError = reason;
    ok = false;
}

// Each part loads whatever the parts before it left, so sounds and sentences are never lost
// to a program that cannot be loaded.
bool TProjectFile::LoadParts(TTreeStream& body)
{
    bool ok = true;
    LoadPart(ok, [&] { return project_.LoadFromTree(body); }, [&] { return project_.LastError(); });
    LoadPart(ok, [&] { return project_.LoadAppProgram(nullptr, {}); }, [&] { return project_.LastError(); });
    LoadPart(ok, [&] { return sections_.LoadFromTree(body, project_.FileName()); }, [&] { return sections_.LastMessage; });
    // The profile keeps its problems in its own log; they fail no load.
    LoadPart(
        ok,
        [&] {
            project_.CstStepProfile().ReloadProfile(project_.GetBodyAlias(), project_.GetAppId());
            return true;
        },
        [] { return std::string(); });
    LoadPart(ok, [&] { return project_.TriggerTable().LoadFromTree(body); }, [&] { return project_.TriggerTable().LastMessage(); });
    return ok;
}
