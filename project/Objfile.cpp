/*
 * Loads an object file whole into memory, parses it table by table, and then reports its link
 * state to the logs. Load reads the bytes and runs ParseTables, which uses one TObjCursor in a
 * fixed order. The header comes first because its version and Source Included fields decide later
 * layouts. The table pointers come next because they hold each table's count and offset, and their
 * count word may trigger in-place unscrambling of the rest of content_. Each table step then seeks
 * to its own offset. FieldDump writes every field read into parseLog_, a tw::Error ends the parse
 * through Fail, and CheckLinkState then fills errorLog_, listingLog_ and stepLog_ from whatever
 * was collected.
 */
#include "project/Objfile.h"

#include "core/FormatText.h"
#include "platform/Error.h"
#include "platform/PathResolver.h"
#include "project/detail/Objcursor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>

namespace {

namespace Msg {
constexpr const char* kFileNotFound = "[X] file not found : ";
constexpr const char* kDamaged = "[X] damaged object file : ";
constexpr const char* kTooLarge = "file larger than 4 GiB";
constexpr const char* kDecrypting = "<<< decrypting ....  >>>";
constexpr const char* kHeaderArea = "==[ Header ]=================================================";
constexpr const char* kPointerArea = "==[ Table Pointers ]========================================";
constexpr const char* kSectionArea = "==[ Section List ]========================================";
constexpr const char* kExternalArea = "==[ External List ]===================================== %d";
constexpr const char* kSectionCount = "B[%04X] Section.Cnt\t : %d";
constexpr const char* kNoPublic = "[X] E%d : 無 public function";
constexpr const char* kFixupsLeft = "[X] E%d : OBJ 內含 %d 個晚期修正欄位";
constexpr const char* kFixupItem = "[X] 未確定項目(%d) : %s";
constexpr const char* kFixupListing = "modify(%3d) : %24s.(%4d) $%04X %s";
constexpr const char* kExternalsUsed = "[X] E%d : OBJ 使用 %d 個 外部參考";
constexpr const char* kExternalItem = "[X] 外部參考(%d) : %s";
constexpr const char* kSymbolHead = "◆ Symbol(%d)";
constexpr const char* kSymbolListing = "SYM(%04X) fn(%2d,%4d) $%04X : %s";
// These codes fill the %d after E in the three messages above.
constexpr int kNoPublicCode = 557;
constexpr int kFixupsLeftCode = 566;
constexpr int kExternalsCode = 579;
} // namespace Msg

// Reads fields through the cursor and writes each into the parse log with its offset and
// label: table-pointer style ("B[%04X] label: value") or record style ("%06X label: value").
class FieldDump {
public:
    // Holds references only, so the cursor and the log must outlive it; records picks the offset
    // prefix style.
    FieldDump(TObjCursor& cursor, TLogFile& log, bool records)
        : cursor_(cursor)
        , log_(log)
        , records_(records)
    {
    }

    std::string Text(const char* label)
    {
        // The position is taken before the read so the log names where the field starts, not where
        // the cursor ends up.
        const std::uint32_t at = cursor_.Position();
        std::string text = cursor_.ReadText();
        log_.Add(Prefix(at) + FormatText("%s: \"%s\" ", label, text.c_str()));
        return text;
    }
    std::uint8_t Byte(const char* label) { return Logged(label, "%s: %d ", &TObjCursor::ReadU8); }
    std::uint8_t HexByte(const char* label) { return Logged(label, "%s: 0x%02X ", &TObjCursor::ReadU8); }
    bool Flag(const char* label)
    {
        const std::uint32_t at = cursor_.Position();
        // Any nonzero byte counts as true, and the log shows the word rather than the number.
        const bool value = cursor_.ReadU8() != 0;
        log_.Add(Prefix(at) + FormatText("%s : ", label) + (value ? "true" : "false"));
        return value;
    }
    std::uint16_t Word(const char* label) { return Logged(label, "%s : %d ", &TObjCursor::ReadU16); }
    std::uint32_t DWord(const char* label) { return Logged(label, "%s: %u ", &TObjCursor::ReadU32); }
    std::uint32_t Offset(const char* label) { return Logged(label, "%s: 0x%08X ", &TObjCursor::ReadU32); }

private:
    // Reads one number and logs it with its label in the given format.
    template <typename Read>
    std::invoke_result_t<Read, TObjCursor&> Logged(const char* label, const char* format, Read read)
    {
        // The return type follows the reader passed in: ReadU8 gives uint8_t and ReadU32 gives
        // uint32_t, so one template serves every numeric field.
        const std::uint32_t at = cursor_.Position();
        const auto value = (cursor_.*read)();
        log_.Add(Prefix(at) + FormatText(format, label, value));
        return value;
    }

