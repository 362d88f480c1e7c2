/*
 * Tests the small dialogs, each in a fresh UiTestSandbox that supplies files and the message book.
 * Covered are chip selection from the body list, the command table's help-page fallbacks and saved
 * geometry, and the size table's not-found text. Also covered are the message form's diagram, the
 * confirm table header, the about box and the under-construction window. BmpBytes makes in-memory
 * BMP images of a chosen size for forms that load bitmaps.
 */
#include "tests/ui/RecordingUiServices.h"
#include "tests/ui/UiTestSandbox.h"

#include "ui/AboutForm.h"
#include "ui/CmdTableForm.h"
#include "ui/ConfirmTableForm.h"
#include "ui/HelpBrowser.h"
#include "ui/MsgForm.h"
#include "ui/SelectChipForm.h"
#include "ui/SizeTableForm.h"
#include "ui/TColor.h"
#include "ui/UnderConstructionForm.h"

#include "core/Cfgprofile.h"
#include "core/Global.h"

#include <QBuffer>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The first name is padded with spaces, so the test can see that the returned name is trimmed.
constexpr const char* BodyList = "<BodyList><body><name> N6C31KT </name></body><body><name>N2KW8Re</name></body></BodyList>";

std::string BmpBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

} // namespace

TEST(SelectChip, ReturnsTheTrimmedRawNameByOkOrDoubleClick)
{
    UiTestSandbox sandbox;
    sandbox.WriteExm("Sys/xml/BodyList.exm", BodyList);
    // Tab-separated line of the key and three texts; the list shows the first text after the raw
    // name.
    sandbox.LoadMsgBook("N2KW8Re\tN2 (KW8)\tN2 (KW8) tw\tN2 (KW8) cn\r\n");
    TSelectChipForm form;
    form.FormCreate();
    form.InitTexts();
    form.show();
    EXPECT_EQ(form.lbBody->item(1)->text(), "N2 (KW8)");
    // With no pick made, the first body's trimmed name is returned.
    EXPECT_EQ(form.GetChipName(), "N6C31KT");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Escape must not close this form.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    QListWidgetItem* second = form.lbBody->item(1);
    const QPoint at = form.lbBody->visualItemRect(second).center();
    // The click selects the second row; the double-click then accepts the dialog.
    QTest::mouseClick(form.lbBody->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(form.lbBody->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetChipName(), "N2KW8Re");
    EXPECT_TRUE(Recorder().Calls.isEmpty());
}

TEST(SelectChip, AMissingBodyListIsReportedAndGivesNoName)
{
    UiTestSandbox sandbox;
    TSelectChipForm form;
    form.FormCreate();
    form.show();
    const QString expected = QString::fromStdString("error: [X] System Error !\n\nfile not found  : " + sandbox.Path("Sys/xml/BodyList.exm"));
    EXPECT_EQ(Recorder().Calls, QStringList({expected}));
    EXPECT_EQ(form.GetChipName(), "");
}

TEST(CmdTable, FallsBackFromHtmToMhtToTheNoTablePage)
{
    const struct {
        const char* Book;
        std::vector<const char*> Files;
        const char* Shown;
    } cases[] = {
        {"", {"Help/NoCmdTable.htm"}, "Help/NoCmdTable.htm"},
        {"file.cmdtable.n6c31kt\tcmd_n6.htm\tx\ty\r\n", {"Help/NoCmdTable.htm", "Help/cmd_n6.htm"}, "Help/cmd_n6.htm"},
        {"file.cmdtable.n6c31kt\tcmd_n6.htm\tx\ty\r\n", {"Help/NoCmdTable.htm", "Help/cmd_n6.mht"}, "Help/cmd_n6.mht"},
        {"file.cmdtable.n6c31kt\tcmd_n6.htm\tx\ty\r\n", {"Help/NoCmdTable.htm"}, "Help/NoCmdTable.htm"},
    };
    for (const auto& c : cases) {
        UiTestSandbox sandbox;
        sandbox.LoadMsgBook(c.Book);
        for (const char* file : c.Files)
            sandbox.Write(file, "Content-Type: multipart/related; boundary=b\r\n\r\n--b\r\nContent-Type: text/html\r\n\r\n<p>page</p>\r\n--b--\r\n");
        TCmdTableForm form;
        form.ShortCode = "n6c31kt";
        form.show();
        EXPECT_EQ(form.WebBrowser->CurrentPath(), sandbox.Path(c.Shown));
        EXPECT_FALSE(form.WebBrowser->PageMissing());
        form.close();
    }
}

TEST(CmdTable, GeometryPersistsAndZeroKeepsThePresentValue)
{
    UiTestSandbox sandbox;
    // Left 0 means keep the present x (33 from move), while width 600 is applied; closing writes
    // the real geometry back to the profile file.
    CfgProfile["cmdtab.win.left"].Number = 0;
    CfgProfile["cmdtab.win.width"].Number = 600;
    TCfgProfile& profile = CfgProfile;
    TCmdTableForm form;
    form.move(33, 44);
    form.show();
    EXPECT_EQ(form.pos().x(), 33);
    EXPECT_EQ(form.width(), 600);
    form.close();
    TCfgProfile saved;
    ASSERT_TRUE(saved.LoadFromFile(profile.FileName));
    EXPECT_EQ(saved.GetInt("cmdtab.win.width", -1), 600);
    EXPECT_EQ(saved.GetInt("cmdtab.win.left", -1), form.geometry().x());
}

TEST(SizeTable, ShowsThePageOfTheLanguageOrOurNotFoundText)
{
    UiTestSandbox sandbox;
    // Language tw selects size_table_tw.mht, which is absent, so the not-found text names that
    // path.
    AppGlobal().WriteLanguage("tw");
    TSizeTableForm form;
    form.show();
    EXPECT_TRUE(form.WebBrowser->PageMissing());
    EXPECT_EQ(form.WebBrowser->toPlainText().toStdString(), "file not found : " + sandbox.Path("Help/size_table_tw.mht"));
}

TEST(MsgForm, AMissingDiagramIsNamedInRedAtTenTen)
{
    UiTestSandbox sandbox;
    TMsgForm form;
    form.DiagramName = "pic9";
    form.show();
    EXPECT_EQ(form.Panel_Image->MissingText().toStdString(), "file not found : " + sandbox.Path("sys/diagram/pic9.bmp"));
    const QImage image = form.Panel_Image->grab().toImage();
    int reds = 0;
    // Scans a 50 by 20 area from (10,10) for strongly red pixels; the corner at (5,5) must stay
    // the white background.
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 60; ++x) {
            const QColor c = image.pixelColor(x, y);
            reds += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    }
    EXPECT_GT(reds, 0);
    EXPECT_EQ(image.pixelColor(5, 5), fromTColor(clWhite));
}

