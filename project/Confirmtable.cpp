/*
 * Writes the build's confirmation report as a text file and an HTML file beside a given path. Each
 * save runs through Report, which points the XML tree stream at the project's option values of the
 * chip program, then builds the report from scratch and saves it. Any std::exception becomes
 * lastError_ and a false result. Both reports show the same parts in the same order: a brief
 * table, the custom steps when any are used, the options, the sentences and the sections.
 */
#include "project/Confirmtable.h"

#include "appmodel/Xf_app.h"
#include "audio/TwSectionTable.h"
#include "core/Global.h"
#include "core/Treestream.h"
#include "expr/Xmltree_utils.h"
#include "project/Coder.h"
#include "project/Projecttw.h"

#include <exception>
#include <filesystem>

namespace {

namespace Text {
// Fixed-width banners that separate the parts of the text report.
constexpr const char* kBriefly = "==[ Briefly ]======================================================";
constexpr const char* kCustomized = "==[ Customized ]===================================================";
constexpr const char* kOptions = "==[ Options ]======================================================";
constexpr const char* kSentences = "==[ Sentences ]=====================================================";
constexpr const char* kSections = "==[ Sections ]======================================================";
constexpr const char* kEof = "==[ EOF ]===========================================================";
constexpr const char* kTools = "Tools    : ";
constexpr const char* kProject = "Project  : ";
constexpr const char* kBody = "Body     : ";
constexpr const char* kSolution = "Solution : ";
constexpr const char* kCheckSum = "CheckSum : ";
constexpr const char* kMd5 = "MD5      : ";
} // namespace Text

namespace Html {
constexpr const char* kTable = "briefly_tab";
constexpr const char* kCaptionClass = "brief_title";
constexpr const char* kCaption = "Briefly";
constexpr const char* kHeadClass = "brief_h";
constexpr const char* kHead = ".|.|Item # .|.|Value";
constexpr const char* kTools = "brief_c1|.|Tools    # brief_c2|.|";
constexpr const char* kProject = "brief_c1|.|Project  # brief_c2|.|";
constexpr const char* kBody = "brief_c1|.|Body     # brief_c2|.|";
constexpr const char* kSolution = "brief_c1|.|Solution # brief_c2|.|";
constexpr const char* kCheckSum = "brief_c1|.|CheckSum # brief_c2|.|";
constexpr const char* kMd5 = "brief_c1|.|MD5      # brief_c2|.|";
constexpr const char* kVersionJoin = " ver ";
constexpr const char* kEnd = "</body>";
} // namespace Html

constexpr const char* kTextExtension = ".txt";
constexpr const char* kHtmlExtension = ".htm";

std::string WithExtension(const std::string& path, const char* extension)
{
    // replace_extension swaps or adds the extension: "out/proj.bin" and "out/proj" both become
    // "out/proj.txt".
    return std::filesystem::path(path).replace_extension(extension).string();
}

} // namespace

TConfirmTable::TConfirmTable(TProjectTW& project, TTwSectionTable& sections, TXf_App& chipApp, const TCoder& coder)
    : project_(project), sections_(sections), chipApp_(chipApp), coder_(coder)
{
}

bool TConfirmTable::SaveToFiles(const std::string& path)
{
    // The HTML file is written only when the text file was.
    return SaveText(WithExtension(path, kTextExtension)) && SaveHtml(WithExtension(path, kHtmlExtension));
}

void TConfirmTable::RemoveFiles(const std::string& path)
{
    // The error_code overload: a missing file or a failed removal is ignored, and nothing raises.
    std::error_code error;
    for (const char* extension : {kTextExtension, kHtmlExtension})
        std::filesystem::remove(WithExtension(path, extension), error);
}

bool TConfirmTable::SaveText(const std::string& path)
{
    return Report([&] {
        // BuildText clears the text first, so a repeated save does not append to the last one.
        BuildText();
        text_.SaveToFile(path);
    });
}

bool TConfirmTable::SaveHtml(const std::string& path)
{
    return Report([&] {
        BuildHtml();
        html_.SaveToFileEncoded(path, TTextEncoding::Utf8);
    });
}

