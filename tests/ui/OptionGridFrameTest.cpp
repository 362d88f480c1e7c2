/*
 * Tests the N6 option grid frame by driving it with real Qt mouse events and reading back both the
 * value tree and the painted pixels. SampleGrid loads the sample program, fills a tree with its
 * option values, hands that tree to the frame and shows grid "keys". The helpers place clicks
 * through the frame's own CellRect, so a test names cells by column and row. RowsGrid loads a
 * small description instead, with the row of option "Far" substituted per test. The frame needs a
 * value tree before ShowGrid. Errors go to Recorder(), which tests clear and then compare message
 * for message.
 */
#include "tests/ui/OptionPagesFixture.h"
#include "tests/ui/RecordingUiServices.h"

#include "ui/N6_OptionGridFrame.h"
#include "ui/TColor.h"

#include "appmodel/Xf_app.h"
#include "core/TextLines.h"
#include "core/Treestream.h"
#include "platform/Error.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fills that locked flag cells and excluded radio choices must paint with; the tests compare them
// exactly against sampled pixels.
const QColor LockFill(255, 230, 230);
const QColor ExcludedFill(230, 230, 230);

// The sample N6 program's grid "keys" in a frame.
class SampleGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tree gets the program's initial option values before the frame is pointed at it, so
        // the first ShowGrid reads real values; on failure the load log is printed.
        ASSERT_TRUE(app.LoadFromFile("N6V73KT", SampleProgramPath())) << app.Log().GetText();
        app.InitOptionValues(tree);
        frame.SetValueTree(&tree);
        frame.resize(616, 300);
        frame.show();
        frame.ShowGrid("keys");
    }

    QTableWidget& Table(const char* group) const
    {
        // This uses EXPECT_NE because ASSERT_* macros only work in functions returning void; the
        // group name is printed when no table exists for it.
        QTableWidget* table = frame.TableOf(group);
        EXPECT_NE(table, nullptr) << group;
        return *table;
    }
    QPoint At(QTableWidget& table, int column, int row) const { return frame.CellRect(table, column, row).center(); }
    // Coordinates are in the viewport's space, which is what CellRect yields and where
    // QTableWidget receives its mouse events.
    void Press(QTableWidget& table, int column, int row) { QTest::mousePress(table.viewport(), Qt::LeftButton, {}, At(table, column, row)); }
    void DoubleClick(QTableWidget& table, int column, int row)
    {
        // A plain click comes before the double click, so the viewport sees the same press and
        // release sequence a real double click produces.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, At(table, column, row));
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, At(table, column, row));
    }
    QColor Pixel(QTableWidget& table, int column, int row) const
    {
        const QRect cell = frame.CellRect(table, column, row);
        // The pixel is read 3 px in from the cell's top-left corner so it samples the fill rather
        // than a grid line.
        return table.viewport()->grab().toImage().pixelColor(cell.left() + 3, cell.top() + 3);
    }
    // This returns -1 when the path holds no value, and several tests rely on that to tell
    // "absent" from a real 0.
    std::int32_t Value(const char* path) const { return tree.GetInt(path, -1); }

    // Members are built in declaration order, so the sandbox exists before the app and frame and
    // outlives them, and app is already built when frame{app} runs.
    UiTestSandbox sandbox;
    TXf_App app{true};
    TTreeStream tree;
    TN6_OptionGridFrame frame{app};
};

// Row 0 of each table is its header, so the first option of a group sits at table row 1.
TEST_F(SampleGrid, GroupsBecomeTablesInOrder)
{
    const std::vector<QTableWidget*> tables = frame.Tables();
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0]->objectName(), "inputs_def_");
    EXPECT_EQ(tables[1]->objectName(), "Play_def_");
    EXPECT_EQ(tables[2]->objectName(), "Profile_def_");
    QTableWidget& inputs = *tables[0];
    EXPECT_EQ(inputs.rowCount(), 3);
    EXPECT_EQ(inputs.item(1, 0)->text(), "Key enable");
    EXPECT_EQ(inputs.item(2, 0)->text(), "LED");
    EXPECT_EQ(Table("Play").item(1, 0)->text(), "Play (SBC)");
    // QRect::bottom() is top + height - 1, so adding 1 gives the full height down to the last
    // table's lower edge.
    EXPECT_EQ(frame.ContentHeight(), tables[2]->geometry().bottom() + 1);
    EXPECT_EQ(tables[0]->columnWidth(0), tables[2]->columnWidth(0)) << "one option column width for every table";
}

