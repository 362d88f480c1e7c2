/*
 * Tests the N6 option list frame, which lists a category's options as rows of a tree widget and
 * edits them with a number field (edValue), a select list (cbValue) or a sound list (cbVoiceList).
 * ListFrame loads a small program whose options cover unit, range, default, select side effects,
 * enable conditions and voices. It then points the frame at a tree, records warnings through
 * ShowWarningWindow and opens category "c". Tests open an editor with StartEdit on a row found by
 * RowOf and finish it with CommitEditor or the combo box's activated signal, then read the tree.
 * Further tests cover ParseTypedNumber, column-width persistence in CfgProfile, indent drawing and
 * options of the sample program.
 */
#include "tests/ui/OptionPagesFixture.h"
#include "tests/ui/RecordingUiServices.h"

#include "ui/N6_OptionListFrame.h"
#include "ui/TColor.h"
#include "ui/TypedNumber.h"

#include "appmodel/Xf_app.h"
#include "core/Cfgprofile.h"
#include "core/Treestream.h"
#include "platform/Error.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// u10 has unit 10, range 0 to 50 and default 3; r50 has a range with no comma; rev has its bounds
// reversed; u0 has unit 0; zz has a default that is no number. sel is a select with an event, a
// reload, a statement for value 0 and a message per value; en is enabled only while c.sel is 1; v
// is a voice. Category d exists only to be switched to.
const std::string Program = R"(<T><category><name>c</name><text>C</text>
<option><name>u10</name><type>int</type><unit>10</unit><range>0,50</range><default>3</default><order>1</order></option>
<option><name>r50</name><type>int</type><range>50</range><order>2</order></option>
<option><name>rev</name><type>int</type><range>50,0</range><order>3</order></option>
<option><name>u0</name><type>int</type><unit>0</unit><default>4</default><order>4</order></option>
<option><name>zz</name><type>int</type><default>zz</default><order>5</order></option>
<option><name>sel</name><type>select</type><items>0:zero|1:one|2:two|3:three</items><default>1</default><order>6</order>
  <event>ev1</event><reload>true</reload><post_select_event>0:c/u10 = 5</post_select_event>
  <post_sel_msg>0:warning;pic0;Check wiring|1:no|2 : warning;a;b|3:warning:x</post_sel_msg></option>
<option><name>en</name><type>int</type><enable>c.sel == 1</enable><order>7</order></option>
<option><name>v</name><type>voice</type><order>8</order></option>
</category>
<category><name>d</name><text>D</text><option><name>x</name><type>int</type></option></category></T>)";

// A frame over the program above, its category "c" open.
class ListFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadDescription(sandbox, app, "T", Program);
        frame.OptionTree = &tree;
        // Warnings are recorded instead of shown, so tests can check their text and when they
        // arrive.
        frame.ShowWarningWindow = [this](const std::string& picture, const std::string& text) {
            Calls.push_back("warning " + picture + " / " + text);
        };
        frame.resize(585, 388);
        frame.show();
        frame.OpenCategory("c");
        // Opening the category may report through the UI services; clearing here leaves only what
        // each test causes.
        Recorder().Calls.clear();
    }

    int Row(const char* name) const { return frame.RowOf(name); }
    // The tree keys options as "category/name", and -1 means nothing is stored.
    std::int32_t Stored(const char* name) const { return tree.GetInt(std::string("c/") + name, -1); }
    // Types the text into the row's number editor and leaves it.
    void Type(const char* name, const char* text)
    {
        frame.StartEdit(Row(name));
        ASSERT_TRUE(frame.edValue->isVisible()) << name;
        frame.edValue->setText(text);
        // CommitEditor takes the typed text at once, with no need to wait for focus to leave the
        // editor.
        frame.CommitEditor();
    }
    void Choose(const char* name, int index)
    {
        frame.StartEdit(Row(name));
        ASSERT_TRUE(frame.cbValue->isVisible()) << name;
        frame.cbValue->setCurrentIndex(index);
        // setCurrentIndex never emits activated, so the signal is emitted by hand to commit the
        // pick.
        emit frame.cbValue->activated(index);
    }

    UiTestSandbox sandbox;
    TXf_App app;
    TTreeStream tree;
    TN6_OptionListFrame frame{app};
    std::vector<std::string> Calls;
};

