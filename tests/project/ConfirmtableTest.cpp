/*
 * Tests TConfirmTable, which writes a project's confirmation report as a text file and as an HTML
 * page. The fixture builds a small project on the sample program and feeds the section table from
 * stub context, queue, lock and section-project classes. The tests compare both reports with
 * golden files after Masked hides the parts that vary. They also check that every title and head
 * row of the page is styled by the shipped head, the layout with no head and no custom steps,
 * escaping of the project path in HTML, and how a failed write is reported.
 */
#include "project/Confirmtable.h"

#include "appmodel/Xf_app.h"
#include "audio/TwSectionTable.h"
#include "core/Global.h"
#include "core/TextLines.h"
#include "expr/Xmltree_utils.h"
#include "platform/Utf8.h"
#include "project/Coder.h"
#include "tests/project/SentenceFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The sample program's folder comes from the TW_PROGRAM_DIR macro; the app description and
// custom-step profile paths are spelled as written here.
const std::string kProgramDir = TW_PROGRAM_DIR;
const std::string kDescription = kProgramDir + "/Sys\\xml\\app.N6V73KT.03.exm";
const std::string kCstSteps = kProgramDir + "/SYS/LIB/CstStep_N6V73KT.03.ini";

// Both folder getters return meta, which the fixture sets to the test folder's "meta" with a
// trailing slash.
class SoundContext : public ISoundContext {
public:
    TChipID GetChipId() const override { return 6101; }
    std::string GetMetaFolder() const override { return meta; }
    std::string GetProgramFolder() const override { return meta; }

    std::string meta;
};

// Drops every encode job, so adding sections never starts any encoding.
class NoQueue : public IEncodeQueue {
public:
    void Enqueue(TEncJobKind, TTwSection*) override {}
};

// TryEnter always succeeds, so the section table never waits on this lock.
class FreeLock : public ISectionTableLock {
public:
    bool TryEnter() override { return true; }
    void Leave() override {}
};

// Answers as the sample "Buttons" program on body N6V73KT: no dynamic flag is set, every decoder
// is available, and there are no trigger steps or voice references.
class NoSectionProject : public ISectionProject {
public:
    bool EvalDynamicFlag(std::string_view) const override { return false; }
    bool IsDecoderAvailable(std::string_view) const override { return true; }
    std::string GetBodyAlias() const override { return "N6V73KT"; }
    std::string GetAppName() const override { return "Buttons"; }
    std::optional<std::int32_t> GetAppInt(std::string_view) const override { return std::nullopt; }
    void GuiSync_DsChanged(std::string_view) override {}
    std::optional<std::vector<ISectionStep*>> LastTriggerPlaySteps() override { return std::nullopt; }
    std::vector<TSoundRef> CollectVoiceRefs() override { return {}; }
};

// Replaces every occurrence; the search resumes after the inserted text, so a replacement that
// contains the searched text, as "\n" to "\r\n" does, cannot loop. For "a\nb" the first hit is at
// 1, and the next search starts at 3. An empty from leaves the text unchanged because the loop
// condition is false at once.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string WithCrLf(const std::string& text)
{
    // The golden files keep LF line ends, and the reports are compared against them with CRLF line
    // ends.
    return Replaced(text, "\n", "\r\n");
}

std::string Golden(const std::string& name)
{
    return twtest::ReadFileBytes(std::string(TW_TEST_DATA) + "/project/confirm/" + name);
}

// A small N6 project on the sample "Buttons" program: changed options, three sentences (one
// with a custom step) and three sound files, and the folder it is saved in.
class ConfirmReports : public ::testing::Test {
protected:
    // The meta folder gets a trailing slash because it is returned as a folder prefix. The
    // description loads into the global ChipAppXf, and its log is shown if loading fails. The
    // project's option tree is then filled from it, and the shipped page head is split into lines.
    ConfirmReports()
    {
        context.meta = (folder / "meta").string() + "/";
        project().SetSolution("Buttons");
        project().SetFileName((folder / "demo.twp").string());
        EXPECT_TRUE(ChipAppXf.LoadFromFile("N6V73KT", kDescription)) << ChipAppXf.Log().GetText();
        ChipAppXf.InitOptionValues(project().GetAppXmlNode());
        confirm.HeaderLines = SplitTextLines(twtest::ReadFileBytes(kProgramDir + "/SYS/confirmtable.header"));
    }
    // ChipAppXf is global, so it is cleared to keep one test's description out of the next.
    ~ConfirmReports() override { ChipAppXf.Clear(); }

    TProjectTW& project() { return sentences.project; }

