/*
 * MapItems remembers the document and fills the name-keyed node map, and Properties later reads
 * item texts through that pointer, so the document must outlive every Properties call.
 */
#include "appmodel/Xf_itemlist.h"

void TXf_ItemList::MapItems(const TXmlFile& document, std::string_view rootId, std::string_view path, std::string_view tag)
{
    document_ = &document;
    ClearNodes();
    document.MapNodes(std::string(rootId) + "/" + std::string(path), tag, itemNodes_, "name");
}

void TXf_ItemList::ClearNodes()
{
    log_.Clear();
    itemNodes_.clear();
}

TXmlTextMap TXf_ItemList::Properties(const TXmlNode& item) const
{
    TXmlTextMap properties;
    document_->MapChildTexts(item, properties);
    return properties;
}