// The option reports read the project's option values of the chip program through the
// statement engine's target tree. Any failure, the save's included, becomes the last error.
template <typename Build>
bool TConfirmTable::Report(Build build)
{
    lastError_.clear();
    try {
        // Set before the build, since the option parts read valueTree_ and the tree utilities read
        // their stream.
        valueTree_ = &project_.GetAppXmlNode();
        XmlTreeUtils().Stream = valueTree_;
        build();
        return true;
    } catch (const std::exception& error) {
        // Only std::exception is caught; anything else reaches the caller with lastError_ left
        // empty.
        lastError_ = error.what();
        return false;
    }
}

void TConfirmTable::BuildText()
{
    text_.Clear();
    AddBrieflyText();
    // The custom step part appears only when CountUsed reports used steps.
    if (project_.CstStepProfile().CountUsed()) {
        text_.Add(Text::kCustomized);
        project_.CstStepProfile().SaveText(text_);
    }
    AddTextBlock(Text::kOptions, [&] { chipApp_.ConfirmTable_ToText(*valueTree_, text_); });
    // Blank lines separate the options, sentences and sections parts.
    text_.Add("");
    AddTextBlock(Text::kSentences, [&] { project_.TriggerTable().GetSentenceList(text_); });
    text_.Add("");
    AddTextBlock(Text::kSections, [&] { sections_.ConfirmTable_ToText(text_); });
    text_.Add(Text::kEof);
}

void TConfirmTable::AddBrieflyText()
{
    text_.Add(Text::kBriefly);
    text_.Add(Text::kTools + AppName + " " + AppGlobal().Version);
    text_.Add(Text::kProject + project_.FileName());
    text_.Add(Text::kBody + project_.GetBodyAlias());
    text_.Add(Text::kSolution + project_.Solution());
    // Empty unless a generation saved an image, since GenerateROM clears the checksum texts at its
    // start.
    text_.Add(Text::kCheckSum + coder_.CheckSumText());
    text_.Add(Text::kMd5 + coder_.Md5Text());
    text_.Add("");
}

// The banner, then the block; the block may leave its own indent, which is reset.
template <typename Write>
void TConfirmTable::AddTextBlock(const char* banner, Write write)
{
    text_.Add(banner);
    write();
    text_.SetIndent(0);
}

void TConfirmTable::BuildHtml()
{
    html_.Clear();
    html_.AddStrings(HeaderLines);
    AddBrieflyTable();
    if (project_.CstStepProfile().CountUsed())
        project_.CstStepProfile().SaveHtml(html_);
    // The option values appear twice, by category and by grid, both read from the same value tree.
    chipApp_.Categories().ConfirmTable_ToHtml(*valueTree_, html_);
    chipApp_.Grids().ConfirmTable_ToHtml(*valueTree_, html_);
    project_.TriggerTable().SaveHtml(html_);
    sections_.ConfirmTable_ToHtml(html_);
    html_.Add(Html::kEnd);
}

void TConfirmTable::AddBrieflyTable()
{
    html_.BeginTable(Html::kTable);
    html_.Add_TableCaption(Html::kCaptionClass, Html::kCaption, 2);
    html_.Add_TableRow(Html::kHeadClass, Html::kHead);
    // Every value passes through CellText, and the version is joined to the tool name with " ver
    // ".
    html_.Add_TableRow("", Html::kTools + THtmlFile::CellText(AppName + Html::kVersionJoin + AppGlobal().Version));
    html_.Add_TableRow("", Html::kProject + THtmlFile::CellText(project_.FileName()));
    html_.Add_TableRow("", Html::kBody + THtmlFile::CellText(project_.GetBodyAlias()));
    html_.Add_TableRow("", Html::kSolution + THtmlFile::CellText(project_.Solution()));
    html_.Add_TableRow("", Html::kCheckSum + THtmlFile::CellText(coder_.CheckSumText()));
    html_.Add_TableRow("", Html::kMd5 + THtmlFile::CellText(coder_.Md5Text()));
    html_.EndTable(1);
}