TEST_F(ListFrame, NumbersFollowUnitAndRange)
{
    frame.StartEdit(Row("u10"));
    // The stored default 3 is shown times the unit 10, as 30.
    EXPECT_EQ(frame.edValue->text(), "30");
    EXPECT_EQ(frame.edValue->maxLength(), 8);
    const struct {
        const char* Option;
        const char* Typed;
        std::int32_t Stored;
    } cases[] = {
        {"u10", "25", 2}, {"u10", "35", 4}, {"u10", "900", 50}, {"rev", "70", 50}, {"rev", "3", 3},
        {"u0", "7", 7},   {"zz", "1A", 26}, {"zz", " 12 ", 12},
    };
    for (const auto& c : cases) {
        Type(c.Option, c.Typed);
        EXPECT_EQ(Stored(c.Option), c.Stored) << c.Option << " " << c.Typed;
    }
    frame.StartEdit(Row("u0"));
    // Under unit 0 the editor shows 0, here for a stored 7.
    EXPECT_EQ(frame.edValue->text(), "0") << "unit 0 shows 0 for every value";
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("|").toStdString();
}

TEST_F(ListFrame, ARangeWithoutCommaIsReportedAndTheValueKept)
{
    Type("r50", "7");
    EXPECT_EQ(Stored("r50"), 7);
    // A range with no comma is reported as a format error but does not block the commit; 7 is
    // stored.
    EXPECT_EQ(Recorder().Calls, QStringList({"error: invalid format : r50.range = \"50\""}));
}

TEST_F(ListFrame, DefaultsThatAreNoNumberReadAsZero)
{
    // Both zz's default "zz" and u0 read as 0 through GetOptValue_int.
    EXPECT_EQ(frame.GetOptValue_int(frame.Rows()[static_cast<size_t>(Row("zz"))]), 0);
    EXPECT_EQ(frame.GetOptValue_int(frame.Rows()[static_cast<size_t>(Row("u0"))]), 0);
    // The tree holds values as text, so u10's default is read back as "3".
    EXPECT_EQ(tree.GetString("c/u10"), "3") << "the list keeps every shown value as text";
}

TEST_F(ListFrame, TypedTextThatIsNoNumberStoresNothing)
{
    EXPECT_EQ(frame.edValue->maxLength(), 8);
    // Letters that are not hex digits, a sign and a decimal point each give the same format error,
    // and zz keeps its "0".
    for (const char* typed : {"xyz", "-5", "1.5"}) {
        Recorder().Calls.clear();
        Type("zz", typed);
        EXPECT_EQ(Recorder().Calls, QStringList({QString("error: invalid numerical format : ") + typed}));
        EXPECT_EQ(tree.GetString("c/zz"), "0");
    }
}

TEST(TypedNumber, NeverOverflows)
{
    const struct {
        const char* Text;
        std::int32_t Value;
    } cases[] = {{"0x0", 0},        {"1A", 26},          {"0x7FFFFFFF", 0x7FFFFFFF}, {"0x80000000", -1}, {"0xFFFFFFFFF", -1},
                 {"000000000001", 1}, {"0x0000000000000012", 0x12}, {"99999999999", -1}, {"zz", -1}, {"", -1}, {"12h", 0x12}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseTypedNumber(c.Text), c.Value) << c.Text;
}