TEST_F(SampleGrid, FlagsToggleAndLockedColumnsStay)
{
    QTableWidget& inputs = Table("inputs");
    ASSERT_EQ(Value("keys/KeyEnable/K1"), 1);
    // Column 1 of row 1 is flag K1 of "Key enable"; each double click flips it, 1 → 0 → 1.
    DoubleClick(inputs, 1, 1);
    EXPECT_EQ(Value("keys/KeyEnable/K1"), 0);
    DoubleClick(inputs, 1, 1);
    EXPECT_EQ(Value("keys/KeyEnable/K1"), 1);
    // A stored 3 is neither 0 nor 1; one toggle writes 0, so any non-zero value counts as set.
    tree.SetInt("keys/KeyEnable/K2", 3);
    DoubleClick(inputs, 2, 1);
    EXPECT_EQ(Value("keys/KeyEnable/K2"), 0);

    // With PrimaryDecoder at 4, column 3 of the row locks: a double click leaves K3 unchanged and
    // the cell paints LockFill, while K1's cell stays white.
    tree.SetInt("function/PrimaryDecoder", 4);
    const std::int32_t k3 = Value("keys/KeyEnable/K3");
    DoubleClick(inputs, 3, 1);
    EXPECT_EQ(Value("keys/KeyEnable/K3"), k3) << "K3 locks while the decoder is busy";
    EXPECT_EQ(Pixel(inputs, 3, 1), LockFill);
    EXPECT_EQ(Pixel(inputs, 1, 1), QColor(Qt::white));

    const std::int32_t led = Value("keys/Led/Led");
    DoubleClick(inputs, 1, 2);
    // If keys/Led/Led was absent (-1), the comparison is against -2, which -1 never equals; only a
    // value that existed must change.
    EXPECT_NE(tree.GetInt("keys/Led/Led", -1), led == -1 ? -2 : led);
    // None of the toggles above may report anything through the UI services.
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("|").toStdString();
}

TEST_F(SampleGrid, PressingACellMarksItsRowAndColumnHeads)
{
    QTableWidget& inputs = Table("inputs");
    const QColor grey(200, 200, 200);
    // Before any press, the column head over column 1 is plain grey.
    EXPECT_EQ(Pixel(inputs, 1, 0), grey);
    Press(inputs, 2, 1);
    // The release goes to the same point, so the press ends as a whole click before the viewport
    // is grabbed.
    QTest::mouseRelease(inputs.viewport(), Qt::LeftButton, {}, At(inputs, 2, 1));
    const QImage image = inputs.viewport()->grab().toImage();
    const auto bluePixels = [&](int column, int row) {
        const QRect cell = frame.CellRect(inputs, column, row);
        int blue = 0;
        // A pixel counts as highlight blue when its blue exceeds 150 and its red stays under 100.
        // The pressed cell (2,1) must mark its column head (2,0) and row head (0,1), and no other
        // head.
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                blue += image.pixelColor(x, y).blue() > 150 && image.pixelColor(x, y).red() < 100;
        return blue;
    };
    EXPECT_GT(bluePixels(2, 0), 0);
    EXPECT_GT(bluePixels(0, 1), 0);
    EXPECT_EQ(bluePixels(1, 0), 0);
    EXPECT_EQ(bluePixels(0, 2), 0);
}

TEST_F(SampleGrid, RadioChoicesClearWhenNoSelectionIsAllowed)
{
    QTableWidget& profile = Table("Profile");
    ASSERT_EQ(Value("keys/Profile/prof.index"), 1);
    // Column 2 of the Profile row stands for index 2. Choosing it runs that choice's statements on
    // the frame's tree, giving mode 2 and speed 1.
    DoubleClick(profile, 2, 1);
    EXPECT_EQ(Value("keys/Profile/prof.index"), 2);
    EXPECT_EQ(Value("keys/Play/mode"), 2) << "the choice's statements ran on the frame's tree";
    EXPECT_EQ(Value("keys/Play/speed"), 1);
    // A second double click on the current choice clears it to index 0, because this group allows
    // no selection.
    DoubleClick(profile, 2, 1);
    EXPECT_EQ(Value("keys/Profile/prof.index"), 0);
    EXPECT_EQ(Value("keys/Play/mode"), 1) << "old 2, new 0: the catch-all entry writes the columns' defaults";
    EXPECT_EQ(Value("keys/Play/speed"), 0);
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("|").toStdString();
}

