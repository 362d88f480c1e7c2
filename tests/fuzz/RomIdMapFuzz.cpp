// The ROM id map reader on any text: it is clean exactly when it reports no line, every entry
// comes from a line of the text, and every id resolves, to nothing or to an id that stands for itself.
#include "tests/fuzz/FuzzInput.h"

#include "project/Romidmap.h"

namespace {

const std::string kHeader = "[ RomIdMap ]\nInvalid Line(s) : \n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = twfuzz::Bytes(data, size);
    TRomIdMap map;
    const bool clean = map.LoadFromText(text);
    if (clean != (map.LastError == kHeader))
        twfuzz::Finding("the result disagrees with the report");
    for (const auto& [id, target] : map.Map) {
        if (id.empty() || target.empty() || text.find(id) == std::string_view::npos)
            twfuzz::Finding("an entry that no line holds");
        const std::string resolved = map.ResolveModule(id);
        if (!resolved.empty() && map.Map.at(resolved) != TRomIdMap::Self)
            twfuzz::Finding("an id resolves to an alias");
    }
    return 0;
}
