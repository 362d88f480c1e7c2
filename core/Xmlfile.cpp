/*
 * Loads XML from plain files or from .exm containers, parses it with pugixml into a shared
 * TXmlDocument, and answers lookups on it. FindNode walks a slash-separated path of child names.
 * The other readers collect names, nodes or texts of children and grandchildren into lists, maps
 * and record tables. Names follow DOM conventions, so text and CDATA nodes can be matched as
 * "#text" and "#cdata-section". Text reads go through NodeText, which raises tw::Error for an
 * element holding anything but one text or CDATA node.
 */
#include "core/Xmlfile.h"

#include "core/detail/FileBytes.h"
#include "core/detail/XmlDocument.h"
#include "core/Vdisk_encryptor.h"
#include "platform/Error.h"
#include "platform/PathResolver.h"
#include "platform/TextCase.h"

#include <filesystem>

namespace {

constexpr const char* kFileNotFoundText = "exm-file not found !";
constexpr const char* kPlainParseErrorHead = " TXmlFile::LoadFromFile(65)";
constexpr const char* kPlainParseErrorTail = "\n\n Xml.Encryptor should be turned on !";
constexpr const char* kMultipleRootsText = "Only one top level element is allowed.";

using Dom = pugi::xml_node;

bool IsTextNode(Dom node)
{
    return node.type() == pugi::node_pcdata;
}

std::string NodeName(Dom node)
{
    switch (node.type()) {
    case pugi::node_pcdata:
        return "#text";
    case pugi::node_cdata:
        return "#cdata-section";
    default:
        return node.name();
    }
}

bool NameIs(Dom node, std::string_view name)
{
    return NodeName(node) == name;
}

std::string NodeText(Dom node)
{
    // A null node yields pugixml's empty value; text and CDATA nodes give their own text.
    if (!node || IsTextNode(node) || node.type() == pugi::node_cdata)
        return node.value();
    const Dom first = node.first_child();
    if (!first)
        return "";
    const bool single = !first.next_sibling();
    if (single && (IsTextNode(first) || first.type() == pugi::node_cdata))
        return first.value();
    throw tw::Error("Element \"" + std::string(node.name()) + "\" does not contain a single text node");
}

bool TextElement(Dom node)
{
    // Unlike NodeText, a lone CDATA child does not count here; only one plain text child does.
    const Dom first = node.first_child();
    return node.type() == pugi::node_element && first && !first.next_sibling() && IsTextNode(first);
}

std::string ChildText(Dom node, std::string_view name, std::string_view defaultText)
{
    // Only the first child of that name decides. When it is not a text element, the default comes
    // back without looking further.
    for (Dom child : node.children()) {
        if (!NameIs(child, name))
            continue;
        if (IsTextNode(child))
            return child.value();
        return TextElement(child) ? child.first_child().value() : std::string(defaultText);
    }
    return std::string(defaultText);
}

bool HasExmExtension(std::string_view path)
{
    const auto slash = path.find_last_of("\\/");
    const auto name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
    const auto dot = name.rfind('.');
    return dot != std::string_view::npos && platform::FoldCase(name.substr(dot)) == ".exm";
}

// Each step is looked up among the children of the node found so far: the first of that name.
Dom FindPath(Dom node, std::string_view path)
{
    // An empty path finds nothing rather than the document. A trailing slash is harmless: "a/"
    // ends right after step "a".
    if (path.empty())
        return {};
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        node = node.find_child([&](Dom child) { return NameIs(child, step); });
        if (!node)
            return {};
    }
    return node;
}

} // namespace

std::string GetNodeName(TXmlNode node)
{
    return NodeName(TXmlDocument::Dom(node));
}

std::string GetNodeText(TXmlNode node)
{
    return NodeText(TXmlDocument::Dom(node));
}

bool IsTextElement(TXmlNode node)
{
    return TextElement(TXmlDocument::Dom(node));
}

std::string GetChildText(TXmlNode node, std::string_view name, std::string_view defaultText)
{
    return ChildText(TXmlDocument::Dom(node), name, defaultText);
}

std::string GetNodeKey(TXmlNode node)
{
    std::string key;
    // Walks up to, but not including, the document node. Each level gives its "name" child text or
    // else its node name, joined outermost first. For voice in
    // <root><voice><name>A</name></voice></root> the key is "root.A".
    for (Dom dom = TXmlDocument::Dom(node); dom && dom.parent(); dom = dom.parent()) {
        const std::string part = ChildText(dom, "name", NodeName(dom));
        key = key.empty() ? part : part + "." + key;
    }
    return key;
}

TXmlFile::TXmlFile() : document_(std::make_shared<TXmlDocument>()) {}

