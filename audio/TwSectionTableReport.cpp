/*
 * Assigns each section its address and reports the section table as aligned text lines or as HTML
 * table rows. LayoutSections places the sections one after another from a base address and opens
 * each section's coded data if needed to read its size. ConfirmCells builds the seven cells of one
 * section and refreshes its checksum from the source file on every call. Both report writers take
 * their cells from ConfirmCells: the text writer pads each column to its widest cell, and the HTML
 * writer rewrites the index, name and codec cells.
 */
#include "audio/TwSectionTable.h"

#include "core/Htmlfile.h"
#include "core/Md5.h"
#include "core/Utilities.h"

#include "platform/Error.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace {

// The seven columns match the seven cells ConfirmCells returns, in that order; kIndex, kName and
// kCodec are positions in that vector.
constexpr int kColumns = 7;
constexpr int kIndex = 0;
constexpr int kName = 1;
constexpr int kCodec = 2;

std::string HexChecksum(std::uint32_t sum)
{
    char text[16];
    // Eight upper-case hex digits, zero-padded: a sum of 0x1A prints as "0000001A".
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(sum));
    return text;
}

// The rates and the duration line up on the right.
bool PadsLeft(int column)
{
    // Columns 3, 4 and 5 are the sample rate, play rate and duration cells of ConfirmCells.
    return column >= 3 && column <= 5;
}

std::string Kbps(const TTwSection& section)
{
    // Integer division truncates: 128000 gives "128kbps" and 127999 gives "127kbps".
    return std::to_string(section.BitRate / 1000) + "kbps";
}

} // namespace

std::int32_t TTwSectionTable::LayoutSections(std::int32_t base)
{
    // The running address is summed in 64 bits and narrowed when stored.
    std::int64_t address = base;
    for (int i = 0; i < Count(); ++i) {
        TTwSection& section = *GetSection(i);
        // Each address is base plus the sizes of the earlier sections: base 0x100 with sizes 10
        // and 20 gives 0x100 and 0x10A, and the call returns 0x11E.
        section.Address = static_cast<std::int32_t>(address);
        if (!section.CodedData.IsOpen())
            section.CodedData.Open();
        address += section.CodedData.GetSize();
    }
    // This is the first address past the last section, or base itself when there are no sections.
    return static_cast<std::int32_t>(address);
}

std::vector<std::string> TTwSectionTable::ConfirmCells(int index)
{
    TTwSection& section = *GetSection(index);
    try {
        // A tw::Error from reading the file stores 0, which the report shows as "00000000".
        section.CheckSum = FileChecksum(section.SourcePath.Get());
    } catch (const tw::Error&) {
        section.CheckSum = 0;
    }
    std::string codec = section.GetModelStr();
    // SBC codecs get ".CR<n>" and MP3 gets ".<kbps>"; any other model shows the bare model string.
    if (section.Model == enc::SBC)
        codec += ".CR" + std::to_string(section.CR.load());
    else if (section.Model == enc::MP3)
        codec += "." + Kbps(section);
    return {"Section(" + std::to_string(index) + ")", section.FileName.Get(), codec, section.GetSampleRateText(),
            section.GetPlayRateText(), section.GetDurationText(), HexChecksum(section.CheckSum)};
}

void TTwSectionTable::ConfirmTable_ToText(TLogFile& log)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<int> widths(kColumns, 0);
    for (int i = 0; i < Count(); ++i) {
        rows.push_back(ConfirmCells(i));
        for (int column = 0; column < kColumns; ++column) {
            std::string& cell = rows.back()[static_cast<std::size_t>(column)];
            // An empty cell becomes one space, so every column is at least one wide.
            cell = cell.empty() ? " " : cell;
            int& width = widths[static_cast<std::size_t>(column)];
            width = std::max(width, static_cast<int>(platform::Utf8Length(cell)));
        }
    }
    for (auto& row : rows) {
        std::string line;
        for (int column = 0; column < kColumns; ++column) {
            const int width = widths[static_cast<std::size_t>(column)];
            // Each padded cell is followed by one space as the column gap.
            line += PadText(row[static_cast<std::size_t>(column)], PadsLeft(column) ? -width : width, true) + " ";
        }
        log.Add(line);
    }
}

void TTwSectionTable::ConfirmTable_ToHtml(THtmlFile& html)
{
    html.BeginTable("sect_tab");
    html.Add_TableCaption("sect_title", "Section Table", kColumns);
    // The header uses the same cell framing as the data rows: ".|." before each cell and "#" after
    // it.
    html.Add_TableRow("sect_h", "  .|.| Index # .|.| Name # .|.| Codec # .|.| Sample Rate # .|.| Play Rate # .|.| Duration # .|.| Check Sum ");
    for (int i = 0; i < Count(); ++i) {
        std::vector<std::string> cells = ConfirmCells(i);
        const TTwSection& section = *GetSection(i);
        // A non-breaking space keeps "Section" and its number on one line.
        cells[kIndex] = "Section&nbsp;(" + std::to_string(i) + ")";
        cells[kName] = THtmlFile::CellText(cells[kName]);
        // MP3 codec text is rebuilt as "mp3.<kbps>". Other non-SBC models are framed with spaces.
        // SBC keeps the ".CR" text from ConfirmCells.
        if (section.Model == enc::MP3)
            cells[kCodec] = "mp3." + Kbps(section) + "  ";
        else if (section.Model != enc::SBC)
            cells[kCodec] = " " + section.GetModelStr() + " ";
        std::string row;
        for (const std::string& cell : cells)
            row += ".|.|" + cell + "#";
        html.Add_TableRow("", row);
    }
    html.EndTable(1);
}
