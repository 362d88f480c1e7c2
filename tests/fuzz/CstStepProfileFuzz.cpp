// The custom-step profile reader on any file: it answers true exactly when it logged nothing,
// and every definition it stored obeys the profile's rules.
#include "tests/fuzz/FuzzInput.h"

#include "project/Cststepprofile.h"

namespace {

// Checks one stored definition against the profile's rules: the map key, Key and the normalised
// KeyText must agree, reserved step names are refused and the counters must be unset.
bool Valid(const std::string& key, const TCstStepItem& item)
{
    constexpr std::int32_t NA = TCstStepItem::NA;
    if (key.empty() || key != item.Key || key != TCstStepProfile::NormalizeKey(item.KeyText))
        return false;
    if (key == "play" || key == "mute" || key == "loop.begin" || key == "loop.end")
        return false;
    if ((item.StepId & 0xFF) != 0xA5 || item.LibIndex != -1 || item.UsedCount != 0)
        return false;
    // A step without arguments keeps all three limits NA.
    if (item.ArgCount == 0)
        return item.Min == NA && item.Max == NA && item.Fixed == NA;
    if (item.ArgCount != 1)
        return false;
    // A fixed value excludes a range and must fit in 0..0xFFFF.
    if (item.HasFixedValue())
        return item.Min == NA && item.Max == NA && item.Fixed >= 0 && item.Fixed <= 0xFFFF;
    // Negative bounds act as markers and are valid only as a single value: Min = Max = -1 passes,
    // while Min = -1, Max = 5 fails.
    const bool markers = item.Min < 0 || item.Max < 0;
    return item.Min != NA && item.Max != NA && item.Min <= item.Max && item.Max <= 0xFFFF && (!markers || item.Min == item.Max);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = twfuzz::WriteScratchFile("CstStep_N6V73KT.03.ini", twfuzz::Bytes(data, size));
    TCstStepProfile profile;
    const bool clean = profile.LoadFromFile(path);
    // A load must return true exactly when it logged nothing.
    if (clean != (profile.ErrorLog().Count() == 0))
        twfuzz::Finding("the result disagrees with the error log");
    for (const auto& [key, item] : profile.Items()) {
        if (!Valid(key, item))
            twfuzz::Finding("a stored definition breaks the profile's rules");
    }
    std::vector<std::string> names;
    // GetStepNames must yield one name per stored definition.
    if (profile.GetStepNames(names) != static_cast<int>(profile.Items().size()))
        twfuzz::Finding("the step names do not match the definitions");
    return 0;
}