TEST_F(ListFrame, ASelectRunsStatementsRepaintsWarnsTellsAndReloadsInThisOrder)
{
    // Generation changes whenever the rows are rebuilt; comparing it tells whether a reload
    // happened before a callback ran.
    const std::uint64_t before = frame.Generation();
    frame.ShowWarningWindow = [&](const std::string& picture, const std::string& text) {
        // The warning reports u10 and sel's display text at the moment it fires, showing that the
        // statement and the repaint came first.
        Calls.push_back("warning " + picture + " / " + text + " after u10=" + std::to_string(Stored("u10")) + " shown as " +
                        frame.Rows()[static_cast<size_t>(Row("sel"))].DisplayText);
    };
    frame.OnOptionChanged = [&](QObject* sender) {
        // The frame passes no sender, and ChangedRow points at the chosen row only while the
        // callback runs.
        ASSERT_EQ(sender, nullptr);
        ASSERT_NE(frame.ChangedRow(), nullptr);
        Calls.push_back("changed " + frame.ChangedRow()->Name + " " + frame.ChangedRow()->Event + " rebuilt " +
                        std::to_string(frame.Generation() != before));
    };
    Choose("sel", 0);
    // Value 0 runs "c/u10 = 5", then warns "Check wiring" with picture pic0, then tells the host
    // before any rebuild.
    EXPECT_EQ(Calls, (std::vector<std::string>{"warning pic0 / Check wiring after u10=5 shown as zero", "changed sel ev1 rebuilt 0"}));
    // The reload comes after the host was told, and ChangedRow is cleared again by then.
    EXPECT_NE(frame.Generation(), before) << "reload last";
    EXPECT_EQ(frame.ChangedRow(), nullptr);
    EXPECT_EQ(tree.GetString("c/sel"), "0");
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("|").toStdString();

    Calls.clear();
    const std::uint64_t second = frame.Generation();
    frame.OnOptionChanged = [&](QObject*) { Calls.push_back("changed, rebuilt " + std::to_string(frame.Generation() != second)); };
    Choose("sel", 1);
    // The entry "1:no" has no three ";" pieces and names no warning, so value 1 shows nothing and
    // reports nothing.
    EXPECT_EQ(Calls, (std::vector<std::string>{"changed, rebuilt 0"})) << "1:no shows nothing";
}

TEST_F(ListFrame, PostSelectMessagesFollowTheEntryFormat)
{
    frame.OnOptionChanged = [](QObject*) {};
    // "2 : warning;a;b" cuts into three pieces; its value "2 " never matches, so nothing shows.
    Choose("sel", 2);
    EXPECT_TRUE(Calls.empty());
    // Choosing 2 still reports the malformed entry "3:warning:x", so entries past the chosen one
    // are read as well.
    EXPECT_EQ(Recorder().Calls, QStringList({"error: invalid format of post_select_message :3:warning:x"}));
}

TEST_F(ListFrame, EnableConditionsAreReadWhenTheRowsAreBuilt)
{
    const int en = Row("en");
    // While sel is at its default 1, en is enabled.
    EXPECT_TRUE(frame.Rows()[static_cast<size_t>(en)].Enabled);
    Choose("sel", 2);
    // The choice reloads the list and the rows are rebuilt, so the enable condition is read again
    // and en turns disabled.
    EXPECT_FALSE(frame.Rows()[static_cast<size_t>(en)].Enabled);
    frame.StartEdit(en);
    // A disabled row opens no editor.
    EXPECT_FALSE(frame.edValue->isVisible());
    QTreeWidget& list = *frame.PropVT;
    const QRect option = list.visualRect(list.model()->index(en, 0));
    const QRect value = list.visualRect(list.model()->index(en, 1));
    const QImage image = list.viewport()->grab().toImage();
    // This point lies 3 px above the option cell's lower edge, on its horizontal centre, and must
    // be the grey (200) of a disabled row. The disabled value cell fills 220 grey, while an
    // enabled value cell stays white.
    EXPECT_EQ(image.pixelColor(option.center() + QPoint(0, option.height() / 2 - 3)), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(value.right() - 3, value.top() + 3), QColor(220, 220, 220));
    const QRect enabled = list.visualRect(list.model()->index(Row("zz"), 1));
    EXPECT_EQ(image.pixelColor(enabled.right() - 3, enabled.top() + 3), QColor(255, 255, 255));
}

