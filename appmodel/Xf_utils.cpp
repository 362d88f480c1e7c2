/*
 * Parsing helpers for description texts. Numbers that fail become -1 instead of aborting, and
 * property lookups default to empty. A store spec becomes a store child, with each repair logged.
 * A colour text is packed into one 32-bit value.
 */
#include "appmodel/Xf_utils.h"

#include "core/Logfile.h"
#include "core/Simplescanner.h"
#include "core/Treestream.h"
#include "core/Utilities.h"

#include <vector>

std::int32_t ParseDescNumber(std::string_view text)
{
    return TryParseNumber(text).value_or(-1);
}

std::int64_t ParseDescNumber64(std::string_view text)
{
    return TryParseNumber64(text).value_or(-1);
}

std::string PropertyText(const TXmlTextMap& properties, const std::string& name)
{
    const auto found = properties.find(name);
    return found == properties.end() ? std::string() : found->second;
}

void ParseStoreSpec(TLogFile& log, TTreeStream& node, std::string_view text)
{
    const std::string path = node.GetPath();
    std::vector<std::string> items;
    // Any count other than three, e.g. "16,255", is logged and leaves the node without a store
    // child.
    if (TokenizeToList(text, items, ",", "") != 3) {
        log.Add("invalid store of " + path + " : " + std::string(text));
        return;
    }
    std::int32_t address = ParseDescNumber(items[0]);
    std::int64_t mask = ParseDescNumber64(items[1]);
    std::int32_t shift = ParseDescNumber(items[2]);
    // Each bad field is logged and replaced by 0 on its own, so a spec with wrong fields still
    // yields a store child.
    if (address < 0) {
        log.Add("invalid Store.Address of " + path + " : " + items[0]);
        address = 0;
    }
    if (mask < 0) {
        log.Add("invalid Store.Mask of " + path + " : " + items[1]);
        mask = 0;
    }
    // The shift has to fit a 32-bit word, so only 0 to 31 pass.
    if (shift < 0 || shift > 31) {
        log.Add("invalid Store.Shift of " + path + " : " + items[2]);
        shift = 0;
    }
    TTreeStream& store = node.AddChild("store");
    store.SetInt("addr", address);
    // Only the low 32 bits of the mask are kept, reinterpreted as signed; e.g. a mask of
    // 4294967295 is stored as -1.
    store.SetInt("mask", static_cast<std::int32_t>(static_cast<std::uint32_t>(mask)));
    store.SetInt("shift", shift);
}

std::uint32_t ParseColor(std::string_view text)
{
    std::vector<std::string> items;
    TokenizeToList(text, items, ",\n ", "");
    std::uint32_t color = 0;
    // The parts fill red, green and blue from the lowest byte up; e.g. "10,20" gives 10 | 20<<8 |
    // 255<<16 = 0x00FF140A, the missing blue reading as 255.
    for (std::size_t i = 0; i < 3; ++i) {
        std::int32_t part = i < items.size() ? ParseDescNumber(items[i]) : -1;
        if (part < 0 || part > 255)
            part = 255;
        color |= static_cast<std::uint32_t>(part) << (8 * i);
    }
    return color;
}
