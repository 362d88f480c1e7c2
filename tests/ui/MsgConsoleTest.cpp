/*
 * Tests TMsgConsole, the coloured line log, through its public calls and its document. Lines and
 * ColourOfLine read text and colour back per line. Console sets the protected append mode and the
 * time-stamp option. The tests cover the line limit at either end, the colour carried from line to
 * line, Add joining the current line, time stamps, painting and saving as RTF.
 */
#include "tests/ui/UiTestSandbox.h"

#include "ui/MsgConsole.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

QStringList Lines(const TMsgConsole& console)
{
    QStringList lines;
    for (int i = 0; i < console.LineCount(); ++i)
        lines << console.LineText(i);
    return lines;
}

QColor ColourOfLine(const TMsgConsole& console, int line)
{
    const QTextBlock block = console.document()->findBlockByNumber(line);
    // The colour of a line is taken from its first text fragment.
    return block.begin().fragment().charFormat().foreground().color();
}

struct Console : TMsgConsole {
    Console(bool append, bool stamp)
    {
        bAppendMode = append;
        SetHasTimeStamp(stamp);
    }
};

} // namespace

TEST(MsgConsole, TheLimitDropsOneLineAtTheFarEnd)
{
    for (const bool append : {true, false}) {
        Console console(append, false);
        console.SetMaxLineCnt(3);
        for (const char* text : {"a", "b", "c", "d"})
            console.AddLine(text, clNone);
        // Append mode drops the oldest line "a" from the top. Prepend mode puts new lines first
        // and drops "a" from the bottom.
        EXPECT_EQ(Lines(console), append ? QStringList({"b", "c", "d"}) : QStringList({"d", "c", "b"}));
        // A lowered limit stops growth; it does not shrink what is held.
        console.SetMaxLineCnt(1);
        // AddLine returns the line count, still 3.
        EXPECT_EQ(console.AddLine("e", clNone), 3);
    }
}

TEST(MsgConsole, LimitsOfZeroOrLessAreIgnored)
{
    Console console(true, false);
    for (int ignored : {0, -5}) {
        console.SetMaxLineCnt(ignored);
        // The default limit of 1000 stays.
        EXPECT_EQ(console.GetMaxLineCnt(), 1000);
    }
}

TEST(MsgConsole, TheColourCarriesOverAndStartsBlack)
{
    Console console(true, false);
    console.AddLine("first", clNone);
    console.AddLine("x", clRed);
    console.AddLine("y", clNone);
    EXPECT_EQ(ColourOfLine(console, 0), fromTColor(clBlack));
    EXPECT_EQ(ColourOfLine(console, 2), fromTColor(clRed));
}

TEST(MsgConsole, AddContinuesTheCurrentLine)
{
    Console append(true, false);
    EXPECT_EQ(append.AddLine("abc", clNone), 1);
    // Add joins the current line, so the count stays 1.
    EXPECT_EQ(append.Add("def", clNone), 1);
    EXPECT_EQ(Lines(append), QStringList({"abcdef"}));

    Console prepend(false, false);
    EXPECT_EQ(prepend.Add("first", clNone), 1);
    prepend.AddLine("top", clNone);
    prepend.Add("+", clNone);
    // In prepend mode the current line is the top one, so "+" joins "top".
    EXPECT_EQ(Lines(prepend), QStringList({"top+", "first"}));
}

TEST(MsgConsole, TimeStampThenTwoBlanksInBothModes)
{
    for (const bool append : {true, false}) {
        Console console(append, true);
        console.AddLine("text", clNone);
        const QString line = console.LineText(0);
        EXPECT_TRUE(line.endsWith("  text")) << line.toStdString();
        EXPECT_FALSE(line.endsWith("   text"));
        // Exactly two blanks end the time stamp, and the stamp makes the line longer than 12
        // characters.
        EXPECT_GT(line.size(), 12);
    }
}

TEST(MsgConsole, PaintsTheLineInItsColour)
{
    Console console(true, false);
    console.resize(300, 100);
    QFont font = console.font();
    font.setPointSize(20);
    console.setFont(font);
    // Solid block characters in a 20-point font give enough red pixels to count more than 20.
    console.AddLine("\u2588\u2588\u2588\u2588 MMMM", clRed);
    const QImage image = console.grab().toImage();
    int reds = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            reds += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    EXPECT_GT(reds, 20);
}

TEST(MsgConsole, SavesItsLogAsRichTextWithColours)
{
    UiTestSandbox sandbox;
    Console console(true, false);
    console.AddLine("error \u932f", clRed);
    console.Add("{x}", clBlue);
    const std::string path = sandbox.Path("log.rtf");
    ASSERT_TRUE(console.SaveRtf(QString::fromStdString(path)));
    const std::string rtf = twtest::ReadFileBytes(path);
    // The colour table lists red, then blue. Each line refers to its colour by index, cf1 and cf2.
    EXPECT_NE(rtf.find("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\cf1\\f0 error \\u-27857?"), std::string::npos) << rtf;
    // Braces in the text are escaped with backslashes.
    EXPECT_NE(rtf.find("\\cf2\\f1 \\{x\\}"), std::string::npos) << rtf;
}
