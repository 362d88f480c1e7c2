/*
 * Tests TTwCstStepObjFile, which turns function items marked as steps into step entries and writes
 * them out. It reloads the object file for a model and app id from a sandboxed program folder and
 * dumps each extracted step to a step log. It assigns ROM addresses to used steps after a pointer
 * table, writes that table and the code words to an image, and reports the used steps as text and
 * HTML. Most tests inject function items directly, then call ExtractSteps and MarkUsed before
 * sizing or writing.
 */
#include "project/Twcststepobjfile.h"

#include "core/Md5.h"
#include "tests/project/ObjFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using twtest::LinesOf;

// The step name is the function name plus ".step", and the item counts as a step unless step is
// false.
TDObjFunItem Function(const std::string& name, std::int32_t number, std::vector<std::uint16_t> words, bool step = true)
{
    TDObjFunItem item;
    item.Name = name;
    item.IsStep = step;
    item.FunctionNumber = number;
    item.StepName = name + ".step";
    item.CodeWords = std::move(words);
    return item;
}

// A library of three steps of 3, 2 and 1 words from four functions, the first and last used.
void InjectSteps(TTwCstStepObjFile& library)
{
    // "skip" is not a step, so ExtractSteps yields a, b and c at step indices 0, 1 and 2, and the
    // marks fall on a (3 words) and c (1 word).
    library.FunctionItems() = {Function("a", 1, {0x1111, 0x2222, 0x3333}), Function("skip", 9, {0x9999}, false),
                               Function("b", 2, {0x4444, 0x5555}), Function("c", 0x1FF, {0x6666})};
    library.ExtractSteps();
    library.MarkUsed(0);
    library.MarkUsed(2);
}

std::string ImageBytes(TLargeFile& image)
{
    // Reads the whole image from position 0, wherever the last write left the position.
    std::string bytes(static_cast<std::size_t>(image.GetSize()), '\0');
    image.SetPosition(0);
    image.Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return bytes;
}

TEST(Twcststepobjfile, WithoutProgramOrFileTheLibraryIsEmpty)
{
    twtest::SandboxEnv sandbox;
    // The sandbox holds no object file for either app id, yet Reload succeeds and drops the
    // injected steps, leaving nothing to size or write.
    for (const char* appId : {"", "03"}) {
        SCOPED_TRACE(appId);
        TTwCstStepObjFile library;
        InjectSteps(library);
        EXPECT_TRUE(library.Reload("N6V73KT", appId));
        EXPECT_TRUE(library.Steps().empty());
        EXPECT_EQ(library.LibraryName(), "");
        EXPECT_EQ(library.GetRomSize(), 0);
        // With no used steps, the start address comes back unchanged.
        EXPECT_EQ(library.AssignAddresses(0x200), 0x200);
        TLargeFile image(false);
        EXPECT_EQ(library.Write_PtrTable(image), 0);
        EXPECT_EQ(library.Write_CodeWords(image), 0);
    }
}

TEST(Twcststepobjfile, ReloadsTheProgramsObjectFile)
{
    twtest::SandboxEnv sandbox;
    const std::string path =
        twtest::WriteObj(sandbox.ProgramFolder() / "sys" / "Lib" / "TwLib.N6X.07.obj", twtest::LinkedObjRecords());
    TTwCstStepObjFile library;
    EXPECT_TRUE(library.Reload("N6X", "07"));
    EXPECT_EQ(library.FileName(), path);
    // The library name is the MD5 digest of the object file.
    EXPECT_EQ(library.LibraryName(), FileMD5(path));
    EXPECT_EQ(library.Publics().size(), 2u);
    EXPECT_TRUE(library.Steps().empty()) << "the object file's functions are not made into items";
    EXPECT_EQ(LinesOf(library.StepLog()).back(), "===============================");

    // Replacing the file with a directory of the same path makes Reload fail and clears the name.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_FALSE(library.Reload("N6X", "07")) << "a present file that cannot be read";
    EXPECT_EQ(library.LibraryName(), "");
}

