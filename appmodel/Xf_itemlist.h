#pragma once

#include "core/Logfile.h"
#include "core/Xmlfile.h"

#include <string_view>

// The shared part of the small lists of a description: items below one element, keyed by the
// text of their "name" child in code-unit order (the later of two equal names wins).
class TXf_ItemList {
public:
    // Never written by the lists; the description appends it to its own.
    const TLogFile& Log() const { return log_; }
    const TXmlNodeMap& ItemNodes() const { return itemNodes_; }

protected:
    // Keeps the document, empties the log and maps the tag items below root id + "/" + path.
    void MapItems(const TXmlFile& document, std::string_view rootId, std::string_view path, std::string_view tag);
    void ClearNodes();
    // The texts of the item's children by element name; raises tw::Error for a child that is no text.
    TXmlTextMap Properties(const TXmlNode& item) const;

private:
    const TXmlFile* document_ = nullptr;
    TLogFile log_;
    TXmlNodeMap itemNodes_;
};
