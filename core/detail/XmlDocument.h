#pragma once

#include "core/Xmlnode.h"

#include <pugixml.hpp>

#include <memory>
#include <string>

// A parsed document, and the bridge between TXmlNode and the parser's nodes.
class TXmlDocument {
public:
    std::string buffer; // parsed in place: the nodes point into it
    pugi::xml_document dom;

    // A node of the document; the document lives as long as the node.
    static TXmlNode Node(std::shared_ptr<const TXmlDocument> document, pugi::xml_node node)
    {
        return TXmlNode(std::move(document), node.internal_object());
    }

    // Another node of the document that holds node.
    static TXmlNode Beside(const TXmlNode& node, pugi::xml_node other) { return Node(node.document_, other); }

    // The parser's node of a TXmlNode; the null node for a null one.
    static pugi::xml_node Dom(const TXmlNode& node)
    {
        return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node.handle_));
    }
};
