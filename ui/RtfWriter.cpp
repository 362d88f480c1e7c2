/*
 * Writes a QTextDocument as RTF in two passes. CollectLines turns each block into runs of text,
 * colour and monospace flag. WriteRtf then numbers each distinct colour by first use and writes
 * every run with its \cf index and font, joining blocks with \par. The header declares UTF-8 as
 * the code page, font 0 as the proportional font and font 1 as the monospaced family.
 */
#include "ui/RtfWriter.h"

#include "ui/TColor.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <vector>

namespace {

struct TRun {
    QString Text;
    TColor Colour;
    bool Monospace;
};

// Only the first family is compared.
bool IsMonospace(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return !families.isEmpty() && families.first() == MonospaceFamily;
}

std::vector<std::vector<TRun>> CollectLines(const QTextDocument& document)
{
    std::vector<std::vector<TRun>> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        std::vector<TRun>& line = lines.emplace_back();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // A fragment with no explicit foreground is written as black.
            const TColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? toTColor(format.foreground().color()) : clBlack;
            line.push_back({fragment.text(), colour, IsMonospace(format)});
        }
    }
    return lines;
}

std::string EscapeText(const QString& text)
{
    std::string out;
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        // RTF's three special characters are escaped, printable ASCII is copied, and a tab becomes
        // \tab.
        if (unit == '\\' || unit == '{' || unit == '}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit == '\t') {
            out += "\\tab ";
        } else {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
        }
    }
    return out;
}

std::string ColourTable(const std::vector<TColor>& colours)
{
    // The leading ';' makes entry 0 the auto colour, so the colours in use start at 1.
    std::string table = "{\\colortbl ;";
    for (TColor colour : colours) {
        // TColor keeps red in the low byte, then green, then blue.
        table += "\\red" + std::to_string(colour & 0xFF) + "\\green" + std::to_string((colour >> 8) & 0xFF) + "\\blue" +
            std::to_string((colour >> 16) & 0xFF) + ";";
    }
    return table + "}\n";
}

int ColourIndex(std::vector<TColor>& colours, TColor colour)
{
    // Indexes are 1-based and assigned in order of first use; black text and then red text give
    // \cf1 and \cf2.
    for (size_t i = 0; i < colours.size(); ++i) {
        if (colours[i] == colour)
            return static_cast<int>(i) + 1;
    }
    colours.push_back(colour);
    return static_cast<int>(colours.size());
}

} // namespace

std::string WriteRtf(const QTextDocument& document)
{
    const auto lines = CollectLines(document);
    std::vector<TColor> colours;
    std::string body;
    for (size_t i = 0; i < lines.size(); ++i) {
        for (const TRun& run : lines[i]) {
            const int index = ColourIndex(colours, run.Colour);
            body += "\\cf" + std::to_string(index) + (run.Monospace ? "\\f1 " : "\\f0 ") + EscapeText(run.Text);
        }
        // No \par follows the last block, so reading the text back gives the same number of
        // blocks.
        if (i + 1 < lines.size())
            body += "\\par\n";
    }
    // \fs16 sets 8 pt for the whole body.
    return "{\\rtf1\\ansi\\ansicpg65001\\deff0\n{\\fonttbl{\\f0\\fswiss Tahoma;}{\\f1\\fmodern Courier New;}}\n" +
        ColourTable(colours) + "\\pard\\fs16 " + body + "\n}\n";
}