TEST_F(SampleGrid, AChoiceRedrawsTheTablesItsStatementsChange)
{
    QTableWidget& play = Table("Play");
    // Pending paint events are flushed so the "before" image shows the table as first drawn.
    QApplication::processEvents();
    const auto onScreen = [&] {
        // The rectangle is the Play viewport's origin mapped into frame coordinates with the
        // viewport's size. Both images are converted to RGB32 so QImage equality compares pixels
        // and not formats.
        const QRect area(play.viewport()->mapTo(&frame, QPoint()), play.viewport()->size());
        return frame.screen()->grabWindow(frame.winId()).toImage().copy(area).convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = onScreen();
    DoubleClick(Table("Profile"), 2, 1);
    ASSERT_EQ(Value("keys/Play/mode"), 2);
    QApplication::processEvents();
    const QImage shown = onScreen();
    // The on-screen pixels must change after a choice on another table, which only happens if the
    // Play table is repainted once its values change.
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown, play.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32)) << "the table shows its new values";
}

TEST_F(SampleGrid, ListAndRangeColumnsCommitWithClamping)
{
    QTableWidget& play = Table("Play");
    Press(play, 1, 1);
    // Pressing a list column opens the cbValue drop-down over it.
    ASSERT_TRUE(frame.cbValue->isVisible());
    EXPECT_EQ(frame.cbValue->itemText(0), "Silent") << "the drop-down shows the display texts";
    // setCurrentIndex never emits activated, so the signal is emitted by hand to make the frame
    // commit, just as a user's pick would.
    frame.cbValue->setCurrentIndex(2);
    emit frame.cbValue->activated(2);
    EXPECT_EQ(Value("keys/Play/mode"), 2);
    EXPECT_EQ(Value("keys/Play/speed"), 1) << "the item's statements set the speed";
    Press(play, 1, 1);
    frame.cbValue->setCurrentIndex(0);
    emit frame.cbValue->activated(0);
    EXPECT_EQ(Value("keys/Play/mode"), 0) << "an item whose display text differs from its text is chosen too";
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("|").toStdString();

    Press(play, 3, 1);
    ASSERT_TRUE(frame.edValue->isVisible());
    // The range column's editor accepts at most 5 characters.
    EXPECT_EQ(frame.edValue->maxLength(), 5);
    frame.edValue->setText("20");
    frame.CommitEditor();
    // 20 is above the range, so 15 is stored and an out-of-range error names the typed 20.
    EXPECT_EQ(Value("keys/Play/level"), 15);
    EXPECT_EQ(Recorder().Calls, QStringList({"error:  out of range ! 20"}));
    Recorder().Calls.clear();
    Press(play, 3, 1);
    frame.edValue->setText("xyz");
    frame.CommitEditor();
    // Text that is not a number is refused: the value stays 15 and a format error is reported.
    EXPECT_EQ(Value("keys/Play/level"), 15);
    EXPECT_EQ(Recorder().Calls, QStringList({"error: invalid numerical format : xyz"}));
}

TEST_F(SampleGrid, ARebuildLeavesNoEditorOnAFreedTable)
{
    QTableWidget& play = Table("Play");
    Press(play, 3, 1);
    frame.edValue->setText("9");
    // ShowGrid rebuilds the tables while the editor is still open over the old Play table.
    // qWait(1) runs pending events, deferred deletions included.
    frame.ShowGrid("keys");
    QTest::qWait(1);
    EXPECT_FALSE(frame.edValue->isVisible());
    // The editor is forced visible and committed anyway; the typed 9 must not reach the tree.
    frame.edValue->show();
    frame.CommitEditor();
    EXPECT_NE(Value("keys/Play/level"), 9);
}

// Options A and B reflect into table io1 at rows 0 and 2, leaving row 1 empty. Far reflects into
// io2 at whatever row replaces %s. R is a radio group whose group g forbids value 2 and the value
// held at t/ref/x.
const std::string Rows = R"(<T><category><name>c</name><option><name>o</name><type>int</type></option></category><grid><name>t</name><display>true</display>
<option><name>A</name><type>flags</type><text>A</text><order>1</order><reflect>io1</reflect><row>0</row><count>2</count>
  <flag><name>a0</name><col>0</col><polarity>1</polarity><store>0x30,1,0,1</store></flag>
  <flag><name>a1</name><col>1</col><polarity>1</polarity><store>0x30,1,1,0,show,true</store></flag></option>
