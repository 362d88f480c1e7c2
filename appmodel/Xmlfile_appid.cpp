/*
 * Keeps the application list of the current chip model in one process-wide instance. Load reads
 * the list file below the program folder and maps the app elements under the model's name.
 * ReadItems then copies their texts into a name-keyed map, and the lookups search that map. The
 * model name comes from a callback that has to be installed before Load.
 */
#include "appmodel/Xmlfile_appid.h"

#include "core/Global.h"
#include "core/Msgbook.h"
#include "core/Utilities.h"
#include "platform/PathResolver.h"

#include <filesystem>

namespace {

constexpr const char* kAppListFile = "Sys\\xml\\AppList.exm";
constexpr const char* kAppListRoot = "AppList/";
constexpr const char* kFileNotFoundKey = "err_file_not_found";
constexpr const char* kFileNotFoundDefault = "file not found";
constexpr const char* kMissingOrder = "[X] System Error ! AppId without order property ! : ";

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(platform::ResolvePath(path), error);
}

} // namespace

TXmlFile_AppId& AppIdList()
{
    static TXmlFile_AppId list;
    return list;
}

bool TXmlFile_AppId::Load()
{
    // With no source installed the model is empty, and the mapping path is just the list root.
    const std::string model = bodyName_ ? bodyName_() : std::string();
    const std::string path = AppPath + kAppListFile;
    TXmlFile document;
    // A missing or unreadable file returns before items_ is cleared, so the previous items stay
    // available.
    if (!FileExists(path) || !document.LoadFromFile(path)) {
        lastError_ = "[X] " + SysMsgBook.Get(kFileNotFoundKey, kFileNotFoundDefault) + " :" + path;
        return false;
    }
    document.MapNodes(kAppListRoot + model, "app", programNodes_, "name");
    // Cleared only after the document has loaded; ReadItems then refills it.
    items_.clear();
    return ReadItems(document);
}

bool TXmlFile_AppId::ReadItems(const TXmlFile& document)
{
    for (const auto& [name, node] : programNodes_) {
        TXmlTextMap props;
        document.MapChildTexts(node, props);
        // operator[] inserts an empty text for an absent property, so a missing order and an empty
        // one are rejected alike.
        const std::string& order = props["order"];
        if (order.empty()) {
            // Returns at the first program without an order, keeping the programs already copied
            // in items_.
            lastError_ = kMissingOrder + GetNodeKey(node);
            return false;
        }
        items_[name] = TAppIdItem{name, props["id"], props["text"], StrToInt(order)};
    }
    return true;
}

// A linear search in key order, so with duplicate orders the program whose name sorts first wins.
const TAppIdItem& TXmlFile_AppId::FindByOrder(std::int32_t order) const
{
    for (const auto& [name, item] : items_) {
        if (item.Order == order)
            return item;
    }
    // emptyItem_ keeps Order -1, which lets a caller tell a miss from a hit.
    return emptyItem_;
}

const TAppIdItem& TXmlFile_AppId::FindByName(std::string_view name) const
{
    const auto found = items_.find(std::string(name));
    return found == items_.end() ? emptyItem_ : found->second;
}
