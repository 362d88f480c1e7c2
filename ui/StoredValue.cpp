/*
 * Reads an integer option whether the tree holds it as text or as a number.
 */
#include "ui/StoredValue.h"

#include "core/Treestream.h"
#include "core/Utilities.h"

std::int32_t StoredInt(const TTreeStream& node, const std::string& name, std::int32_t defaultValue)
{
    const TTreeStream* value = node.Find(name);
    if (value == nullptr)
        return defaultValue;
    // A text that does not parse gives the default rather than falling through to the number.
    if (value->HasText())
        return TryStrToInt(value->TextValue()).value_or(defaultValue);
    return node.GetInt(name, defaultValue);
}
