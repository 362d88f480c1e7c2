#pragma once

#include "core/Xmlfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace twtest {

inline std::string CateFixture(const std::string& name)
{
    return std::string(TW_TEST_DATA) + "/appmodel/cate/" + name;
}

// A document parsed from XML text written to a temporary file.
class XmlText {
public:
    explicit XmlText(const std::string& text)
    {
        WriteFileBytes(dir_ / "desc.xml", text);
        EXPECT_TRUE(xml.LoadFromFile((dir_ / "desc.xml").string())) << xml.LastError;
    }

    TXmlFile xml;

private:
    TempDir dir_;
};

} // namespace twtest
