/*
 * Tests the MHTML unpacker, the help browser's display of .mht pages, and the RTF reader on
 * hand-written RTF and on the RTF writer's output. PngBytes and TwoPartPage build a two-part web
 * archive in memory: an HTML part in quoted-printable with a soft line break, and a PNG picture in
 * base64, both with a Content-Location under the same folder.
 */
#include "tests/ui/UiTestSandbox.h"

#include "ui/HelpBrowser.h"
#include "ui/MhtmlPage.h"
#include "ui/RtfReader.h"
#include "ui/RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

QByteArray PngBytes()
{
    // A small red image encoded to PNG in memory, so the unpacked picture can be compared byte for
    // byte.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray TwoPartPage(const QByteArray& png)
{
    // The boundary parameter sits on a tab-indented continuation line; parts begin with the
    // boundary plus two leading dashes and the last one also ends with two dashes.
    return "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/related;\r\n"
           "\tboundary=\"----=_NextPart_01\"; type=\"text/html\"\r\n\r\n"
           "This is a multi-part message in MIME format.\r\n\r\n"
           "------=_NextPart_01\r\n"
           "Content-Type: text/html; charset=\"utf-8\"\r\n"
           "Content-Transfer-Encoding: quoted-printable\r\n"
           "Content-Location: file:///C:/help/size.htm\r\n\r\n"
           "<html><body><p class=3D\"t\">Size =E5=A4=A7=E5=B0=8F table with a long line that is=\r\n"
           " folded</p><img src=3D\"size_files/pic.png\"></body></html>\r\n"
           "------=_NextPart_01\r\n"
           "Content-Type: image/png\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-Location: file:///C:/help/size_files/pic.png\r\n\r\n" +
        png.toBase64() +
        "\r\n"
        "------=_NextPart_01--\r\n";
}

} // namespace

TEST(Mhtml, UnpacksThePageAndItsPictures)
{
    const QByteArray png = PngBytes();
    TMhtmlPage page;
    QString error;
    ASSERT_TRUE(page.Unpack(TwoPartPage(png), error)) << error.toStdString();
    // The soft break "=\r\n" is dropped and the =XX escapes are read as UTF-8, so the paragraph is
    // one line holding the two characters given here.
    EXPECT_TRUE(page.Html.contains("<p class=\"t\">Size \u5927\u5c0f table with a long line that is folded</p>")) << page.Html.toStdString();
    // The picture is found by the relative src of the img, although its Content-Location is an
    // absolute file URL.
    const QByteArray* picture = page.Resource("size_files/pic.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(*picture, png);
}

TEST(Mhtml, RejectsWhatIsNoPage)
{
    const struct {
        const char* Bytes;
        const char* Error;
    } cases[] = {
        {"", "no multipart boundary"},
        {"Content-Type: text/html\r\n\r\n<html></html>", "no multipart boundary"},
        {"Content-Type: multipart/related; boundary=b\r\n\r\n--b\r\nContent-Type: image/png\r\n\r\nxx\r\n--b--\r\n", "no HTML part"},
    };
    for (const auto& c : cases) {
        TMhtmlPage page;
        QString error;
        EXPECT_FALSE(page.Unpack(c.Bytes, error));
        EXPECT_EQ(error, c.Error);
    }
}

TEST(Mhtml, QuotedPrintableEdgeCases)
{
    // A valid escape is decoded and a soft break with a bare newline joined, while =ZZ, which is
    // no hex, and a trailing =4 with one digit are kept as written.
    EXPECT_EQ(DecodeQuotedPrintable("a=3Db=\nc=ZZd=4"), "a=bc=ZZd=4");
}

TEST(HelpBrowser, ShowsAnMhtPageWithItsPictures)
{
    UiTestSandbox sandbox;
    const QByteArray png = PngBytes();
    sandbox.Write("Help/size_table_en.mht", TwoPartPage(png).toStdString());
    THelpBrowser browser;
    browser.Navigate(sandbox.Path("Help/size_table_en.mht"));
    EXPECT_FALSE(browser.PageMissing());
    EXPECT_TRUE(browser.toPlainText().contains("Size \u5927\u5c0f table"));
    // The browser registers the picture as an image resource under the path the page refers to.
    const QVariant picture = browser.document()->resource(QTextDocument::ImageResource, QUrl("size_files/pic.png"));
    EXPECT_TRUE(picture.isValid());
}

TEST(RtfReader, ReadsTextColoursAndCharacters)
{
    const struct {
        const char* Rtf;
        const char* Text;
    } cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}Hello\\par World}", "Hello\nWorld"},
        {"{\\rtf1 a\\line b\\tab c \\{x\\}}", "a\nb\tc {x}"},
        {"{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4\\'a4\\'e5 \\u-28023?\\u25991?}", "\u4e2d\u6587 \u9289\u6587"},
        {"{\\rtf1 caf\\'e9{\\*\\generator Writer;}!}", "caf\u00e9!"},
        {"{\\rtf1 {\\pict 0a0b0c}x\\u70000?}", "x\ufffd"},
        {"{\\rtf1 unclosed {\\b bold", "unclosed bold"},
    };
    for (const auto& c : cases) {
        QTextDocument document;
        ReadRtf(c.Rtf, document);
        EXPECT_EQ(document.toPlainText().replace(QChar::ParagraphSeparator, '\n'), QString::fromUtf8(c.Text)) << c.Rtf;
    }
}

TEST(RtfReader, ReadsBackWhatTheConsoleWrites)
{
    QTextDocument written;
    QTextCursor cursor(&written);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    cursor.insertText("red \u932f", red);
    cursor.insertBlock();
    QTextCharFormat blue;
    blue.setForeground(QColor(0, 0, 255));
    cursor.insertText("blue", blue);
    QTextDocument read;
    // A round trip: each fragment's colour must come back on the same block.
    ReadRtf(WriteRtf(written), read);
    EXPECT_EQ(read.toPlainText(), "red \u932f\nblue");
    const QTextBlock second = read.findBlockByNumber(1);
    EXPECT_EQ(second.begin().fragment().charFormat().foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(read.begin().begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
}
