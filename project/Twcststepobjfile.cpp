/*
 * Loads a custom-step library object file, turns its marked functions into TTwCstStep entries and
 * lays out the used ones in the image. The image part is a table of 4-byte little-endian
 * addresses, one per used step plus an end address, followed by the code words of those steps.
 * GetRomSize, AssignAddresses, Write_PtrTable and Write_CodeWords all walk steps_ in the same
 * order and skip unused steps, so they agree on that layout. Steps must be marked with MarkUsed
 * before sizing, and AssignAddresses must run before the pointer table is written.
 */
#include "project/Twcststepobjfile.h"

#include "core/Dbg.h"
#include "core/FormatText.h"
#include "core/Md5.h"
#include "platform/PathResolver.h"

#include <filesystem>

namespace {

namespace Msg {
constexpr const char* kTrace = "reload_TwObj: ";
constexpr const char* kStepsBegin = "===============================";
constexpr const char* kFreeArgument = " arg = %d(%04X) .. %d(%04X)";
constexpr const char* kFixedArgument = "fixed_arg = %d(%04X)";
constexpr const char* kNamedFixedArgument = "fixed_arg(%s) = %d(%04X)";
constexpr const char* kCodeWord = "W[%04X] = %04X";
constexpr const char* kLibraryLine = "OBJ Lib  : ";
constexpr const char* kStepLine = "Obj-Step { id:%04X,  size:%d words,  name: %s }";
constexpr const char* kLibraryRow = "lib_c1|.| Library # lib_c2|.|";
constexpr const char* kStepRow = "libstep_c1|.| %s  # libstep_c2|.|0x%04X # libstep_c3|.|%d %s";
} // namespace Msg

constexpr std::int32_t StepIdLowByte = 0xA8;

// Writes the lowest byte first, with a width of at most 4: 0x1234 with width 2 writes 34 and then
// 12.
void WriteLittleEndian(TLargeFile& image, std::uint32_t value, int width)
{
    std::uint8_t bytes[4];
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    image.Write(bytes, width);
}

} // namespace

void TTwCstStepObjFile::Clear()
{
    TObjFile::Clear();
    steps_.clear();
    libraryName_.clear();
    usedCount_ = 0;
}

bool TTwCstStepObjFile::Reload(std::string_view alias, std::string_view appId)
{
    // Clearing first means that every early return below leaves an empty library.
    Clear();
    // No app id means there is no library to look for, which is not a failure.
    if (appId.empty())
        return true;
    const std::string path =
        platform::ResolvePath("SYS\\LIB\\TwLib." + std::string(alias) + "." + std::string(appId) + ".obj").string();
    TraceText(Msg::kTrace + path);
    std::error_code error;
    // The error_code form keeps exists from throwing; a missing file counts as no library and
    // returns success.
    if (!std::filesystem::exists(path, error))
        return true;
    if (!Load(path))
        return false;
    // The library is named by its file's MD5 digest in the text and HTML reports.
    libraryName_ = FileMD5(path);
    ExtractSteps();
    return true;
}

int TTwCstStepObjFile::ExtractSteps()
{
    steps_.clear();
    StepLogRef().Add(Msg::kStepsBegin);
    const std::vector<TDObjFunItem>& items = FunctionItems();
    for (const TDObjFunItem& item : items) {
        if (!item.IsStep)
            continue;
        TTwCstStep step = StepFromFunction(item);
        // ListIndex is the step's position in steps_, which is the index MarkUsed expects.
        step.Used = false;
        step.ListIndex = static_cast<std::int32_t>(steps_.size());
        steps_.push_back(std::move(step));
    }
    // Steps are dumped only after all of them are collected, into the same step log as the
    // separator line.
    for (const TTwCstStep& step : steps_)
        DumpStep(step);
    return static_cast<int>(steps_.size());
}

void TTwCstStepObjFile::DumpStep(const TTwCstStep& step)
{
    TLogFile& log = StepLogRef();
    const int level = log.Indent();
    log.Add("Function(" + step.FunctionName + ")");
    log.Add("{");
    log.SetIndent(level + 1);
    log.Add("Name   : " + step.StepName);
    // The argument line appears only for steps that take an argument: a free range when Fixed is
    // negative, otherwise the fixed value, named when FixedArgText has text.
    if (step.ArgCount > 0) {
        if (step.Fixed < 0)
            log.Add(FormatText(Msg::kFreeArgument, step.Min, step.Min, step.Max, step.Max));
        else if (step.FixedArgText.empty())
            log.Add(FormatText(Msg::kFixedArgument, step.Fixed, step.Fixed));
        else
            log.Add(FormatText(Msg::kNamedFixedArgument, step.FixedArgText.c_str(), step.Fixed, step.Fixed));
    }
    log.Add("----------------");
    log.Add("CodeWords[] = {");
    log.SetIndent(level + 2);
    for (std::size_t i = 0; i < step.CodeWords.size(); ++i)
        log.Add(FormatText(Msg::kCodeWord, static_cast<unsigned>(i), step.CodeWords[i]));
    log.SetIndent(level + 1);
    log.Add("}");
    // Leaves the log at the indent it had on entry.
    log.SetIndent(level);
    log.Add("}");
}

