#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>

// A counted reference to a node of a document loaded by TXmlFile (in practice an element):
// the document lives as long as any of its nodes, even when the TXmlFile loads another one.
// A default-constructed node is null.
class TXmlNode {
public:
    struct Document {
        std::string buffer; // parsed in place: the nodes point into it
        pugi::xml_document dom;
    };

    TXmlNode() = default;
    TXmlNode(std::shared_ptr<const Document> document, pugi::xml_node node)
        : document_(std::move(document)), node_(node) {}

    explicit operator bool() const { return static_cast<bool>(node_); }
    bool operator==(const TXmlNode& other) const { return node_ == other.node_; }
    // The node of the parser, for reading its name, value and neighbours.
    const pugi::xml_node* operator->() const { return &node_; }
    pugi::xml_node Dom() const { return node_; }
    // Another node of the same document.
    TXmlNode Wrap(pugi::xml_node node) const { return {document_, node}; }

private:
    std::shared_ptr<const Document> document_;
    pugi::xml_node node_;
};
