/*
 * Reads a message console back for tests: the text of each line in order, and the foreground
 * colour of a line's first text fragment.
 */
#pragma once

#include "ui/MsgConsole.h"
#include "ui/TColor.h"

#include <QStringList>
#include <QTextBlock>

// The console's lines and the colour each starts in.
inline QStringList ConsoleLines(const TMsgConsole& console)
{
    QStringList lines;
    for (int i = 0; i < console.LineCount(); ++i)
        lines << console.LineText(i);
    return lines;
}

inline TColor ConsoleLineColour(const TMsgConsole& console, int line)
{
    // The line number is taken as the number of a block in the console's document.
    const QTextBlock block = console.document()->findBlockByNumber(line);
    return toTColor(block.begin().fragment().charFormat().foreground().color());
}