TEST(Twcststepobjfile, StepsComeFromMarkedFunctions)
{
    TTwCstStepObjFile library;
    InjectSteps(library);
    ASSERT_EQ(library.Steps().size(), 3u);
    const TTwCstStep& last = library.Steps()[2];
    EXPECT_EQ(last.FunctionName, "c");
    EXPECT_EQ(last.StepName, "c.step");
    // The id keeps only the low byte of the function number above A8: 0x1FF gives 0xFFA8 and 2
    // gives 0x02A8.
    EXPECT_EQ(last.StepId, 0xFFA8);
    EXPECT_EQ(last.ListIndex, 2);
    EXPECT_EQ(library.Steps()[1].StepId, 0x02A8);
}

TEST(Twcststepobjfile, DumpsEachStep)
{
    struct Case {
        std::int32_t argCount;
        std::int32_t fixed;
        const char* fixedText;
        std::vector<std::string> argumentLines;
    };
    // A single argument is dumped as its range in decimal and four hex digits. When Fixed is not
    // -1, the fixed value is shown instead, with FixedArgText in parentheses when that text is not
    // empty.
    const Case cases[] = {
        {0, -1, "", {}},
        {1, -1, "", {" arg = 2(0002) .. 300(012C)"}},
        {1, 7, "", {"fixed_arg = 7(0007)"}},
        {1, 7, "high", {"fixed_arg(high) = 7(0007)"}},
    };
    for (const Case& c : cases) {
        TTwCstStepObjFile library;
        TDObjFunItem item = Function("fn", 3, {0xABCD, 0x0001});
        item.ArgCount = c.argCount;
        item.Min = 2;
        item.Max = 300;
        item.Fixed = c.fixed;
        item.FixedArgText = c.fixedText;
        library.FunctionItems() = {item};
        EXPECT_EQ(library.ExtractSteps(), 1);
        std::vector<std::string> expected{"===============================", "Function(fn)", "{", "    Name   : fn.step"};
        for (const std::string& line : c.argumentLines)
            expected.push_back("    " + line);
        expected.insert(expected.end(), {"    ----------------", "    CodeWords[] = {", "        W[0000] = ABCD",
                                         "        W[0001] = 0001", "    }", "}"});
        EXPECT_EQ(LinesOf(library.StepLog()), expected);
    }
}

TEST(Twcststepobjfile, UsedStepsGetAddressesAfterTheirPointerTable)
{
    twtest::SandboxEnv sandbox;
    TTwCstStepObjFile library;
    InjectSteps(library);
    // The pointer table has one 4-byte entry per used step plus a closing entry, and each used
    // code word takes 2 bytes: 4 * 3 + 2 * (3 + 1) = 20.
    EXPECT_EQ(library.GetRomSize(), 4 * 3 + 2 * (3 + 1));
    EXPECT_EQ(library.UsedCount(), 2);
    // The table at 0x200 fills 12 bytes, so a's 3 words start at 0x20C, c's word at 0x212, and the
    // returned end is 0x214. TableIndex counts only used steps.
    EXPECT_EQ(library.AssignAddresses(0x200), 0x214);
    EXPECT_EQ(library.Steps()[0].Address, 0x20C);
    EXPECT_EQ(library.Steps()[0].TableIndex, 0);
    EXPECT_EQ(library.Steps()[2].Address, 0x212);
    EXPECT_EQ(library.Steps()[2].TableIndex, 1);

    TLargeFile image(false);
    image.SetPosition(0x10);
    // Each write returns the position after it: 0x10 + 12 = 0x1C, then 0x1C + 8 = 0x24.
    EXPECT_EQ(library.Write_PtrTable(image), 0x1C);
    EXPECT_EQ(library.Write_CodeWords(image), 0x24);
    // Pointer entries are 32-bit little-endian addresses, the last one pointing at the end. Only
    // the used steps' words follow; b's words are left out.
    EXPECT_EQ(ImageBytes(image).substr(0x10), std::string("\x0C\x02\x00\x00\x12\x02\x00\x00\x14\x02\x00\x00"
                                                          "\x11\x11\x22\x22\x33\x33\x66\x66",
                                                          20));

    library.ResetUsed();
    EXPECT_EQ(library.GetRomSize(), 0);
    EXPECT_EQ(library.UsedCount(), 0);
}