    std::string Prefix(std::uint32_t at) const
    {
        // For example, offset 0x1A logs as "00001A " in record style and "B[001A] " in pointer
        // style.
        return records_ ? FormatText("%06X ", at) : FormatText("B[%04X] ", at);
    }

    TObjCursor& cursor_;
    TLogFile& log_;
    bool records_;
};

// The whole content of a regular file; none when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    // Passing an error_code keeps is_regular_file from throwing, so a missing path or a directory
    // simply yields nullopt.
    std::error_code error;
    std::ifstream in(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, error) || !in)
        return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reaching end of file is normal here; only a stream that went bad during the read counts as
    // unreadable.
    if (in.bad())
        return std::nullopt;
    return bytes;
}

std::uint16_t RotateRight(std::uint16_t value)
{
    // Rotates the 16 bits right by one, with bit 0 moving to bit 15: 0x8003 becomes 0xC001.
    return static_cast<std::uint16_t>((value >> 1) | (value << 15));
}

} // namespace

TObjFile::TObjFile()
{
    // The qualified call runs this class's Clear directly, without virtual dispatch.
    TObjFile::Clear();
}

void TObjFile::Clear()
{
    // fileName_ is not reset here; Load overwrites it right after calling Clear.
    parseLog_.Init();
    stepLog_.Init();
    errorLog_.Init();
    listingLog_.Init();
    functionItems_.clear();
    sections_.clear();
    publics_.clear();
    externals_.clear();
    symbols_.clear();
    fixups_.clear();
    headerId_.clear();
    fileVersion_.clear();
    instructionSet_.clear();
    codeBusWidth_ = dataBusWidth_ = 0;
    separateBuses_ = sourceIncluded_ = caseSensitive_ = scrambled_ = false;
    sectionCount_ = publicCount_ = externalCount_ = sourceFileCount_ = 0;
    sectionOffset_ = publicOffset_ = externalOffset_ = symbolOffset_ = fixupOffset_ = 0;
    symbolCount_ = fixupCount_ = lineRecordCount_ = 0;
    sourceFileOffset_ = lineRecordOffset_ = 0;
    content_.clear();
    lastError_.clear();
}

bool TObjFile::Load(const std::string& path)
{
    // Clearing first ensures a failed load leaves nothing of the previous file behind.
    Clear();
    fileName_ = path;
    std::optional<std::string> bytes = ReadWholeFile(platform::ResolvePath(path));
    if (!bytes) {
        lastError_ = Msg::kFileNotFound + path;
        parseLog_.Add(lastError_);
        // Only an unreadable file returns false; a damaged one still returns true, with its faults
        // recorded in lastError_ and the error log.
        return false;
    }
    content_ = std::move(*bytes);
    ParseTables();
    // Runs even after a failed parse, on whichever tables were read before the failure.
    CheckLinkState();
    return true;
}

void TObjFile::ParseTables()
{
    // Positions and offsets are 32-bit, so content larger than that is refused before any field is
    // read.
    if (content_.size() > std::numeric_limits<std::uint32_t>::max()) {
        Fail(Msg::kTooLarge);
        return;
    }
    // A tw::Error from any step skips all later steps; exceptions of other types propagate to the
    // caller.
    try {
        TObjCursor cursor(content_);
        ParseHeader(cursor);
        ParseTablePointers(cursor);
        ParseSections(cursor);
        ParsePublics(cursor);
        ParseExternals(cursor);
        ParseSymbols(cursor);
        ParseFixups(cursor);
    } catch (const tw::Error& error) {
        Fail(error.what());
    }
}