    void AddSentences()
    {
        // The custom-step profile must be loaded before the sentences are checked, or their custom
        // steps cannot be resolved and counted. A failing ASSERT returns only from this helper.
        ASSERT_TRUE(project().CstStepProfile().LoadFromFile(kCstSteps));
        for (const char* text : {"<play:hello.wav><mute:100><play:tone.wav>", "<led.on><play:hello.wav><led.off>", "<volume:3><play:bye.wav>"})
            sentences.Check(sentences.Sentence(text)); // counts the custom steps used, as the build's check does
    }

    void AddSound(const std::string& name, EncType model, std::int32_t rate, std::int32_t samples)
    {
        // The source file holds only a short placeholder, not real audio. The section's fields are
        // set directly instead, with the play rate equal to the sample rate.
        const fs::path source = folder / name;
        twtest::WriteFileBytes(source, "RIFF " + name);
        auto& section = *static_cast<TTwSection*>(sections.Item(sections.Add(sections.NewItem())));
        section.SourcePath.Set(source.string());
        section.FileName.Set(name);
        section.Model = model;
        section.SampleRate = rate;
        section.PlayRate = rate;
        section.SampleCount = samples;
    }

    void AddSounds()
    {
        // At these rates the three sounds last 24000/16000 = 1.5 s, 4000/8000 = 0.5 s and
        // 8000/16000 = 0.5 s.
        AddSound("hello.wav", enc::SBC, 16000, 24000);
        AddSound("tone.wav", enc::PCM16, 8000, 4000);
        AddSound("bye.wav", enc::SBC, 16000, 8000);
    }

    void ChangeOptions()
    {
        TTreeStream& values = project().GetAppXmlNode();
        // One option is set in the project's option tree, so the options part of the report has a
        // changed value to show.
        values.SetInt("function/SbcBitRate", 2);
    }

    // The report with what varies masked: the test's folder, the program's version and the
    // sample custom-step profile's digest.
    std::string Masked(const fs::path& path)
    {
        // The folder is masked first because it occurs inside longer paths. Both version spellings
        // are masked. If no profile is loaded, Identity() is empty and the last Replaced changes
        // nothing.
        std::string text = Replaced(twtest::ReadFileBytes(path), folder.Path().string(), "<folder>");
        text = Replaced(text, AppName + " " + AppGlobal().Version, AppName + " <version>");
        text = Replaced(text, AppName + " ver " + AppGlobal().Version, AppName + " ver <version>");
        return Replaced(text, project().CstStepProfile().Identity(), "<identity>");
    }

    // Members are built in declaration order. The sandbox comes first, and sections and confirm
    // follow the objects they take references to, so reordering them would pass references to
    // members not yet constructed.
    twtest::SandboxEnv sandbox;
    twtest::TempDir folder;
    twtest::SentenceProject sentences;
    SoundContext context;
    NoQueue queue;
    FreeLock lock;
    NoSectionProject sectionProject;
    TTwSectionTable sections{context, queue, lock, sectionProject};
    TCoder coder;
    TConfirmTable confirm{project(), sections, ChipAppXf, coder};
};

TEST_F(ConfirmReports, BothReportsOfASmallProject)
{
    AddSentences();
    AddSounds();
    ChangeOptions();
    const fs::path report = folder / "output" / "demo.spi.confirm.txt";
    fs::create_directories(report.parent_path());

    // SaveToFiles is given the text report's path and writes the page beside it with a .htm
    // ending.
    ASSERT_TRUE(confirm.SaveToFiles(report.string())) << confirm.LastError();
    EXPECT_EQ(Masked(report), WithCrLf(Golden("demo.spi.confirm.txt")));
    // The page starts with the UTF-8 byte order mark, and the text report does not.
    EXPECT_EQ(Masked(folder / "output" / "demo.spi.confirm.htm"), std::string(platform::kUtf8ByteOrderMark) + WithCrLf(Golden("demo.spi.confirm.htm")));
    // Saving must leave the shared XML tree utilities bound to this project's option tree.
    EXPECT_EQ(XmlTreeUtils().Stream, &project().GetAppXmlNode());
}

