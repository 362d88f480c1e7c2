#pragma once

#include "core/Xmlnode.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Maps filled by TXmlFile, keyed in code-unit order (case-sensitive).
using TXmlNodeMap = std::map<std::string, TXmlNode>;
using TXmlTextMap = std::map<std::string, std::string>;
using TXmlRecordTable = std::map<std::string, TXmlTextMap>;

// Read-only access to one XML document by "/"-separated element paths. A file whose extension
// is ".exm" is a data container and is deciphered into memory before it is parsed. Text made
// of white space only, comments and processing instructions are dropped while parsing, so the
// children of a description's element are its elements.
class TXmlFile {
public:
    TXmlFile();

    // False with LastError "exm-file not found !" when no file exists; a document that does
    // not parse raises tw::Error.
    bool LoadFromFile(std::string_view path);

    TXmlNode FindNode(std::string_view path) const;
    int ListChildren(std::string_view path, std::string_view tag, std::vector<std::string>& list, std::string_view subtag) const;
    int MapNodes(std::string_view path, std::string_view tag, TXmlNodeMap& map, std::string_view subtag) const;
    int MapChildNodes(TXmlNode node, std::string_view tag, TXmlNodeMap& map, std::string_view subtag) const;
    void MapChildTexts(TXmlNode node, TXmlTextMap& map) const;
    int ReadRecordTable(TXmlNode node, std::string_view tag, TXmlRecordTable& table) const;

    // The reason of the last failed load; a later successful load does not clear it.
    std::string LastError;

private:
    void Parse(std::string buffer);

    std::shared_ptr<const TXmlDocument> document_;
};

// The node's name as the document model names it: the element name, "#text" or "#cdata-section".
std::string GetNodeName(TXmlNode node);

// The text of a node: a text node's value, "" for an element without children, the value of an
// element's only text or CDATA child. Any other element raises tw::Error.
std::string GetNodeText(TXmlNode node);

// An element with exactly one child that is a text node (a CDATA section does not count).
bool IsTextElement(TXmlNode node);

// The text of the first child named name when it is a text node or a text element, else the default.
std::string GetChildText(TXmlNode node, std::string_view name, std::string_view defaultText);

// The "name" texts (or element names) from the root element down to the node, joined with ".".
std::string GetNodeKey(TXmlNode node);