TEST(MsgForm, ALargeDiagramGrowsTheWindowKeepingItsMargins)
{
    UiTestSandbox sandbox;
    sandbox.Write("sys/diagram/pic0.bmp", BmpBytes(700, 400));
    TMsgForm form;
    form.layout()->activate();
    // Activating the layout first gives real sizes, so the difference is the form's margins around
    // the panel.
    const QSize margins = form.size() - form.Panel_Image->size();
    form.DiagramName = "pic0";
    form.show();
    EXPECT_EQ(form.size(), QSize(700, 400) + margins);
    // A short wait lets posted layout events resize the panel to the image.
    QTest::qWait(1);
    EXPECT_EQ(form.Panel_Image->size(), QSize(700, 400));
}

TEST(ConfirmTable, HeaderLinesAreTheFilesLines)
{
    UiTestSandbox sandbox;
    // Without the file there are no lines; with CRLF text, each line comes back without its line
    // end.
    EXPECT_TRUE(TConfirmTableForm().HeaderLines.empty());
    sandbox.Write("SYS/confirmtable.header", "<!DOCTYPE html>\r\n<html>\r\n<head></head>\r\n");
    EXPECT_EQ(TConfirmTableForm().HeaderLines, (std::vector<std::string>{"<!DOCTYPE html>", "<html>", "<head></head>"}));
}

TEST(About, ShowsLogoStampAndTheBookLine)
{
    UiTestSandbox sandbox;
    sandbox.Write("SYS/logo.bmp", BmpBytes(64, 64));
    sandbox.LoadMsgBook("about.note\tOur note\tx\ty\r\n");
    BuildStamp = "[ Dec 12 2026 ]   14:00:00";
    TAboutForm form;
    form.FormCreate();
    form.show();
    EXPECT_EQ(form.bmpLogo->pixmap().size(), QSize(64, 64));
    // The label puts a space before the stamp and appends " built".
    EXPECT_EQ(form.txBuildDate->text(), " [ Dec 12 2026 ]   14:00:00 built");
    EXPECT_EQ(form.txNote->text(), "Our note");
    EXPECT_FALSE(form.txVersion->text().isEmpty());
}

TEST(UnderConstruction, CaptionedFromTheBookAndClosedByAClick)
{
    UiTestSandbox sandbox;
    TUnderConstructionForm form;
    form.InitTexts();
    EXPECT_EQ(form.windowTitle(), "Under Construction !");
    form.show();
    // A click on the image hides the form.
    QTest::mouseClick(form.Image1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}
