/*
 * Checks TObjFile's loading of object files that WriteObjFile builds from text records. The tests
 * read back header fields, sections, publics, symbols, fixups and externals, and the text of its
 * parse, step, listing and error logs. Scrambled files must yield the same content as their plain
 * twins. Section fields must depend on the file version, and missing, damaged or truncated files
 * must stop with a precise error. A file that exists always loads; damage shows up as the error
 * log's first line and as LastError.
 */
#include "project/Objfile.h"

#include "tests/project/ObjFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using twtest::LinesOf;

// Each instance has its own temporary folder, so two in one test never share a file. `dir` is
// declared first, so it outlives `file`.
struct Loaded {
    twtest::TempDir dir;
    TObjFile file;
    bool result = false;

    explicit Loaded(const std::string& records)
    {
        result = file.Load(twtest::WriteObj(dir / "a.obj", records));
    }
};

// Matches whole lines only, not substrings.
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Objfile, ReadsEveryRecordOfALinkedFile)
{
    Loaded loaded(twtest::LinkedObjRecords());
    const TObjFile& file = loaded.file;
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(file.HeaderId(), "TWOBJ");
    EXPECT_EQ(file.FileVersion(), "2014.09.01");
    EXPECT_EQ(file.InstructionSet(), "N6CORE");
    // From the header record's "16 8 1 0 1": bus widths 16 and 8, then the separate-bus, source
    // and case flags.
    EXPECT_EQ(file.CodeBusWidth(), 16);
    EXPECT_EQ(file.DataBusWidth(), 8);
    EXPECT_TRUE(file.SeparateBuses());
    EXPECT_FALSE(file.SourceIncluded());
    EXPECT_TRUE(file.CaseSensitive());
    EXPECT_FALSE(file.Scrambled());

    ASSERT_EQ(file.Sections().size(), 1u);
    const TObjFile::TSection& section = file.Sections()[0];
    // From the section record: start 0x0400, priority 3, external reference 0x0102. The length is
    // the six bytes of hex code A8010100FFFF.
    EXPECT_EQ(section.Start, 0x400u);
    EXPECT_EQ(section.Length, 6u);
    EXPECT_EQ(section.Priority, 3);
    EXPECT_EQ(section.ExternalRef, 0x102);
    EXPECT_EQ(file.Content().substr(section.CodeOffset, 6), std::string("\xA8\x01\x01\x00\xFF\xFF", 6));

    ASSERT_EQ(file.Publics().size(), 2u);
    EXPECT_EQ(file.Publics()[1].Name, "step_two");
    EXPECT_EQ(file.Publics()[1].Line, 40);
    EXPECT_FALSE(file.Publics()[1].Subroutine);
    ASSERT_EQ(file.Symbols().size(), 2u);
    // The symbol record's 0x0006 becomes the offset, and its last field, 3, becomes the macro
    // number.
    EXPECT_EQ(file.Symbols()[1].Offset, 6u);
    EXPECT_EQ(file.Symbols()[1].MacroNumber, 3);
    EXPECT_TRUE(file.ErrorLog().Lines().empty()) << file.ErrorLog().GetText();

    const std::vector<std::string> listing = LinesOf(file.ListingLog());
    // Each line shows the symbol's index, its first two fields and its fifth field in hex ($0005,
    // $0009).
    EXPECT_EQ(listing, (std::vector<std::string>{"SYM(0000) fn( 0,  12) $0005 : step_one",
                                                 "SYM(0001) fn( 1,  40) $0009 : step_two"}));
    const std::vector<std::string> steps = LinesOf(file.StepLog());
    // The second symbol's block runs from index 10 to 19.
    ASSERT_EQ(steps.size(), 20u);
    EXPECT_EQ(steps[10], "◆ Symbol(1)");
    EXPECT_EQ(steps[11], "        name    : step_two ");
    EXPECT_EQ(steps[19], "        MacIdx  : 3 ");
}

TEST(Objfile, DumpsFieldsWithOffsetsAndLabels)
{
    Loaded loaded(twtest::LinkedObjRecords());
    const std::vector<std::string> dump = LinesOf(loaded.file.ParseLog());
    // Offsets follow the nul-ended strings: "TWOBJ" takes 6 bytes, so the version starts at 0x06.
    // The version's 11 bytes put the instruction set at 0x11, and its 7 bytes put the widths at
    // 0x18. A two-byte section count at 0x1D puts the table pointer at 0x1F.
    const std::vector<std::string> head(dump.begin(), dump.begin() + 12);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "==[ Header ]=================================================",
                        "B[0000] Header ID: \"TWOBJ\" ",
                        "B[0006] File Version: \"2014.09.01\" ",
                        "B[0011] Instruction Set: \"N6CORE\" ",
                        "B[0018] Code Bus Width: 16 ",
                        "B[0019] Data Bus Width: 8 ",
                        "B[001A] Separate Buses : true",
                        "B[001B] Source Included : false",
                        "B[001C] Case Sensitive : true",
                        "==[ Table Pointers ]========================================",
                        "B[001D] Section.Cnt\t : 1",
                        "B[001F] Section Table: 0x00000037 ",
                    }));
    EXPECT_TRUE(Contains(dump, "==[ Section List ]========================================"));
    // The section list starts at 0x37, the offset the table pointer gave.
    EXPECT_TRUE(Contains(dump, "000037 Sect.Auto : true"));
    EXPECT_TRUE(Contains(dump, "==[ External List ]===================================== 0"));
}

