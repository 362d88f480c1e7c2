// The rich-text reader on any bytes: it ends and fills a document. And the text of the input,
// written as rich text by the console's writer, reads back as the same text.
#include "tests/fuzz/FuzzInput.h"

#include "ui/RtfReader.h"
#include "ui/RtfWriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdlib>

namespace {

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// The input as text: line feeds split lines, other control characters become blanks.
QString PlainTextOf(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    for (QChar& c : text) {
        if (c.unicode() < 0x20 && c != '\n' && c != '\t')
            c = ' ';
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureApplication();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument any;
    ReadRtf(twfuzz::Bytes(data, size), any);

    QTextDocument written;
    QTextCursor cursor(&written);
    QTextCharFormat format;
    format.setForeground(QColor(size % 256, 40, 200));
    cursor.insertText(PlainTextOf(input), format);
    QTextDocument read;
    ReadRtf(WriteRtf(written), read);
    if (read.toPlainText() != written.toPlainText())
        twfuzz::Finding("the text changed on its way through rich text");
    return 0;
}