void TObjFile::Fail(const std::string& message)
{
    // The message goes to the error log and lastError_, not to the parse log.
    lastError_ = Msg::kDamaged + message;
    errorLog_.Add(lastError_);
}

void TObjFile::ParseHeader(TObjCursor& cursor)
{
    parseLog_.Add(Msg::kHeaderArea);
    FieldDump field(cursor, parseLog_, false);
    headerId_ = field.Text("Header ID");
    fileVersion_ = field.Text("File Version");
    instructionSet_ = field.Text("Instruction Set");
    codeBusWidth_ = field.Byte("Code Bus Width");
    dataBusWidth_ = field.Byte("Data Bus Width");
    separateBuses_ = field.Flag("Separate Buses");
    sourceIncluded_ = field.Flag("Source Included");
    caseSensitive_ = field.Flag("Case Sensitive");
}

void TObjFile::ParseTablePointers(TObjCursor& cursor)
{
    parseLog_.Add(Msg::kPointerArea);
    // This offset is kept because Unscramble needs it both to clear the flag and to find where the
    // body starts.
    const std::uint32_t countOffset = cursor.Position();
    const std::uint16_t storedCount = cursor.ReadU16();
    // With the high bit set, every byte after this word is scrambled and is rewritten in content_
    // before further fields are read.
    if ((storedCount & ScrambledBit) != 0)
        Unscramble(countOffset, storedCount);
    // The flag is masked off the count: a stored 0x8003 means three sections.
    sectionCount_ = static_cast<std::uint16_t>(storedCount & ~ScrambledBit);
    parseLog_.Add(FormatText(Msg::kSectionCount, countOffset, sectionCount_));

    FieldDump field(cursor, parseLog_, false);
    // An offset is present in the file only when its count is nonzero; for a zero count the next
    // field read is the following count.
    if (sectionCount_ != 0)
        sectionOffset_ = field.Offset("Section Table");
    publicCount_ = field.Word("Public.Cnt");
    if (publicCount_ != 0)
        publicOffset_ = field.Offset("Public Table");
    externalCount_ = field.Word("External.Cnt");
    if (externalCount_ != 0)
        externalOffset_ = field.Offset("External Table");
    symbolCount_ = field.DWord("Symbol.Cnt");
    if (symbolCount_ != 0)
        symbolOffset_ = field.Offset("Symbol Table");
    fixupCount_ = field.DWord("Modify.Cnt");
    if (fixupCount_ != 0)
        fixupOffset_ = field.Offset("Modify Table");
    // The source-info pointers exist only when the header's Source Included flag is set.
    if (!sourceIncluded_)
        return;
    sourceFileCount_ = field.Word("SrcCodeInfo.Cnt");
    if (sourceFileCount_ != 0)
        sourceFileOffset_ = field.Offset("SrcCodeInfo Table");
    lineRecordCount_ = field.DWord("MLines.Cnt");
    if (lineRecordCount_ != 0)
        lineRecordOffset_ = field.Offset("MLine List");
}

void TObjFile::Unscramble(std::uint32_t countOffset, std::uint16_t storedCount)
{
    scrambled_ = true;
    parseLog_.Add(Msg::kDecrypting);
    // Clears bit 7 of the count's second byte so content_ no longer carries the flag; the seed
    // passed on still includes it.
    content_[countOffset + 1] = static_cast<char>(content_[countOffset + 1] & 0x7F);
    const std::uint32_t body = countOffset + 2;
    // The body runs from just after the count word to the end of the content.
    UnscrambleBody(storedCount, reinterpret_cast<std::uint8_t*>(content_.data()) + body, content_.size() - body);
}