<option><name>B</name><type>flags</type><text>B</text><order>2</order><reflect>io1</reflect><row>2</row><count>1</count>
  <flag><name>b0</name><col>0</col><polarity>1</polarity><store>0x31,1,0,0</store></flag></option>
<option><name>Far</name><type>flags</type><text>Far</text><order>3</order><reflect>io2</reflect><row>%s</row><count>1</count>
  <flag><name>f0</name><col>0</col><polarity>1</polarity><store>0x32,1,0,0</store></flag></option>
<option><name>R</name><type>radio_group</type><text>R</text><order>4</order><count>3</count>
  <flag><name>r1</name><col>0</col><bind>g 1 show</bind></flag>
  <flag><name>r2</name><col>1</col><bind>g 2 show</bind></flag>
  <flag><name>r3</name><col>2</col><bind>g 3 show</bind></flag>
  <group><name>g</name><item_count>4</item_count><default>1</default><max_value>3</max_value>
    <forbidden_values>2, t/ref/x</forbidden_values><value_store>0:0x35,0|1:0x35,1|2:0x35,2|3:0x35,3</value_store></group></option>
</grid></T>)";

std::string RowsWith(const std::string& farRow)
{
    std::string xml = Rows;
    // The description holds exactly one "%s", and this replaces its two characters with the given
    // row text.
    return xml.replace(xml.find("%s"), 2, farRow);
}

class RowsGrid : public ::testing::Test {
protected:
    void Load(const std::string& farRow)
    {
        // Each call loads the description afresh with the given Far row, then repeats the
        // SampleGrid setup without showing a grid.
        LoadDescription(sandbox, app, "T", RowsWith(farRow));
        app.InitOptionValues(tree);
        frame.SetValueTree(&tree);
        frame.resize(616, 300);
        frame.show();
    }

    UiTestSandbox sandbox;
    TXf_App app{true};
    TTreeStream tree;
    TN6_OptionGridFrame frame{app};
};

TEST_F(RowsGrid, GapsStayEmptyAndRowsOutsideTheLimitAreRefused)
{
    // 300, 4096 and -1 fall outside 0 to 255, and "zz" is no number; each is reported with the
    // same message and Far gets no table.
    for (const char* row : {"300", "4096", "-1", "zz"}) {
        Load(row);
        Recorder().Calls.clear();
        frame.ShowGrid("t");
        QTableWidget* io1 = frame.TableOf("io1");
        ASSERT_NE(io1, nullptr);
        // io1 has 4 rows: the header plus option rows 0 to 2. Table row 2 is option row 1, the
        // gap, so it has no item.
        EXPECT_EQ(io1->rowCount(), 4) << "header and three rows, the middle one a gap";
        EXPECT_EQ(io1->item(2, 0), nullptr);
        EXPECT_EQ(frame.TableOf("io2"), nullptr) << row;
        const std::string line = std::string("UI.Grid.Row = \"") + row + "\" of Far is not a row from 0 to 255";
        EXPECT_EQ(Recorder().Calls, QStringList({"error: " + QString::fromStdString(line)})) << row;
        // The same line is also appended to grid t's own log.
        EXPECT_EQ(TrimText(app.Grids().FindGrid("t")->Log.Lines().back()), line);
        // This double-clicks column 1 of the gap row, which must not touch B's flag on the row
        // below it.
        QTest::mouseDClick(io1->viewport(), Qt::LeftButton, {}, frame.CellRect(*io1, 1, 2).center());
        EXPECT_EQ(tree.GetInt("t/B/b0", -1), 0) << "a gap takes no action";
    }
}

