/*
 * Tests ExportSentenceTable, which writes the trigger sentences to an .xlsx file and reports the
 * result through the recorded UI services. The file is named after the project, or ui_tests.xlsx
 * in the sandbox for an unsaved project. Each test reads the workbook back by piping zip members
 * through the unzip program and parsing them with pugixml into a Workbook of sheet names, cells by
 * reference and number formats. The checks cover numbers, hex and step texts without a header,
 * replacing an older file, an empty table and a failed save.
 */
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/SentenceTableExport.h"

#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>

namespace {

// One member of a zip file, read by the unzip program.
std::string UnzipEntry(const std::string& zip, const std::string& entry)
{
    // Both paths are single-quoted for the shell; popen reads the member's bytes from unzip's
    // standard output.
    const std::string command = "unzip -p '" + zip + "' '" + entry + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string bytes;
    char chunk[4096];
    // Reads in 4096-byte chunks until fread returns 0; if popen failed, the result is empty and
    // the later XML load fails.
    for (size_t n; pipe && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        bytes.append(chunk, n);
    if (pipe)
        pclose(pipe);
    return bytes;
}

// The workbook as the tests read it: sheet names, cells by reference and the style of column C.
struct Workbook {
    explicit Workbook(const std::string& path)
    {
        // ASSERT_TRUE inside Load returns only from Load, so the constructor goes on with an empty
        // document after a failed load.
        Load(path, "xl/workbook.xml", workbook);
        Load(path, "xl/worksheets/sheet1.xml", sheet);
        Load(path, "xl/styles.xml", styles);
        pugi::xml_document strings;
        // The writer leaves the shared strings out of a workbook without cells.
        if (sheet.child("worksheet").child("sheetData").first_child())
            Load(path, "xl/sharedStrings.xml", strings);
        std::vector<std::string> shared;
        for (pugi::xml_node si : strings.child("sst").children("si"))
            shared.push_back(si.child("t").text().get());
        for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
            for (pugi::xml_node c : row.children("c")) {
                const std::string value = c.child("v").text().get();
                // A t="s" cell holds an index into the shared strings, e.g. v "2" reads shared[2];
                // other cells keep their raw value text. A missing s attribute reads as style 0.
                const bool isString = std::string(c.attribute("t").value()) == "s";
                Cells[c.attribute("r").value()] = {isString ? shared.at(std::stoul(value)) : value, isString, FormatCode(XfFormat(c.attribute("s").as_int()))};
            }
        }
    }

    static void Load(const std::string& path, const char* entry, pugi::xml_document& document)
    {
        const std::string xml = UnzipEntry(path, entry);
        ASSERT_TRUE(document.load_string(xml.c_str())) << entry;
    }

    std::vector<std::string> SheetNames() const
    {
        std::vector<std::string> names;
        for (pugi::xml_node s : workbook.child("workbook").child("sheets").children("sheet"))
            names.push_back(s.attribute("name").value());
        return names;
    }

    // The number format code of column C's style.
    std::string ColumnCFormat() const
    {
        for (pugi::xml_node col : sheet.child("worksheet").child("cols").children("col")) {
            // Column C is the col element whose min and max are both 3; with none, the result is
            // an empty string.
            if (col.attribute("min").as_int() == 3 && col.attribute("max").as_int() == 3)
                return FormatCode(XfFormat(col.attribute("style").as_int()));
        }
        return {};
    }

    int XfFormat(int style) const
    {
        int index = 0;
        // Cell styles are addressed by position, so style 2 is the third xf. Past the end the
        // result is -1.
        for (pugi::xml_node xf : styles.child("styleSheet").child("cellXfs").children("xf")) {
            if (index++ == style)
                return xf.attribute("numFmtId").as_int();
        }
        return -1;
    }

    // Id 49 is the built-in text format; others are listed in the styles.
    std::string FormatCode(int id) const
    {
        if (id == BuiltInTextFormat)
            return "@";
        // For other ids, the numFmt with the matching id supplies the code; with no match, the
        // null node yields an empty string.
        const pugi::xml_node format = styles.child("styleSheet").child("numFmts").find_child_by_attribute("numFmt", "numFmtId", std::to_string(id).c_str());
        return format.attribute("formatCode").value();
    }

    static constexpr int BuiltInTextFormat = 49;

    struct Cell {
        std::string Text;
        bool IsString;
        std::string Format;
    };
    std::map<std::string, Cell> Cells;
    pugi::xml_document workbook, sheet, styles;
};

void AddSentences(TProjectTW& project, int count)
{
    // Empties the trigger table first, then adds count groups to its last trigger, e.g. count 2
    // gives s0.wav and s1.wav.
    project.TriggerTable().Reset();
    TTwTrigger* trigger = project.TriggerTable().GetLastTrigger();
    for (int i = 0; i < count; ++i)
        trigger->AddGroup()->SetText("<play: s" + std::to_string(i) + ".wav>");
}

} // namespace