void TObjFile::UnscrambleBody(std::uint16_t seed, std::uint8_t* bytes, std::size_t count)
{
    // The seed is the full stored word, flag bit included. A count of zero leaves the bytes
    // untouched.
    std::uint16_t running = seed;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t stored = bytes[i];
        bytes[i] = static_cast<std::uint8_t>(stored ^ (running & 0xFF));
        // The next key is built from the scrambled byte, not the clear one, so each key depends on
        // every stored byte before it. Example: seed 0x8003 with stored byte 0x10 gives 0x13, and
        // the next key is 0xC001 ^ 0x10 = 0xC011.
        running = static_cast<std::uint16_t>(RotateRight(running) ^ stored);
    }
}

void TObjFile::ParseSections(TObjCursor& cursor)
{
    parseLog_.Add(Msg::kSectionArea);
    if (sectionCount_ == 0)
        return;
    cursor.Seek(sectionOffset_);
    FieldDump field(cursor, parseLog_, true);
    // The versions are compared as text, character by character; a version equal to
    // PlainSectionVersion still uses the plain layout.
    const bool extended = fileVersion_ > PlainSectionVersion;
    for (std::uint16_t i = 0; i < sectionCount_; ++i) {
        TSection section;
        section.AutoAllocated = field.Flag("Sect.Auto");
        section.RomSection = field.Flag("Sect.Rom");
        section.Flags = field.HexByte("Sect.Flags");
        if (extended) {
            section.External = field.Flag("Sect.External");
            section.Priority = field.Byte("Sect.Priority");
            section.ExternalRef = field.Word("Sect.ExtRef");
            if (section.External)
                section.AutoAllocated = (section.Flags & 0x02) != 0;
        }
        // These three fields follow in both layouts.
        section.Start = field.Offset("Sect.Start");
        section.Length = field.DWord("Sect.Length");
        section.CodeOffset = field.Offset("Sect.Code");
        sections_.push_back(section);
    }
}

void TObjFile::ParsePublics(TObjCursor& cursor)
{
    if (publicCount_ == 0)
        return;
    // Each table is reached through its stored offset, so the order of the tables in the file does
    // not matter.
    cursor.Seek(publicOffset_);
    FieldDump field(cursor, parseLog_, true);
    for (std::uint16_t i = 0; i < publicCount_; ++i) {
        TPublic entry;
        entry.Name = field.Text("Public.Name");
        entry.FileIndex = field.Word("Public.FileIdx");
        entry.Line = field.Word("Public.LineNo");
        entry.Subroutine = field.Flag("Public.Sub");
        publics_.push_back(std::move(entry));
    }
}

void TObjFile::ParseExternals(TObjCursor& cursor)
{
    // The external heading is logged even when the count is zero, but the public table gets no
    // heading.
    parseLog_.Add(FormatText(Msg::kExternalArea, externalCount_));
    if (externalCount_ == 0)
        return;
    cursor.Seek(externalOffset_);
    FieldDump field(cursor, parseLog_, true);
    for (std::uint16_t i = 0; i < externalCount_; ++i)
        externals_.push_back(field.Text("External.Name"));
}

void TObjFile::ParseSymbols(TObjCursor& cursor)
{
    if (symbolCount_ == 0)
        return;
    cursor.Seek(symbolOffset_);
    FieldDump field(cursor, parseLog_, true);
    // The counter is 32-bit to match the 32-bit symbol count, so a large count cannot wrap it.
    for (std::uint32_t i = 0; i < symbolCount_; ++i) {
        TSymbol symbol;
        symbol.Name = field.Text("Sym.Name");
        symbol.FileIndex = field.Word("Sym.FileIdx");
        symbol.Line = field.Word("Sym.LineNo");
        symbol.SectionIndex = field.Word("Sym.SectIdx");
        symbol.Offset = field.Offset("Sym.Offset");
        symbol.LineRecord = field.DWord("Sym.MLineIdx");
        symbol.Subroutine = field.Word("Sym.FnIdx");
        symbol.MacroLevel = field.Byte("Sym.MacDepth");
        symbol.MacroNumber = field.Byte("Sym.MacIdx");
        symbols_.push_back(std::move(symbol));
    }
}

