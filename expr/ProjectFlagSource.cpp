/*
 * Keeps the flag source in one file-level pointer that is never deleted here; a read with none
 * installed fails and leaves the value untouched.
 */
#include "expr/ProjectFlagSource.h"

namespace {

const TProjectFlagSource* installedSource = nullptr;

} // namespace

const TProjectFlagSource* GetProjectFlagSource()
{
    return installedSource;
}

void SetProjectFlagSource(const TProjectFlagSource* source)
{
    installedSource = source;
}

bool ReadProjectFlag(std::string_view name, std::int32_t& value)
{
    return installedSource && installedSource->GetProjectFlag(name, value);
}