TEST(Twcststepobjfile, ReportsTheUsedSteps)
{
    twtest::SandboxEnv sandbox;
    const std::string path =
        twtest::WriteObj(sandbox.ProgramFolder() / "SYS" / "LIB" / "TwLib.N6X.07.obj", twtest::LinkedObjRecords());
    const std::string name = FileMD5(path);
    TTwCstStepObjFile library;
    // Reload comes first because it drops steps injected before it, while the library name read
    // from the file stays.
    library.Reload("N6X", "07");
    InjectSteps(library);
    TLogFile text;
    text.Init();
    // Only used steps are listed, each with its id in four hex digits and its size in words.
    library.SaveText(text);
    EXPECT_EQ(text.Lines(), (std::vector<std::string>{
                                " OBJ Lib  : " + name,
                                "          {",
                                "             Obj-Step { id:01A8,  size:3 words,  name: a.step }",
                                "             Obj-Step { id:FFA8,  size:1 words,  name: c.step }",
                                "          }",
                            }));
    EXPECT_EQ(text.Indent(), 0);

    THtmlFile html;
    html.Init();
    library.SaveHtml(html);
    const std::vector<std::string> lines = LinesOf(html);
    // A size of 3 is written as "words" and a size of 1 as "word".
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "<tr><td class=\"lib_c1\">  Library </td><td class=\" lib_c2\"> " + name + "</td></tr>",
                         "<tr> <td colspan=\"2\">",
                         "<table class=\"libstep\" >",
                         "<tr class=\"libstep_title\"><td colspan=\"3\">Customized Steps</td></tr>",
                         "<tr  class=\"libstep_h\"><td> Name </td><td class=\" .\"> ID </td><td class=\" .\">  Size</td></tr>",
                         "<tr><td class=\"libstep_c1\">  a.step  </td><td class=\" libstep_c2\"> 0x01A8 </td>"
                         "<td class=\" libstep_c3\"> 3 words</td></tr>",
                         "<tr><td class=\"libstep_c1\">  c.step  </td><td class=\" libstep_c2\"> 0xFFA8 </td>"
                         "<td class=\" libstep_c3\"> 1 word</td></tr>",
                         "</table>",
                         "<p> </p>",
                         "</td> </tr>",
                     }));
}

// Step names come from the object file: each reaches its cell as text, whatever it holds.
TEST(Twcststepobjfile, HtmlCellsTakeNamesAsText)
{
    struct Case {
        const char* name;
        const char* cell;
    };
    // Angle brackets, ampersand, hash, bar and double quotes become entities, and the ".step"
    // suffix passes through unchanged.
    const Case cases[] = {
        {"x<b>&#|", "x&lt;b&gt;&amp;&num;&vert;.step"},
        {"say \"hi\"", "say &quot;hi&quot;.step"},
    };
    for (const Case& c : cases) {
        TTwCstStepObjFile library;
        library.FunctionItems() = {Function(c.name, 1, {0x1111})};
        library.ExtractSteps();
        library.MarkUsed(0);
        THtmlFile html;
        html.Init();
        ASSERT_NO_THROW(library.SaveHtml(html)) << c.name;
        const std::vector<std::string> lines = LinesOf(html);
        // One used step gives nine lines, with its row at index 5; without a Reload the library
        // cell is blank.
        ASSERT_EQ(lines.size(), 9U) << c.name;
        EXPECT_EQ(lines[0], "<tr><td class=\"lib_c1\">  Library </td><td class=\" lib_c2\">  </td></tr>") << c.name;
        EXPECT_EQ(lines[5], "<tr><td class=\"libstep_c1\">  " + std::string(c.cell) +
                                "  </td><td class=\" libstep_c2\"> 0x01A8 </td><td class=\" libstep_c3\"> 1 word</td></tr>")
            << c.name;
    }
}

} // namespace