void TObjFile::ParseFixups(TObjCursor& cursor)
{
    if (fixupCount_ == 0)
        return;
    cursor.Seek(fixupOffset_);
    FieldDump field(cursor, parseLog_, true);
    for (std::uint32_t i = 0; i < fixupCount_; ++i) {
        TFixup fixup;
        fixup.SourceFile = field.Text("Mod.SrcFile");
        fixup.Line = field.Word("Mod.LineNo");
        fixup.SectionIndex = field.Word("Mod.SectIdx");
        fixup.Offset = field.Offset("Mod.Offset");
        fixup.LineRecord = field.DWord("Mod.MLineIdx");
        fixup.Subroutine = field.Word("Mod.FnIdx");
        fixup.MacroLevel = field.Byte("Mod.MacDepth");
        fixup.MacroNumber = field.Byte("Mod.MacIdx");
        fixup.Expression = field.Text("Mod.Expr");
        fixup.Data = field.Flag("Mod.Data");
        fixup.CodeOffset = field.Offset("Mod.Code");
        // The record's shape depends on the Data flag. Fields the record lacks keep their
        // defaults, for example InstructionLength stays 0 on an absolute code fix-up.
        if (fixup.Data) {
            fixup.CopyCount = field.DWord("Mod.Copies");
            fixup.DataSize = field.Byte("Mod.DataSize");
        } else {
            fixup.EncodingRule = field.Text("Mod.Rule");
            fixup.Relative = field.Flag("Mod.Relative");
            if (fixup.Relative)
                fixup.InstructionLength = field.Byte("Mod.InstLen");
        }
        fixups_.push_back(std::move(fixup));
    }
}

void TObjFile::CheckLinkState()
{
    // A file with no public names is reported but still kept.
    if (publics_.empty())
        errorLog_.Add(FormatText(Msg::kNoPublic, Msg::kNoPublicCode));
    if (!fixups_.empty()) {
        errorLog_.Add(FormatText(Msg::kFixupsLeft, Msg::kFixupsLeftCode, static_cast<int>(fixups_.size())));
        // Fix-ups and externals are numbered from 1 in the logs, while ListSymbols numbers symbols
        // from 0.
        int n = 0;
        for (const TFixup& fixup : fixups_) {
            ++n;
            errorLog_.Add(FormatText(Msg::kFixupItem, n, fixup.Expression.c_str()));
            listingLog_.Add(FormatText(Msg::kFixupListing, n, fixup.SourceFile.c_str(), fixup.Line, fixup.Offset,
                                       fixup.Expression.c_str()));
        }
    }
    // Symbols are listed whether or not any errors were reported above.
    ListSymbols();
    if (!externals_.empty()) {
        errorLog_.Add(FormatText(Msg::kExternalsUsed, Msg::kExternalsCode, static_cast<int>(externals_.size())));
        int n = 0;
        for (const std::string& name : externals_)
            errorLog_.Add(FormatText(Msg::kExternalItem, ++n, name.c_str()));
    }
}

void TObjFile::ListSymbols()
{
    // Each symbol gives ten step-log lines and one listing-log line, both tagged with the same
    // index.
    int index = 0;
    for (const TSymbol& symbol : symbols_) {
        stepLog_.Add(FormatText(Msg::kSymbolHead, index));
        stepLog_.Add(FormatText("        name    : %s ", symbol.Name.c_str()));
        stepLog_.Add(FormatText("        FileIdx : %d ", symbol.FileIndex));
        stepLog_.Add(FormatText("        LineNo  : %d ", symbol.Line));
        stepLog_.Add(FormatText("        SectIdx : %d ", symbol.SectionIndex));
        stepLog_.Add(FormatText("        Offset  : %u ", symbol.Offset));
        stepLog_.Add(FormatText("        MLineIdx: %u ", symbol.LineRecord));
        stepLog_.Add(FormatText("        FnIdx   : %d ", symbol.Subroutine));
        stepLog_.Add(FormatText("        MacDepth: %d ", symbol.MacroLevel));
        stepLog_.Add(FormatText("        MacIdx  : %d ", symbol.MacroNumber));
        listingLog_.Add(FormatText(Msg::kSymbolListing, index, symbol.FileIndex, symbol.Line, symbol.LineRecord,
                                   symbol.Name.c_str()));
        ++index;
    }
}
