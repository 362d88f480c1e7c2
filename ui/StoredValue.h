#pragma once

#include <cstdint>
#include <string>

class TTreeStream;

// The integer an option value tree holds under a name: a number, or a decimal text as the list
// pages leave it; the default when absent or no number.
std::int32_t StoredInt(const TTreeStream& node, const std::string& name, std::int32_t defaultValue);
