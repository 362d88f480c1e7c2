// The XML file reader on a deciphered document: any text is put in a container, loaded as an
// ".exm" file and walked with every query the readers of descriptions use. The same text as a
// plain file must load or fail alike.
#include "tests/fuzz/FuzzInput.h"

#include "core/Xmlfile.h"
#include "platform/Error.h"
#include "tools/datapack/VdiskWriter.h"

#include <pugixml.hpp>

namespace {

constexpr int MaxDepth = 64;

void Walk(const TXmlFile& file, TXmlNode node, int depth)
{
    GetNodeName(node);
    GetNodeKey(node);
    GetChildText(node, "name", "");
    if (IsTextElement(node))
        GetNodeText(node);
    TXmlTextMap texts;
    TXmlRecordTable table;
    try {
        file.MapChildTexts(node, texts);
        file.ReadRecordTable(node, "item", table);
    } catch (const tw::Error&) {
    }
    TXmlNodeMap children;
    file.MapChildNodes(node, "", children, "");
    if (depth == MaxDepth)
        return;
    for (const auto& [name, child] : children)
        Walk(file, child, depth + 1);
}

bool Loads(TXmlFile& file, const std::string& name, std::string_view bytes)
{
    try {
        return file.LoadFromFile(twfuzz::WriteScratchFile(name, bytes));
    } catch (const tw::Error&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = twfuzz::Bytes(data, size);
    TXmlFile plainFile;
    const bool plainLoaded = Loads(plainFile, "document.xml", text);
    TXmlFile file;
    if (Loads(file, "document.exm", VdiskWriter().Write(text)) != plainLoaded)
        twfuzz::Finding("a document loads from a container but not as plain text, or the other way");
    if (!plainLoaded)
        return 0;
    // The root is found by its name, as the readers of descriptions find theirs.
    pugi::xml_document names;
    names.load_buffer(data, size);
    const std::string rootName = names.document_element().name();
    if (rootName.empty())
        return 0;
    std::vector<std::string> list;
    try {
        file.ListChildren(rootName, "item", list, "name");
    } catch (const tw::Error&) {
    }
    Walk(file, file.FindNode(rootName), 0);
    return 0;
}
