#pragma once

#include "appmodel/Xf_gridoption.h"
#include "core/Simplescanner.h"
#include "core/TextLines.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text helpers shared by the grid parsers.
namespace gridtext {

// The pieces between the delimiters; empty pieces are dropped.
inline std::vector<std::string> Split(std::string_view text, std::string_view delimiters)
{
    std::vector<std::string> pieces;
    TokenizeToList(text, pieces, delimiters, "");
    return pieces;
}

inline std::string Trimmed(std::string_view text)
{
    return std::string(TrimText(text));
}

// The property's text; empty when the table lacks it.
inline const std::string& Property(const TPropertyTable& table, const std::string& name)
{
    static const std::string empty;
    const auto found = table.find(name);
    return found == table.end() ? empty : found->second;
}

// The caption of the column at index: "." stands for none, and a column past the list keeps its name.
inline std::string CaptionAt(const std::vector<std::string>& captions, std::size_t index, const std::string& name)
{
    if (index >= captions.size())
        return name;
    return captions[index] == "." ? std::string() : captions[index];
}

} // namespace gridtext