bool TXmlFile::LoadFromFile(std::string_view path)
{
    const auto resolved = platform::ResolvePath(path);
    std::error_code error;
    // Existence is checked on the resolved path, while DecryptFile resolves the original path
    // itself.
    if (!std::filesystem::exists(resolved, error)) {
        LastError = kFileNotFoundText;
        return false;
    }
    if (HasExmExtension(path)) {
        std::string plain;
        TEncryptor_VDisk().DecryptFile(path, plain);
        Parse(std::move(plain));
        return true;
    }
    try {
        // An unreadable file is parsed as the empty text. Parse errors are rethrown with the added
        // head and tail text.
        Parse(ReadFileBytes(resolved).value_or(""));
    } catch (const tw::Error& parseError) {
        throw tw::Error(kPlainParseErrorHead + std::string(parseError.what()) + kPlainParseErrorTail);
    }
    return true;
}

// The document is replaced only when the new one parses.
void TXmlFile::Parse(std::string buffer)
{
    auto document = std::make_shared<TXmlDocument>();
    document->buffer = std::move(buffer);
    auto& dom = document->dom;
    // Parsing in place keeps the DOM pointing into buffer, so the buffer is stored in the same
    // document object first and lives as long as the DOM.
    const auto result = dom.load_buffer_inplace(document->buffer.data(), document->buffer.size(), pugi::parse_default);
    if (!result)
        throw tw::Error(std::string(result.description()) + " at offset " + std::to_string(result.offset));
    // Counts every top-level node that pugixml keeps, not only elements.
    if (std::distance(dom.children().begin(), dom.children().end()) > 1)
        throw tw::Error(kMultipleRootsText);
    document_ = std::move(document);
}

TXmlNode TXmlFile::FindNode(std::string_view path) const
{
    return TXmlDocument::Node(document_, FindPath(document_->dom, path));
}

int TXmlFile::ListChildren(std::string_view path, std::string_view tag, std::vector<std::string>& list, std::string_view subtag) const
{
    list.clear();
    // An unknown path gives a null node with no children, so the list is empty and 0 is returned.
    // Without tag, the names of the node's children are listed. With tag, the names of the
    // matching children's children are listed instead, or with subtag the texts of the
    // grandchildren of that name.
    for (Dom child : TXmlDocument::Dom(FindNode(path)).children()) {
        if (tag.empty()) {
            list.push_back(NodeName(child));
            continue;
        }
        if (!NameIs(child, tag))
            continue;
        for (Dom grandchild : child.children()) {
            if (subtag.empty())
                list.push_back(NodeName(grandchild));
            else if (NameIs(grandchild, subtag))
                list.push_back(NodeText(grandchild));
        }
    }
    return static_cast<int>(list.size());
}

int TXmlFile::MapNodes(std::string_view path, std::string_view tag, TXmlNodeMap& map, std::string_view subtag) const
{
    return MapChildNodes(FindNode(path), tag, map, subtag);
}

int TXmlFile::MapChildNodes(TXmlNode node, std::string_view tag, TXmlNodeMap& map, std::string_view subtag) const
{
    // A later entry with the same key replaces the earlier one, so the returned size can be less
    // than the entries seen. With subtag the key is that grandchild's text, but the value is the
    // tag child itself.
    map.clear();
    for (Dom child : TXmlDocument::Dom(node).children()) {
        if (tag.empty()) {
            map[NodeName(child)] = TXmlDocument::Beside(node, child);
            continue;
        }
        if (!NameIs(child, tag))
            continue;
        for (Dom grandchild : child.children()) {
            if (subtag.empty())
                map[NodeName(grandchild)] = TXmlDocument::Beside(node, grandchild);
            else if (NameIs(grandchild, subtag))
                map[NodeText(grandchild)] = TXmlDocument::Beside(node, child);
        }
    }
    return static_cast<int>(map.size());
}

void TXmlFile::MapChildTexts(TXmlNode node, TXmlTextMap& map) const
{
    TXmlNodeMap nodes;
    MapChildNodes(node, "", nodes, "");
    map.clear();
    // Each child's text is read by NodeText, so a child element with nested content raises
    // tw::Error.
    for (const auto& [name, child] : nodes)
        map[name] = NodeText(TXmlDocument::Dom(child));
}

int TXmlFile::ReadRecordTable(TXmlNode node, std::string_view tag, TXmlRecordTable& table) const
{
    table.clear();
    TXmlNodeMap items;
    // Items are keyed by the text of their "name" child. Items without one are left out, and among
    // items sharing a name only the last is kept.
    MapChildNodes(node, tag, items, "name");
    for (const auto& [key, item] : items) {
        TXmlNodeMap properties;
        MapChildNodes(item, "", properties, "");
        TXmlTextMap record;
        for (const auto& [name, property] : properties) {
            // Only text nodes and single-text elements are read, so nested properties are skipped
            // instead of raising. The name child itself is also copied into the record.
            if (IsTextNode(TXmlDocument::Dom(property)) || TextElement(TXmlDocument::Dom(property)))
                record[name] = NodeText(TXmlDocument::Dom(property));
        }
        table[key] = std::move(record);
    }
    return static_cast<int>(table.size());
}
