#pragma once

#include "appmodel/Xf_app.h"
#include "audio/SectionTableMutex.h"
#include "audio/TwSectionTable.h"
#include "project/Coder.h"
#include "project/ITwSoundTable.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "appmodel/Xmlfile_appid.h"
#include "project/Romidmap.h"
#include "tests/project/CoderSoundTable.h"
#include "tests/project/ModuleSandbox.h"
#include "tests/project/SentenceFixture.h"
#include "tests/support/TempDir.h"
#include "tools/datapack/VdiskWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace twtest {

// Sixteen bytes a line, as "0000: 00 01 ...".
inline std::string HexDump(const std::string& bytes)
{
    std::string text;
    for (std::size_t row = 0; row < bytes.size(); row += 16) {
        char cell[24];
        std::snprintf(cell, sizeof cell, "%04zX:", row);
        text += cell;
        for (std::size_t i = row; i < std::min(row + 16, bytes.size()); ++i) {
            std::snprintf(cell, sizeof cell, " %02X", static_cast<unsigned char>(bytes[i]));
            text += cell;
        }
        text += "\n";
    }
    return text;
}

// Little-endian value of width bytes at the offset.
inline std::uint32_t LE(const std::string& bytes, std::size_t offset, int width = 4)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i)));
    return value;
}

// A program description of two options packed into header bytes 0x12 and 0x20.
inline std::string DescriptionText(const std::string& model)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + model +
           ">\n"
           "  <category><name>power</name><text>Power</text>\n"
           "    <option><name>AutoSleep</name><text>Sleep</text><type>int</type><default>30</default>"
           "<range>0,255</range><store>0x12,0xFF,0</store><order>1</order></option>\n"
           "    <option><name>Volume</name><text>Volume</text><type>int</type><default>12</default>"
           "<range>0,15</range><store>0x20,0x0F,4</store><order>2</order></option>\n"
           "  </category>\n</" +
           model + ">\n";
}

// The chip programs of the image tests: "Talker" (id 01) on three N6 models, whose modules the
// ROM id map names "<model>.01.s0", and the N2 program "pulse" (id 01).
inline void WriteCoderPrograms(const SampleProgramFolder& folder)
{
    std::string list = "<AppList>";
    for (const char* model : {"N6C31KT", "N6C8LJV", "N6W40WN"})
        list += std::string("<") + model + "><app><name>Talker</name><id>01</id><order>0</order></app></" + model + ">";
    list += "<N2KW8Re><app><name>pulse</name><id>01</id><order>0</order></app></N2KW8Re></AppList>";
    WriteFileBytes(folder.Folder("xml") / "AppList.exm", VdiskWriter().Write(list));
    RomIdMap().LoadFromText("n6c31kt.01.s0\nn6c8ljv.01.s0\nn6w40wn.01.s0\n");
}

// A project on a chip with its sound file table, program description and image builder, in a
// program folder of its own; outputs go to "output/" there.
class CoderProject : public SampleProgramFolder {
public:
    explicit CoderProject(const std::string& model, const std::string& description = {})
    {
        WriteCoderPrograms(*this);
        project.SetChipMap(&chips);
        project.SetSoundTable(&view);
        project.ResetProject();
        project.SetBody(model);
        project.SetSolution(model == "N2KW8Re" ? "pulse" : "Talker");
        project.GetAppXmlNode().SetInt("function/RecPlayer", 0);
        const std::filesystem::path descriptionPath = Root() / "app.xml";
        WriteFileBytes(descriptionPath, description.empty() ? DescriptionText(model) : description);
        EXPECT_TRUE(app.LoadFromFile(model, descriptionPath.string())) << app.Log().GetText();
        app.InitOptionValues(project.GetAppXmlNode());
        std::filesystem::create_directories(Root() / "output");
        coder.ImagePath = Output("p.spi.bin");
        coder.ModulePath = Output("p.ROM");
        coder.Attach(project, table, lock, app);
        coder.MsgCallback = [this](const std::string& text, std::uint32_t colour) {
            messages.push_back(text);
            EXPECT_EQ(colour, MsgColourError);
        };
    }

    // The program's module file, as the build loads it.
    void SetModule(const std::vector<std::uint8_t>& bytes) const
    {
        const std::string name = project.ChipId() == 2300 ? "N2KW8Re.01.bin" : project.GetBodyName() + ".01.s0.ROM";
        WriteModule(name, std::string(bytes.begin(), bytes.end()));
    }

    std::string Output(const std::string& name) const { return (Root() / "output" / name).string(); }

    // A sound with preset coded data.
    TTwSection& AddSound(const std::string& name, EncType model, const std::vector<std::uint8_t>& coded)
    {
        auto& section = *static_cast<TTwSection*>(table.Item(table.Add(table.NewItem())));
        section.FileName.Set(name);
        section.Model = model;
        section.CodedData.Open();
        section.CodedData.Write(coded.data(), static_cast<std::int32_t>(coded.size()));
        view.Refresh();
        return section;
    }

    TTwGroup& AddSentence(const std::string& text)
    {
        TTwGroup& group = *project.TriggerTable().GetTrigger(0)->AddGroup();
        group.SetText(text);
        for (int i = 0; i < group.Count(); ++i)
            group.GetStep(i)->LinkSection();
        return group;
    }

    // Layout and generation as a build runs them; the error count of the first that fails.
    int Build()
    {
        const int errors = coder.PerformCheckRules();
        return errors != 0 ? errors : coder.GenerateROM();
    }

    TProjectTW::ChipMap chips = TestChipMap();
    CoderContext context{project};
    TSectionTableMutex lock;
    TTwSectionTable table{context, context, lock, context};
    SoundTableView view{table};
    TProjectTW project;
    TXf_App app;
    TCoder coder;
    std::vector<std::string> messages;
};

} // namespace twtest