TEST_F(ListFrame, AnEditorLeftOverARebuildCommitsNothing)
{
    frame.StartEdit(Row("u10"));
    frame.edValue->setText("40");
    // The rebuild drops the row the editor was opened on.
    frame.ReloadOptionList();
    frame.edValue->show();
    frame.CommitEditor();
    // Forcing the stale editor visible and committing it leaves the default 3 in place of the
    // typed 40.
    EXPECT_EQ(Stored("u10"), 3);
}

TEST_F(ListFrame, VoicesOfferDefaultNoSoundAndTheSoundFilesAndKeepTypedText)
{
    NamedSections sections({"hello.wav", "bye.wav"});
    frame.Sections = &sections;
    frame.StartEdit(Row("v"));
    QComboBox& voices = *frame.cbVoiceList;
    ASSERT_TRUE(voices.isVisible());
    // The list holds "default" and "no sound", then one item per section name: 4 in all.
    ASSERT_EQ(voices.count(), 4);
    EXPECT_EQ(QStringList({voices.itemText(0), voices.itemText(1), voices.itemText(2)}), QStringList({"default", "no sound", "hello.wav"}));
    EXPECT_EQ(voices.currentText(), "default");
    voices.setEditText("Bye.WAV");
    // "Bye.WAV" matches "bye.wav" regardless of case and shows black. A name not in the list shows
    // clRed.
    EXPECT_EQ(voices.palette().color(QPalette::Text), QColor(Qt::black));
    voices.setEditText(" later.wav ");
    EXPECT_EQ(voices.palette().color(QPalette::Text), fromTColor(clRed));
    frame.CommitEditor();
    // The committed name is trimmed of its surrounding spaces and becomes the row's display text
    // too.
    EXPECT_EQ(tree.GetString("c/v"), "later.wav");
    EXPECT_EQ(frame.Rows()[static_cast<size_t>(Row("v"))].DisplayText, "later.wav");
}