TEST_F(RowsGrid, ExcludedChoicesArePaintedAndCannotBeChosen)
{
    Load("3");
    frame.ShowGrid("t");
    QTableWidget& radios = *frame.TableOf("R");
    const auto pixel = [&](int column) {
        const QRect cell = frame.CellRect(radios, column, 1);
        return radios.viewport()->grab().toImage().pixelColor(cell.left() + 2, cell.top() + 2);
    };
    // Column 2 is value 2, which is forbidden and painted ExcludedFill. Column 3 is value 3,
    // painted white while t/ref/x does not yet exist.
    EXPECT_EQ(pixel(2), ExcludedFill);
    EXPECT_EQ(pixel(3), QColor(Qt::white));
    QTest::qWait(1);
    // The missing path is reported once, after events run. A further grab and wait add no report,
    // so painting does not re-check the forbidden values.
    EXPECT_EQ(Recorder().Calls, QStringList({"error: object not found in template : t/ref"})) << "once, and not from painting";
    radios.viewport()->grab();
    QTest::qWait(1);
    EXPECT_EQ(Recorder().Calls.size(), 1);

    tree.SetInt("t/ref/x", 3);
    // Once t/ref/x holds 3, value 3 is forbidden too, and double-clicking it keeps index 1.
    QTest::mouseDClick(radios.viewport(), Qt::LeftButton, {}, frame.CellRect(radios, 3, 1).center());
    EXPECT_EQ(tree.GetInt("t/R/g.index", -1), 1) << "3 is referenced by path";
    QTest::mouseDClick(radios.viewport(), Qt::LeftButton, {}, frame.CellRect(radios, 2, 1).center());
    EXPECT_EQ(tree.GetInt("t/R/g.index", -1), 1);
    QTest::mouseDClick(radios.viewport(), Qt::LeftButton, {}, frame.CellRect(radios, 1, 1).center());
    // Column 1 is the current choice 1; this group does not allow no selection, so a double click
    // does not clear it.
    EXPECT_EQ(tree.GetInt("t/R/g.index", -1), 1) << "no clearing without allow-no-selection";
    QTableWidget& io1 = *frame.TableOf("io1");
    // Column 2 of row 1 is flag a1, whose store text carries "show,true". It must stay 0 and paint
    // LockFill.
    const QRect locked = frame.CellRect(io1, 2, 1);
    QTest::mouseDClick(io1.viewport(), Qt::LeftButton, {}, locked.center());
    EXPECT_EQ(tree.GetInt("t/A/a1", -1), 0) << "a locked column stays";
    EXPECT_EQ(PixelOf(*io1.viewport(), locked.left() + 3, locked.top() + 3), LockFill);
}

TEST_F(RowsGrid, TwoOptionsOnOneRowAreAClash)
{
    Load("0");
    std::string text;
    try {
        frame.ShowGrid("t");
    } catch (const tw::Error& error) {
        text = error.what();
    }
    // With Far alone at row 0 of io2, ShowGrid must not throw.
    EXPECT_TRUE(text.empty()) << "io2 holds Far alone: " << text;
    std::string clash = RowsWith("2");
    // 22 is the length of "<reflect>io2</reflect>". Moving Far into io1 at row 2 puts it on B's
    // row.
    clash.replace(clash.find("<reflect>io2</reflect>"), 22, "<reflect>io1</reflect>");
    TXf_App other(false);
    LoadDescription(sandbox, other, "T", clash);
    TN6_OptionGridFrame second(other);
    second.SetValueTree(&tree);
    try {
        second.ShowGrid("t");
    } catch (const tw::Error& error) {
        text = error.what();
    }
    // The clash is thrown as tw::Error naming the row, the option already there and the newcomer.
    // The frame also keeps the same text in LastError.
    EXPECT_EQ(text, "UI.Grid.Row[2].Name = \"B\"\n\n is redefined as \"Far\" ");
    EXPECT_EQ(second.LastError, text);
}

TEST(GridFrame, MissingTreesAndGridsAreRefused)
{
    UiTestSandbox sandbox;
    TXf_App app;
    TN6_OptionGridFrame frame(app);
    // Without a value tree, ShowGrid throws before it looks up any grid.
    EXPECT_THROW(frame.ShowGrid("keys"), tw::Error);
    TTreeStream tree;
    frame.SetValueTree(&tree);
    try {
        frame.ShowGrid("keys");
        ADD_FAILURE();
    } catch (const tw::Error& error) {
        // This app has loaded no program, so grid "keys" is not found and the error names
        // LoadCategory.
        EXPECT_STREQ(error.what(), "System Error ! { TN6_OptionGridFrame::LoadCategory, 73}\n\ngrid not found in xf_app : keys");
    }
}

} // namespace
