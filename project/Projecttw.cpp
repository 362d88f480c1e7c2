#include "project/Projecttw.h"

#include "platform/PathResolver.h"
#include "platform/TextCase.h"

#include <filesystem>
#include <system_error>

namespace {

bool FolderExists(std::string_view path)
{
    std::error_code error;
    return std::filesystem::is_directory(platform::ResolvePath(path), error);
}

} // namespace

TProjectTW::TProjectTW()
    : bSupMP3_(FolderExists("sys\\mp3"))
{
}

void TProjectTW::SetChipModelLookup(ChipModelLookup lookup)
{
    chipModelLookup_ = std::move(lookup);
}

std::string TProjectTW::GetBodyName() const
{
    if (chipId_ == 0 || !chipModelLookup_)
        return {};
    return chipModelLookup_(chipId_);
}

bool TProjectTW::GetProjectFlag(std::string_view name, std::int32_t& value) const
{
    if (!platform::SameTextIgnoreCase(name, "bSupMP3"))
        return false;
    value = bSupMP3_ ? 1 : 0;
    return true;
}
