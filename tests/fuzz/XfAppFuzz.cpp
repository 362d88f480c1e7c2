// An application description loaded whole: any text is loaded as a description, and one that
// loads is given defaults, checked, packed into a header and reported, as a build does.
#include "tests/fuzz/FuzzInput.h"

#include "appmodel/Xf_app.h"
#include "core/Logfile.h"
#include "core/Treestream.h"
#include "platform/Error.h"
#include "project/Coder.h"
#include "tests/support/FakeSectionTable.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace {

void Build(TXf_App& description)
{
    TTreeStream values;
    TCoder coder;
    FakeSectionTable sections;
    sections.AddSection("a.wav", 0x3000);
    TLogFile report;
    description.InitOptionValues(values);
    description.CheckOptionValues(values);
    description.SaveToROM(values, coder, &sections);
    description.ConfirmTable_ToText(values, report);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = twfuzz::WriteScratchFile("app.xml", twfuzz::Bytes(data, size));
    // The root is the description's id, as the chip model's name is for a chip program.
    pugi::xml_document names;
    names.load_buffer(data, size);
    const std::string rootId = names.document_element().name();
    TXf_App description(true);
    try {
        if (description.LoadFromFile(rootId, path))
            Build(description);
    } catch (const tw::Error&) {
        // The internal faults of descriptions are exceptions with their texts.
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return 0;
}
