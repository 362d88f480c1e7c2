#pragma once

#include "core/Xmlfile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// One application program of a chip model.
struct TAppIdItem {
    std::string Name;
    std::string Id;   // names the program's files
    std::string Text; // default caption
    std::int32_t Order = -1; // position in the program dialog; -1 when not set
};

// The application programs of the current project's chip model, read from
// "Sys\xml\AppList.exm" below the program folder: AppList/<model>/app with the texts
// name, id, text and order. Lookups that find nothing return an empty item (order -1).
class TXmlFile_AppId {
public:
    // The model name of the current project's chip.
    using BodyNameSource = std::function<std::string()>;

    TXmlFile_AppId() = default;
    TXmlFile_AppId(const TXmlFile_AppId&) = delete;
    TXmlFile_AppId& operator=(const TXmlFile_AppId&) = delete;

    // The project installs itself as the source of the chip model's name.
    void SetBodyNameSource(BodyNameSource source) { bodyName_ = std::move(source); }

    // Reads the list again. False with LastError() when the file is missing (the items stay)
    // or a program has no order (the programs before it, in name order, stay). An order that
    // is no decimal number and a damaged container raise tw::Error.
    bool Load();
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    // The first item in name order with that order or that exact name. The references stay
    // valid until the next Load.
    const TAppIdItem& FindByOrder(std::int32_t order) const;
    const TAppIdItem& FindByName(std::string_view name) const;
    const std::string& LastError() const { return lastError_; }

private:
    bool ReadItems(const TXmlFile& document);

    TAppIdItem emptyItem_;
    std::map<std::string, TAppIdItem> items_;
    std::string lastError_;
    TXmlNodeMap programNodes_;
    BodyNameSource bodyName_;
};

// The application list of the program.
TXmlFile_AppId& AppIdList();