TEST(Objfile, ScrambledFileEqualsItsPlainTwin)
{
    // Adds an external and a fixup, so the scrambled part holds more than the section table.
    const std::string records = twtest::LinkedObjRecords() + "external far_away\n"
                                                              "fixup main.asm 7 0 0x0002 1 0 0 0 far_away+1 code R16 1 2\n";
    Loaded plain(records);
    Loaded scrambled(records + "scrambled\n");
    EXPECT_NE(twtest::ReadFileBytes(scrambled.dir / "a.obj"), twtest::ReadFileBytes(plain.dir / "a.obj"));
    EXPECT_TRUE(scrambled.file.Scrambled());
    EXPECT_EQ(scrambled.file.Content(), plain.file.Content());
    EXPECT_EQ(scrambled.file.Sections().size(), 1u);
    EXPECT_EQ(scrambled.file.Fixups().size(), 1u);
    EXPECT_EQ(scrambled.file.ErrorLog().Lines(), plain.file.ErrorLog().Lines());
    EXPECT_TRUE(Contains(LinesOf(scrambled.file.ParseLog()), "<<< decrypting ....  >>>"));
    // The header is read the same way after decryption, with the section count still at 0x1D.
    EXPECT_TRUE(Contains(LinesOf(scrambled.file.ParseLog()), "B[001D] Section.Cnt\t : 1"));
}

TEST(Objfile, UnscramblingRunsOnTheStoredBytes)
{
    std::uint8_t bytes[] = {0x00, 0x00, 0x41, 0x41};
    // Each stored byte is XORed with h's low byte. The last comes out 0x00 because h's low byte,
    // 0x41, equals the stored byte.
    TObjFile::UnscrambleBody(0x8001, bytes, 4);
    // h: 8001 -> C000 -> 6000 -> 3041; each byte is XORed with the low byte of h.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4), (std::vector<std::uint8_t>{0x01, 0x00, 0x41, 0x00}));
}

TEST(Objfile, ExternalSectionFieldsFollowTheVersion)
{
    struct Case {
        const char* version;
        const char* flags;
        bool external;
        bool autoAllocated;
    };
    // For 2014.09.01, flags 0x01 give auto-allocation only when the external field is 0.
    const Case cases[] = {
        {"2014.08.29", "0x02", false, true},
        {"2014.08.28", "0x03", false, true},
        {"2014.09.01", "0x01", false, true},
        {"2014.09.01", "0x02", true, true},
        {"2014.09.01", "0x01", true, false},
        {"2015", "0x00", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.flags);
        // One code byte, "00", gives length 1 at start 0x10; the record's 2 and 0x0304 give the
        // priority and external reference.
        Loaded loaded("header H " + std::string(c.version) + " I 8 8 0 0 0\n"
                      "section 1 0 " + c.flags + (c.external ? " 1" : " 0") + " 2 0x0304 0x10 00\n"
                      "public p 0 0 0\n");
        ASSERT_EQ(loaded.file.Sections().size(), 1u);
        const TObjFile::TSection& section = loaded.file.Sections()[0];
        // Plain string order: "2015" sorts after "2014.08.29", and "2014.08.28" before it.
        const bool extended = std::string(c.version) > "2014.08.29";
        EXPECT_EQ(section.External, extended && c.external);
        EXPECT_EQ(section.Priority, extended ? 2 : 0);
        EXPECT_EQ(section.ExternalRef, extended ? 0x304 : 0);
        EXPECT_EQ(section.AutoAllocated, c.autoAllocated);
        EXPECT_EQ(section.Start, 0x10u);
        EXPECT_EQ(section.Length, 1u);
        EXPECT_TRUE(loaded.file.ErrorLog().Lines().empty()) << loaded.file.ErrorLog().GetText();
    }
}

