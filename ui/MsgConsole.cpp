/*
 * Implements a QTextEdit log that keeps its own line counter beside the document. AddLine first
 * drops the oldest line when the limit would be passed, then writes one new block. In append mode
 * the block goes at the end; otherwise it goes at the top. Add writes a piece of text into the
 * newest line without counting a new one. Each call repaints at once and returns the count, and
 * the RTF export hands the whole document to WriteRtf.
 */
#include "ui/MsgConsole.h"

#include "ui/RtfWriter.h"

#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QLocale>
#include <QTextBlock>
#include <QTextCursor>

namespace {

QString TimeStampNow()
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Drops the time-zone field 't' from the locale's long time format. trimmed then removes the
    // space it leaves.
    timeFormat.remove('t');
    return locale.toString(now.date(), QLocale::ShortFormat) + " " + locale.toString(now.time(), timeFormat.trimmed());
}

} // namespace

TMsgConsole::TMsgConsole(QWidget* parent) : QTextEdit(parent)
{
    setTextColor(fromTColor(clBlack));
}

void TMsgConsole::SetMaxLineCnt(int count)
{
    if (count > 0)
        maxLineCnt_ = count;
}

QTextCharFormat TMsgConsole::CurrentFormat(TColor colour)
{
    // clNone leaves the stored colour, so later calls with clNone go on writing in the last colour
    // given.
    if (colour != clNone)
        currentColour_ = colour;
    QTextCharFormat format;
    format.setForeground(fromTColor(currentColour_));
    return format;
}

void TMsgConsole::Clear()
{
    clear();
    lineCount_ = 0;
}

QString TMsgConsole::LineText(int index) const
{
    return document()->findBlockByNumber(index).text();
}

void TMsgConsole::DeleteFirstLine()
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TMsgConsole::DeleteLastLine()
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TMsgConsole::DropLineForLimit(bool first)
{
    // Drops a line only when one more would pass the limit. With maxLineCnt_ 1000 and 1000 lines
    // held, one line goes before the 1001st is written.
    if (lineCount_ + 1 <= maxLineCnt_ || lineCount_ == 0)
        return;
    // A single remaining line is removed by clearing the whole console, which also resets the
    // count.
    if (lineCount_ == 1) {
        Clear();
        return;
    }
    // In append mode the oldest line is the first block. Otherwise new lines go on top, so the
    // oldest is the last block.
    first ? DeleteFirstLine() : DeleteLastLine();
    --lineCount_;
}

int TMsgConsole::AddLine(const QString& text, TColor colour)
{
    const QString line = hasTimeStamp_ ? TimeStampNow() + "  " + text : text;
    const QTextCharFormat format = CurrentFormat(colour);
    DropLineForLimit(bAppendMode);
    QTextCursor cursor(document());
    if (bAppendMode) {
        cursor.movePosition(QTextCursor::End);
        // The first line needs no new block: it goes into the empty document's only block.
        if (lineCount_ > 0)
            cursor.insertBlock();
    } else if (lineCount_ > 0) {
        // The cursor starts at position 0, so the new empty block lands before the current first
        // line. The text is then written into that block.
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Start);
    }
    cursor.setCharFormat(format);
    cursor.insertText(line, format);
    ++lineCount_;
    return Repainted();
}

int TMsgConsole::Add(const QString& text, TColor colour)
{
    QTextCharFormat format = CurrentFormat(colour);
    // Pieces are written in the monospace family, while AddLine keeps the widget's font.
    format.setFontFamilies(QStringList{MonospaceFamily});
    QTextCursor cursor(document());
    if (bAppendMode)
        cursor.movePosition(QTextCursor::End);
    else
        cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(text, format);
    // A piece in an empty console counts as its first line; later pieces leave the count
    // unchanged.
    if (lineCount_ == 0)
        lineCount_ = 1;
    return Repainted();
}

int TMsgConsole::Repainted()
{
    // repaint draws at once rather than waiting for the event loop, so messages appear even while
    // the caller keeps the loop busy.
    viewport()->repaint();
    return lineCount_;
}

std::string TMsgConsole::ToRtf() const
{
    return WriteRtf(*document());
}

bool TMsgConsole::SaveRtf(const QString& path) const
{
    return platform::WriteFileAtomically(path.toStdString(), ToRtf());
}