TEST(SentenceTableExport, WritesNumbersHexAndStepTextsWithoutHeader)
{
    UiTestSandbox sandbox;
    TProjectTW project;
    project.SetFileName(sandbox.Path("demo.twp"));
    AddSentences(project, 257);
    // An existing file at the target path shows that export replaces it.
    twtest::WriteFileBytes(sandbox.Path("demo.xlsx"), "an older workbook");
    ExportSentenceTable(project);

    const std::string path = sandbox.Path("demo.xlsx");
    EXPECT_EQ(Recorder().Calls, QStringList{"info: " + QString::fromStdString(path) + " has been saved !"});
    const Workbook book(path);
    EXPECT_EQ(book.SheetNames(), std::vector<std::string>{"SentenceTable"});
    EXPECT_EQ(book.ColumnCFormat(), "@");
    // 257 sentences times three columns, with no header row.
    EXPECT_EQ(book.Cells.size(), 257u * 3);
    const struct {
        const char* Ref;
        const char* Text;
        bool IsString;
    } cells[] = {
        {"A1", "0", false}, {"B1", "0x00", true}, {"C1", "<play:s0.wav> <end> ", true},
        {"A256", "255", false}, {"B256", "0xFF", true},
        {"A257", "256", false}, {"B257", "0x100", true}, {"C257", "<play:s256.wav> <end> ", true},
    };
    for (const auto& c : cells) {
        ASSERT_TRUE(book.Cells.count(c.Ref)) << c.Ref;
        EXPECT_EQ(book.Cells.at(c.Ref).Text, c.Text) << c.Ref;
        EXPECT_EQ(book.Cells.at(c.Ref).IsString, c.IsString) << c.Ref;
        // Only column C cells carry the text format.
        EXPECT_EQ(book.Cells.at(c.Ref).Format == "@", c.Ref[0] == 'C') << c.Ref;
    }
}

TEST(SentenceTableExport, UnsavedProjectWritesBesideTheProgramAndEmptyTableKeepsTheFormat)
{
    UiTestSandbox sandbox;
    TProjectTW project;
    AddSentences(project, 0);
    ExportSentenceTable(project);

    // With no project file name, the workbook is named ui_tests.xlsx in the sandbox folder.
    const std::string path = sandbox.Path("ui_tests.xlsx");
    EXPECT_EQ(Recorder().Calls, QStringList{"info: " + QString::fromStdString(path) + " has been saved !"});
    const Workbook book(path);
    EXPECT_TRUE(book.Cells.empty());
    EXPECT_EQ(book.ColumnCFormat(), "@");
}

TEST(SentenceTableExport, FailedSaveSaysSo)
{
    UiTestSandbox sandbox;
    // A plain file named blocker makes blocker/demo.xlsx unwritable, since its parent is not a
    // folder; the blocker must stay untouched.
    twtest::WriteFileBytes(sandbox.Path("blocker"), "not a folder");
    TProjectTW project;
    project.SetFileName(sandbox.Path("blocker/demo.twp"));
    AddSentences(project, 2);
    ExportSentenceTable(project);
    EXPECT_EQ(Recorder().Calls, QStringList{"error: System Error !"});
    EXPECT_EQ(twtest::ReadFileBytes(sandbox.Path("blocker")), "not a folder");
}