// The shipped head styles the title and head rows of every table the page holds.
TEST_F(ConfirmReports, ShippedHeadStylesEveryTableOfThePage)
{
    AddSentences();
    AddSounds();
    ASSERT_TRUE(confirm.SaveHtml((folder / "demo.htm").string())) << confirm.LastError();
    std::string head;
    for (const std::string& line : confirm.HeaderLines)
        head += line + "\n";
    std::set<std::string> classes;
    for (const std::string& line : confirm.Html().Lines()) {
        // Rows are written either as "<tr class=" or, for head rows, as "<tr  class=" with two
        // blanks. In both cases the next quote after at opens the class name.
        const std::size_t at = line.find("<tr class=\"") != std::string::npos ? line.find("class=\"") : line.find("<tr  class=\"");
        if (at == std::string::npos)
            continue;
        const std::size_t from = line.find('"', at) + 1;
        const std::string cssClass = line.substr(from, line.find('"', from) - from);
        // Only title and head rows must be styled by the head; other rows are skipped.
        if (!cssClass.ends_with("_title") && !cssClass.ends_with("_h"))
            continue;
        classes.insert(cssClass);
        // A selector counts only when a blank or a comma follows it, so a class that is merely a
        // prefix of a styled one does not pass.
        const bool styled = head.find("." + cssClass + " ") != std::string::npos || head.find("." + cssClass + ",") != std::string::npos;
        EXPECT_TRUE(styled) << cssClass;
    }
    // A table added to or removed from the page has to be reflected both here and in the shipped
    // head.
    EXPECT_EQ(classes, (std::set<std::string>{"brief_title", "brief_h", "lib_title", "lib_h", "cate_title", "cate_h", "sgrid_title",
                                              "sgrid_h", "grp_title", "grp_h", "sect_title", "sect_h"}));
}

TEST_F(ConfirmReports, NoCustomStepsNoHeadOnlyTheTables)
{
    // With no head lines, the page starts directly with the brief table. No profile is loaded and
    // the single sentence uses no custom step, so no lib table is written.
    confirm.HeaderLines.clear();
    sentences.Sentence("<play:hello.wav>");
    AddSounds();
    const fs::path report = folder / "demo.spi.confirm.txt";
    ASSERT_TRUE(confirm.SaveToFiles(report.string())) << confirm.LastError();

    const std::vector<std::string>& text = confirm.Text().Lines();
    EXPECT_EQ(text.front(), " ==[ Briefly ]======================================================");
    EXPECT_EQ(text[8], " ==[ Options ]======================================================");
    EXPECT_EQ(text.back(), " ==[ EOF ]===========================================================");
    const std::vector<std::string>& html = confirm.Html().Lines();
    EXPECT_EQ(html.front(), " <table class=\"briefly_tab\" >");
    EXPECT_EQ(html.back(), " </body>");
    for (const std::string& line : html)
        EXPECT_EQ(line.find("lib_tab"), std::string::npos) << line;
    // The page file begins with the 3-byte byte order mark, and its first line must follow it
    // directly.
    EXPECT_EQ(twtest::ReadFileBytes(folder / "demo.spi.confirm.htm").substr(3, html.front().size()), html.front());
}

TEST_F(ConfirmReports, SeparatorsAndMarkupInTheProjectPathShowAsWritten)
{
    // The folder name mixes characters that have meaning in HTML and in report separators.
    const fs::path odd = folder / "a#b|c<d>&e";
    fs::create_directories(odd);
    project().SetFileName((odd / "demo.twp").string());
    ASSERT_TRUE(confirm.SaveText((folder / "demo.txt").string())) << confirm.LastError();
    // The text report prints the path verbatim on its third line.
    EXPECT_EQ(confirm.Text().Lines()[2], " Project  : " + (odd / "demo.twp").string());
    ASSERT_TRUE(confirm.SaveHtml((folder / "demo.htm").string())) << confirm.LastError();
    // The project row is the fourth line after the head. In it, each odd character becomes an
    // entity, while the test folder's own path is expected as is.
    EXPECT_EQ(confirm.Html().Lines()[confirm.HeaderLines.size() + 4],
              " <tr><td class=\"brief_c1\"> Project  </td><td class=\" brief_c2\"> " + folder.Path().string() +
                  "/a&num;b&vert;c&lt;d&gt;&amp;e/demo.twp</td></tr>");
}

TEST_F(ConfirmReports, AFailedWriteIsReportedAsAnError)
{
    const fs::path missing = folder / "no folder" / "demo.spi.confirm.txt";
    // With the parent folder missing, the save fails without creating that folder.
    EXPECT_FALSE(confirm.SaveToFiles(missing.string()));
    EXPECT_EQ(confirm.LastError(), "Cannot create file \"" + missing.string() + "\"");
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    const fs::path report = folder / "demo.spi.confirm.txt";
    // A folder named like the page blocks writing the page, while the text report can still be
    // written.
    fs::create_directories(folder / "demo.spi.confirm.htm" / "in the way");
    twtest::WriteFileBytes(report, "old");
    EXPECT_FALSE(confirm.SaveToFiles(report.string()));
    EXPECT_NE(confirm.LastError().find("demo.spi.confirm.htm"), std::string::npos) << confirm.LastError();
    // The text report is written before the page, so the old bytes are already gone when the page
    // fails.
    EXPECT_NE(twtest::ReadFileBytes(report), "old") << "the text report was written before the page failed";

    // A later successful save clears the previous error.
    EXPECT_TRUE(confirm.SaveText(report.string()));
    EXPECT_EQ(confirm.LastError(), "");
}

} // namespace
