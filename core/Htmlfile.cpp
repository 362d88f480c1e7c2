/*
 * Turns compact row descriptions into HTML table lines and passes each finished line to the
 * inherited Add. A row text is split at "#" into cells, and each cell at "|" into class, span and
 * text. GetSpan reads the span part, and CellText escapes texts so that they survive this
 * splitting. Malformed rows, cells or spans raise tw::Error carrying the offending text.
 */
#include "core/Htmlfile.h"

#include "core/Simplescanner.h"
#include "core/Utilities.h"
#include "platform/Error.h"
#include "platform/TextCase.h"

#include <vector>

namespace {

constexpr const char* kInvalidRow = "System Error ! { THtmlFile::Add_TableRow, 83}\n\ninvalid table row of html : ";
constexpr const char* kInvalidCell = "System Error ! { THtmlFile::Add_TableRow, 101}\n\ninvalid td-definition : ";
constexpr const char* kNegativeSpan = "System Error ! { THtmlFile::GetSpan, 62}\n\ninvalid table span  : ";
constexpr const char* kUnknownSpan = "System Error ! { THtmlFile::GetSpan, 67}\n\ninvalid table span  : ";

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

std::string Cell(std::string_view cell)
{
    std::vector<std::string> fields;
    // Exactly three fields are required, so any "|" in a cell's text must first be turned into an
    // entity by CellText.
    if (TokenizeToList(cell, fields, "|", "") != 3)
        throw tw::Error(kInvalidCell + std::string(cell));
    int columnSpan = 1;
    int rowSpan = 1;
    THtmlFile::GetSpan(fields[1], columnSpan, rowSpan);
    std::string html = "<td";
    // Example: "hd|c2|x" gives <td class="hd" colspan="2"> x</td>. A class of "." and spans of 1
    // produce no attribute.
    if (fields[0] != ".")
        html += " class=" + Quoted(fields[0]);
    if (columnSpan != 1)
        html += " colspan=" + Quoted(std::to_string(columnSpan));
    if (rowSpan != 1)
        html += " rowspan=" + Quoted(std::to_string(rowSpan));
    return html + "> " + fields[2] + "</td>";
}

} // namespace

void THtmlFile::BeginTable(std::string_view cssClass)
{
    Add("<table class=" + Quoted(cssClass) + " >");
}

void THtmlFile::Add_TableCaption(std::string_view cssClass, std::string_view text, int columns)
{
    Add("<tr class=" + Quoted(cssClass) + "><td colspan=" + Quoted(std::to_string(columns)) + ">" + std::string(text) +
        "</td></tr>");
}

void THtmlFile::Add_TableRow(std::string_view rowClass, std::string_view cells)
{
    std::vector<std::string> cellTexts;
    // Only a row with no cells at all is rejected here; each cell is checked separately by Cell.
    if (TokenizeToList(cells, cellTexts, "#", "") == 0)
        throw tw::Error(kInvalidRow + std::string(cells));
    std::string line = rowClass.empty() ? "<tr>" : "<tr  class=" + Quoted(rowClass) + ">";
    for (const std::string& cell : cellTexts)
        line += Cell(cell);
    Add(line + "</tr>");
}

void THtmlFile::EndTable(int count)
{
    Add("</table>");
    for (int i = 0; i < count; ++i)
        Add("<p> </p>");
}

std::string THtmlFile::CellText(std::string_view text)
{
    if (text.empty())
        return " ";
    std::string cell;
    for (const char c : text) {
        switch (c) {
        case '&': cell += "&amp;"; break;
        case '<': cell += "&lt;"; break;
        case '>': cell += "&gt;"; break;
        case '"': cell += "&quot;"; break;
        case '#': cell += "&num;"; break;
        case '|': cell += "&vert;"; break;
        default: cell += c;
        }
    }
    return cell;
}

void THtmlFile::GetSpan(std::string_view span, int& columnSpan, int& rowSpan)
{
    columnSpan = 1;
    rowSpan = 1;
    // "." keeps the default spans of 1 and 1.
    if (span == ".")
        return;
    std::vector<std::string> tokens;
    // The span text is folded so that "C2" and "c2" read alike. Example: "c2,r3" gives columnSpan
    // 2 and rowSpan 3; a later token with the same letter overrides an earlier one.
    TokenizeToList(platform::FoldCase(span), tokens, ",", "");
    for (const std::string& token : tokens) {
        // The text after the first letter is parsed as the number, and the first letter then
        // chooses which span it sets.
        const std::int32_t number = ParseNumber(std::string_view(token).substr(1));
        if (number < 0)
            throw tw::Error(kNegativeSpan + token);
        if (token.front() == 'c')
            columnSpan = number;
        else if (token.front() == 'r')
            rowSpan = number;
        else
            throw tw::Error(kUnknownSpan + token);
    }
}
