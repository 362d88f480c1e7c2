#pragma once

#include "core/Xmlfile.h"

#include <cstdint>
#include <string>
#include <string_view>

class TLogFile;
class TTreeStream;

// ParseNumber for description texts: a decimal text too large for 32 bits is no number (-1)
// instead of an exception, so one bad number never stops a whole description.
std::int32_t ParseDescNumber(std::string_view text);
std::int64_t ParseDescNumber64(std::string_view text);

// The text of a property read from an item's child elements; empty when absent.
std::string PropertyText(const TXmlTextMap& properties, const std::string& name);

// Checks a store text "address,mask,shift", logs its problems and appends a "store"
// child with "addr", "mask" (the low 32 bits) and "shift" below the node; a wrong item count
// stores nothing, a wrong field is stored as 0.
void ParseStoreSpec(TLogFile& log, TTreeStream& node, std::string_view text);

// The colour 0x00BBGGRR of a text "red,green,blue" (also separated by blanks or line feeds);
// a part that is missing, no number or outside 0 to 255 reads as 255.
std::uint32_t ParseColor(std::string_view text);