TEST(Objfile, LinkChecksNameWhatIsLeftOpen)
{
    // No public record, two externals and two fixups. These yield the E557, E566 and E579 errors,
    // with one line for each open item.
    Loaded loaded("header H 2014.09.01 I 8 8 0 1 0\n"
                  "sources 2\n"
                  "lines 5\n"
                  "external ext_a\n"
                  "external ext_b\n"
                  "fixup main.asm 7 0 0x0002 1 0 0 0 ext_a+1 code R16 1 2\n"
                  "fixup lib.asm 300 0 0x0010 1 0 0 0 ext_b data 4 2\n");
    const TObjFile& file = loaded.file;
    EXPECT_EQ(file.SourceFileCount(), 2);
    EXPECT_EQ(file.LineRecordCount(), 5u);
    ASSERT_EQ(file.Fixups().size(), 2u);
    // From "code R16 1 2": the rule is R16 and the instruction length is 2. From "data 4 2": the
    // copy count is 4 and the data size is 2.
    EXPECT_EQ(file.Fixups()[0].EncodingRule, "R16");
    EXPECT_EQ(file.Fixups()[0].InstructionLength, 2);
    EXPECT_EQ(file.Fixups()[1].CopyCount, 4u);
    EXPECT_EQ(file.Fixups()[1].DataSize, 2);
    EXPECT_EQ(LinesOf(file.ErrorLog()), (std::vector<std::string>{
                                            "[X] E557 : 無 public function",
                                            "[X] E566 : OBJ 內含 2 個晚期修正欄位",
                                            "[X] 未確定項目(1) : ext_a+1",
                                            "[X] 未確定項目(2) : ext_b",
                                            "[X] E579 : OBJ 使用 2 個 外部參考",
                                            "[X] 外部參考(1) : ext_a",
                                            "[X] 外部參考(2) : ext_b",
                                        }));
    EXPECT_EQ(LinesOf(file.ListingLog()), (std::vector<std::string>{
                                              "modify(  1) :                 main.asm.(   7) $0002 ext_a+1",
                                              "modify(  2) :                  lib.asm.( 300) $0010 ext_b",
                                          }));
}

TEST(Objfile, MissingFileIsReported)
{
    twtest::TempDir dir;
    TObjFile file;
    const std::string path = (dir / "none.obj").string();
    EXPECT_FALSE(file.Load(path));
    // A missing file is the one case where Load returns false. The parse log then holds only this
    // line.
    EXPECT_EQ(file.LastError(), "[X] file not found : " + path);
    EXPECT_EQ(LinesOf(file.ParseLog()), std::vector<std::string>{"[X] file not found : " + path});
}

TEST(Objfile, DamagedFileStopsTheParseInsideItsBytes)
{
    struct Case {
        std::string bytes;
        std::string error;
    };
    // Three one-letter strings with their nul bytes (6 bytes), then the five one-byte header
    // fields, so the section count is due at 0x0B.
    const std::string header = std::string("H\0V\0I\0", 6) + std::string(5, '\0');
    // Example cases: count 1 at 0x0B, then only 2 of the pointer's 4 bytes at 0x0D. The 29-byte
    // (0x1D) file holds pointer 0x1000 past its end, while pointer 0x1B lies inside and then runs
    // out at 0x1D.
    const Case cases[] = {
        {"", "[X] damaged object file : B[0000] text without end"},
        {"TWOBJ", "[X] damaged object file : B[0000] text without end"},
        {header, "[X] damaged object file : B[000B] 2 bytes needed, 0 left"},
        {header + std::string("\x01\x00\x00\x10", 4), "[X] damaged object file : B[000D] 4 bytes needed, 2 left"},
        {header + std::string("\x01\x00\x00\x10\x00\x00", 6) + std::string(12, '\0'),
         "[X] damaged object file : offset 0x00001000 lies beyond the end (0x0000001D)"},
        {header + std::string("\x01\x00\x1B\x00\x00\x00", 6) + std::string(12, '\0'),
         "[X] damaged object file : B[001D] 1 bytes needed, 0 left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        twtest::TempDir dir;
        twtest::WriteFileBytes(dir / "bad.obj", c.bytes);
        TObjFile file;
        // Damage is reported through the logs, not through the return value.
        EXPECT_TRUE(file.Load((dir / "bad.obj").string())) << "a file that exists always loads";
        ASSERT_FALSE(file.ErrorLog().Lines().empty());
        EXPECT_EQ(file.ErrorLog().Lines()[0].substr(1), c.error);
        EXPECT_EQ(file.LastError(), c.error);
    }
}

TEST(Objfile, EveryCutOfAFileStopsCleanly)
{
    const std::string whole = WriteObjFile(twtest::LinkedObjRecords() + "scrambled\n");
    // The scrambled file's last six bytes are the code. Cuts that keep all the table bytes parse
    // without error.
    const std::size_t code = whole.size() - 6; // the machine code comes last and is not read
    twtest::TempDir dir;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        twtest::WriteFileBytes(dir / "cut.obj", whole.substr(0, size));
        TObjFile file;
        file.Load((dir / "cut.obj").string());
        if (size < code)
            EXPECT_EQ(file.LastError().rfind("[X] damaged object file : ", 0), 0u) << size;
        else
            EXPECT_EQ(file.LastError(), "") << size;
    }
}

TEST(Objfile, LoadStartsFromEmpty)
{
    twtest::TempDir dir;
    TObjFile file;
    file.Load(twtest::WriteObj(dir / "a.obj", twtest::LinkedObjRecords()));
    // The second file has no sections, a single public and no symbols. Nothing from the first load
    // may remain.
    file.Load(twtest::WriteObj(dir / "b.obj", "header H 2014.09.01 I 8 8 0 0 0\npublic p 0 0 0\n"));
    EXPECT_TRUE(file.Sections().empty());
    EXPECT_EQ(file.Publics().size(), 1u);
    EXPECT_TRUE(file.StepLog().Lines().empty());
    EXPECT_EQ(file.HeaderId(), "H");
}

} // namespace