// Whether some pixel of the widget, as it paints itself, is of the colour.
bool Shows(QWidget& widget, const QColor& colour)
{
    // The widget is grabbed as it paints itself, and the scan stops at the first pixel of the
    // colour.
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

TEST_F(ListFrame, EnterTakesTheTypedSoundNameInTheListOrNot)
{
    NamedSections sections({"hello.wav", "bye.wav"});
    frame.Sections = &sections;
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    const struct {
        const char* Typed;
        QColor Colour;
    } cases[] = {{"bye.wav", QColor(Qt::black)}, {"later.wav", fromTColor(clRed)}};
    QComboBox& voices = *frame.cbVoiceList;
    for (const auto& c : cases) {
        frame.StartEdit(Row("v"));
        ASSERT_TRUE(voices.isVisible());
        voices.clearEditText();
        // Keys go to whichever widget has focus after StartEdit, which is how a user's typing
        // would arrive.
        QTest::keyClicks(QApplication::focusWidget(), c.Typed);
        EXPECT_TRUE(Shows(*voices.lineEdit(), c.Colour)) << c.Typed;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(voices.isVisible()) << c.Typed;
        // Enter commits both a listed name and an unlisted one and closes the editor.
        EXPECT_EQ(tree.GetString("c/v"), c.Typed);
        EXPECT_EQ(frame.Rows()[static_cast<size_t>(Row("v"))].DisplayText, c.Typed);
    }
}

TEST_F(ListFrame, DroppingTheSoundListDownTurnsTheTextBlack)
{
    frame.StartEdit(Row("v"));
    QComboBox& voices = *frame.cbVoiceList;
    voices.setEditText("later.wav");
    ASSERT_EQ(voices.palette().color(QPalette::Text), fromTColor(clRed));
    voices.showPopup();
    // Opening the popup turns red text back to black.
    EXPECT_EQ(voices.palette().color(QPalette::Text), QColor(Qt::black));
    voices.hidePopup();
}

// The lightness gap between the fill of an item (its commonest colour) and the pixel inside its
// edges that stands out most from it.
int LightnessGap(const QImage& image, const QRect& item)
{
    // The item is shrunk 2 px on each side to leave out its border, then cut to the image.
    const QRect rect = item.adjusted(2, 2, -2, -2) & image.rect();
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    // The commonest colour is taken as the fill. The gap is the largest lightness difference from
    // it; a black text pixel on a white fill gives 255.
    const auto fill = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    int gap = 0;
    for (const auto& [pixel, count] : counts)
        gap = std::max(gap, std::abs(QColor(pixel).lightness() - QColor(fill->first).lightness()));
    return gap;
}

TEST_F(ListFrame, TheHighlightedItemOfADropDownIsReadable)
{
    const struct {
        const char* Option;
        QComboBox* Editor;
    } cases[] = {{"sel", frame.cbValue}, {"v", frame.cbVoiceList}};
    for (const auto& c : cases) {
        frame.StartEdit(Row(c.Option));
        c.Editor->showPopup();
        QApplication::processEvents();
        QAbstractItemView& view = *c.Editor->view();
        ASSERT_TRUE(view.isVisible()) << c.Option;
        const QRect item = view.visualRect(view.currentIndex());
        // A gap of at least 100 means the highlighted item's text stands clearly apart from its
        // highlight colour.
        EXPECT_GE(LightnessGap(view.viewport()->grab().toImage(), item), 100) << c.Option;
        c.Editor->hidePopup();
    }
}

// The list with its second and fourth rows indented.
class IndentedListFrame : public TN6_OptionListFrame {
public:
    using TN6_OptionListFrame::TN6_OptionListFrame;

protected:
    std::vector<TVtOptNodeData> BuildRows() override
    {
        // Category c lists eight rows, so indices 1 and 3 exist.
        std::vector<TVtOptNodeData> rows = TN6_OptionListFrame::BuildRows();
        rows[1].Indent = 10;
        rows[3].Indent = 20;
        return rows;
    }
};

TEST_F(ListFrame, RowsOfAnotherIndentAreJoinedOnTheirTopEdge)
{
    IndentedListFrame indented(app);
    indented.OptionTree = &tree;
    indented.resize(585, 388);
    indented.show();
    indented.OpenCategory("c");
    QTreeWidget& list = *indented.PropVT;
    const QImage image = list.viewport()->grab().toImage();
    // Points left of the row's text cell, over its indent.
    const struct {
        int Row;
        int Inset;
    } cases[] = {{1, 5}, {3, 5}, {3, 15}};
    for (const auto& c : cases) {
        const QRect cell = list.visualRect(list.model()->index(c.Row, 0));
        // Each indented row meets the row above, whose indent differs, with a 160 grey line along
        // its top edge, and the fill below that line is light yellow. Inset 15 on row 3 still
        // falls within its indent of 20.
        EXPECT_EQ(image.pixelColor(cell.left() + c.Inset, cell.top()), QColor(160, 160, 160)) << c.Row << " " << c.Inset;
        EXPECT_EQ(image.pixelColor(cell.left() + c.Inset, cell.top() + 1), QColor(255, 255, 225)) << c.Row << " " << c.Inset;
    }
}

TEST_F(ListFrame, ColumnWidthIsKeptInTheProfile)
{
    frame.PropVT->header()->resizeSection(0, 250);
    // Only the width of column 0 is saved under this profile key; resizing column 1 leaves it at
    // 250.
    EXPECT_EQ(CfgProfile.GetInt("n6.selprj.prop.width", 0), 250);
    frame.PropVT->header()->resizeSection(1, 180);
    EXPECT_EQ(CfgProfile.GetInt("n6.selprj.prop.width", 0), 250);
    frame.OpenCategory("d");
    // Opening another category takes the saved width back from the profile.
    EXPECT_EQ(frame.PropVT->header()->sectionSize(0), 250);
}

TEST_F(ListFrame, MissingTreesAndCategoriesAreRefused)
{
    EXPECT_THROW(frame.OpenCategory("nope"), tw::Error);
    try {
        frame.OpenCategory("nope");
    } catch (const tw::Error& error) {
        // An unknown category throws tw::Error, and the message names LoadCategory.
        EXPECT_STREQ(error.what(), "System Error ! { TN6_OptionListFrame::LoadCategory, 71}\n\ncategory not found in xf_app : nope");
    }
    TN6_OptionListFrame bare(app);
    // A frame with no OptionTree refuses any category, even one that exists.
    EXPECT_THROW(bare.OpenCategory("c"), tw::Error);
}

// The sample N6 program: every editor kind of the list edits its value.
class SampleListFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.LoadFromFile("N6V73KT", SampleProgramPath())) << app.Log().GetText();
        app.InitOptionValues(tree);
        frame.OptionTree = &tree;
        frame.show();
    }

    int Row(const char* name) const { return frame.RowOf(name); }

    UiTestSandbox sandbox;
    TXf_App app{true};
    TTreeStream tree;
    TN6_OptionListFrame frame{app};
};