TTwCstStep TTwCstStepObjFile::StepFromFunction(const TDObjFunItem& item)
{
    TTwCstStep step;
    step.FunctionName = item.Name;
    // The function number's low byte becomes the high byte, above StepIdLowByte: function 0x1203
    // gives 0x03A8.
    step.StepId = ((item.FunctionNumber & 0xFF) << 8) + StepIdLowByte;
    step.StepName = item.StepName;
    step.FixedArgText = item.FixedArgText;
    step.ArgCount = item.ArgCount;
    step.Max = item.Max;
    step.Min = item.Min;
    step.Fixed = item.Fixed;
    step.CodeWords = item.CodeWords;
    return step;
}

void TTwCstStepObjFile::ResetUsed()
{
    for (TTwCstStep& step : steps_)
        step.Used = false;
}

void TTwCstStepObjFile::MarkUsed(std::int32_t index)
{
    // Indices outside the list are ignored.
    if (index >= 0 && static_cast<std::size_t>(index) < steps_.size())
        steps_[static_cast<std::size_t>(index)].Used = true;
}

int TTwCstStepObjFile::CountUsedSteps() const
{
    int count = 0;
    for (const TTwCstStep& step : steps_)
        count += step.Used ? 1 : 0;
    return count;
}

std::int32_t TTwCstStepObjFile::GetRomSize()
{
    // Also stores the count in usedCount_.
    usedCount_ = CountUsedSteps();
    if (usedCount_ == 0)
        return 0;
    // The table needs one entry per used step plus the end entry: two used steps of 3 and 5 words
    // take 12 + 6 + 10 = 28 bytes.
    std::int32_t size = 4 * (usedCount_ + 1);
    for (const TTwCstStep& step : steps_)
        size += step.Used ? step.ByteCount() : 0;
    return size;
}

std::int32_t TTwCstStepObjFile::AssignAddresses(std::int32_t tableAddress)
{
    const int used = CountUsedSteps();
    // Code starts right after the table; with the steps above and table address 0x100, they get
    // 0x10C and 0x112, and 0x11C is returned, 28 bytes on.
    std::int32_t address = used > 0 ? tableAddress + 4 * (used + 1) : tableAddress;
    std::int32_t index = 0;
    for (TTwCstStep& step : steps_) {
        if (!step.Used)
            continue;
        step.TableIndex = index++;
        step.Address = address;
        address += step.ByteCount();
    }
    return address;
}

std::int64_t TTwCstStepObjFile::Write_PtrTable(TLargeFile& image) const
{
    const TTwCstStep* last = nullptr;
    for (const TTwCstStep& step : steps_) {
        if (!step.Used)
            continue;
        WriteLittleEndian(image, static_cast<std::uint32_t>(step.Address), 4);
        last = &step;
    }
    // The last entry is the end of the last used step's code; with no used step nothing is
    // written, which matches a size of 0.
    if (last != nullptr)
        WriteLittleEndian(image, static_cast<std::uint32_t>(last->Address + last->ByteCount()), 4);
    return image.GetPosition();
}

std::int64_t TTwCstStepObjFile::Write_CodeWords(TLargeFile& image) const
{
    for (const TTwCstStep& step : steps_) {
        if (!step.Used)
            continue;
        // These words land on the addresses AssignAddresses gave only if they follow the table
        // directly and the table was written at the address it was given.
        for (std::uint16_t word : step.CodeWords)
            WriteLittleEndian(image, word, 2);
    }
    return image.GetPosition();
}

void TTwCstStepObjFile::SaveText(TLogFile& log) const
{
    log.Add(Msg::kLibraryLine + libraryName_);
    log.SetIndent(log.Indent() + 2);
    log.Add(" {");
    log.SetIndent(log.Indent() + 1);
    for (const TTwCstStep& step : steps_) {
        if (step.Used)
            log.Add(FormatText(Msg::kStepLine, step.StepId, step.ByteCount() / 2, step.StepName.c_str()));
    }
    log.SetIndent(log.Indent() - 1);
    log.Add(" }");
    // Ends with the indent at 0, not at the value it had on entry.
    log.SetIndent(0);
}

void TTwCstStepObjFile::SaveHtml(THtmlFile& html) const
{
    html.Add_TableRow("", Msg::kLibraryRow + THtmlFile::CellText(libraryName_));
    html.Add("<tr> <td colspan=\"2\">");
    html.BeginTable("libstep");
    html.Add_TableCaption("libstep_title", "Customized Steps", 3);
    html.Add_TableRow("libstep_h", ".|.|Name # .|.|ID # .|.| Size");
    for (const TTwCstStep& step : steps_) {
        if (!step.Used)
            continue;
        const int words = step.ByteCount() / 2;
        const std::string name = THtmlFile::CellText(step.StepName);
        // Uses "word" for one word and "words" otherwise.
        html.Add_TableRow("", FormatText(Msg::kStepRow, name.c_str(), step.StepId, words, words < 2 ? "word" : "words"));
    }
    html.EndTable(1);
    html.Add("</td> </tr>");
}
