#pragma once

#include <memory>

class TXmlDocument;

// A counted reference to a node of a document loaded by TXmlFile (in practice an element):
// the document lives as long as any of its nodes, even when the TXmlFile loads another one.
// A default-constructed node is null. Its name, text and children are read through TXmlFile
// and the functions beside it; the parser's node stays inside core.
class TXmlNode {
public:
    TXmlNode() = default;

    explicit operator bool() const { return handle_ != nullptr; }
    bool operator==(const TXmlNode& other) const { return handle_ == other.handle_; }

private:
    friend class TXmlDocument;

    TXmlNode(std::shared_ptr<const TXmlDocument> document, void* handle)
        : document_(std::move(document)), handle_(handle) {}

    std::shared_ptr<const TXmlDocument> document_;
    void* handle_ = nullptr; // the parser's node, known only to TXmlDocument
};