TEST_F(SampleListFrame, TheDecoderChoiceRunsItsStatementsThenWarnsThenTellsTheHost)
{
    std::vector<std::string> calls;
    frame.ShowWarningWindow = [&](const std::string& picture, const std::string& text) {
        // The warning records SbcBitRate at the moment it fires; reading 2 there shows the
        // choice's statements ran before it.
        calls.push_back("warning " + picture + " " + text + " rate " + std::to_string(tree.GetInt("function/SbcBitRate", -1)));
    };
    frame.OnOptionChanged = [&](QObject*) { calls.push_back("changed " + frame.ChangedRow()->Event); };
    frame.OpenCategory("function");
    ASSERT_GE(Row("PrimaryDecoder"), 0);
    frame.StartEdit(Row("PrimaryDecoder"));
    // Index 0 of the decoder list is SBC; index 1 stores 4.
    EXPECT_EQ(frame.cbValue->currentText(), "SBC");
    frame.cbValue->setCurrentIndex(1);
    emit frame.cbValue->activated(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"warning pic0 The sounds are encoded again for the MP3 decoder. rate 2",
                                               "changed ChangePrimaryDecoder"}));
    EXPECT_EQ(tree.GetString("function/PrimaryDecoder"), "4");
    EXPECT_GE(Row("SbcBitRate"), 0) << "no reload: the SBC rate stays listed until the page opens again";
}

TEST_F(SampleListFrame, NumbersAndSoundsAreEdited)
{
    frame.OpenCategory("power");
    frame.StartEdit(Row("LowBatteryLevel"));
    EXPECT_EQ(frame.edValue->text(), "2000");
    frame.edValue->setText("2550");
    frame.CommitEditor();
    // 2550 stores 26 and shows back as "2600 mV", so the stored value counts hundreds: 2000 shown
    // means 20 stored.
    EXPECT_EQ(tree.GetInt("power/LowBatteryLevel", -1), 26);
    EXPECT_EQ(frame.Rows()[static_cast<size_t>(Row("LowBatteryLevel"))].DisplayText, "2600 mV");

    NamedSections sections({"welcome.wav"});
    frame.Sections = &sections;
    frame.OpenCategory("sound");
    frame.StartEdit(Row("PowerOnSound"));
    // Index 2 is the first section name, after "default" and "no sound"; activating it stores the
    // name and closes the list.
    frame.cbVoiceList->setCurrentIndex(2);
    emit frame.cbVoiceList->activated(2);
    EXPECT_EQ(tree.GetString("sound/PowerOnSound"), "welcome.wav");
    EXPECT_FALSE(frame.cbVoiceList->isVisible());
}

TEST_F(SampleListFrame, TheSleepTimeIsDisabledWhileKeysLoop)
{
    tree.SetInt("function/PlayMode", 2);
    frame.OpenCategory("power");
    // PlayMode 2 disables AutoSleep when the page is built.
    EXPECT_FALSE(frame.Rows()[static_cast<size_t>(Row("AutoSleep"))].Enabled);
    tree.SetInt("function/PlayMode", 1);
    // Enable conditions are only read when rows are built, so the list is reloaded after PlayMode
    // changes.
    frame.ReloadOptionList();
    EXPECT_TRUE(frame.Rows()[static_cast<size_t>(Row("AutoSleep"))].Enabled);
}

} // namespace
