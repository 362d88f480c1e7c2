/*
 * Checks the sound list of the main window: the delegate's text colours and elision, the encode
 * progress arithmetic, the list header's painting and sorting, the column widths and how they are
 * stored, and the encoder progress read from the registry. The FileListView fixture rewrites the
 * language pack with captioned list columns. Most checks then call Show, which starts the program
 * from a profile text, shows the window and opens a new project, or ShowAtTheDesignSize, which
 * also adds one sound in a deep folder at the 1175 by 597 size. Helpers read column texts, click
 * or drag header sections, and compare the header's widths with the text stored under
 * file_list.column_widths.
 */
#include "tests/ui/MainFormCommandsFixture.h"
#include "tests/ui/SampleProject.h"

#include "ui/EncodeProgress.h"
#include "ui/FileListDelegate.h"
#include "ui/ListHeader.h"
#include "ui/SectionListModel.h"

#include "core/Cfgprofile.h"
#include "core/FileUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Tab-separated language pack rows, one per list column, each with an English, a Traditional
// Chinese and a Simplified Chinese caption; the Chinese captions let the language-switch checks
// see the header texts and widths change.
constexpr const char* kColumnPack = "id\tlabel\tEnglish\tTraditional Chinese\tSimplified Chinese\r\n"
                                    "810\tcol.index\tIndex\t序號\t序号\r\n"
                                    "811\tcol.file\tFilename\t檔案名稱\t文件名\r\n"
                                    "812\tcol.type\tType\t類型\t类型\r\n"
                                    "813\tcol.rate\tSample Rate\t取樣率\t采样率\r\n"
                                    "814\tcol.duration\tDuration\t時間長度\t时长\r\n"
                                    "815\tcol.codec\tCodec\t編碼\t编码\r\n"
                                    "816\tcol.bitrate\tBit Rate\t位元率\t比特率\r\n"
                                    "817\tcol.playrate\tPlay Rate\t播放速率\t播放速率\r\n"
                                    "818\tcol.path\tPath\t路徑\t路径\r\n";

// Scans every pixel and returns at the first exact match; the painted text's colour may sit
// anywhere in the cell, so no fixed position is sampled.
bool HasPixel(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Each case pairs a state and its used flag with the colour expected unselected and selected; the
// raw state 2 is expected to get the same pair as Pending.
TEST(FileListColours, ByStateUseAndSelection)
{
    const struct {
        SectionState state;
        bool used;
        TColor normal;
        TColor selected;
    } cases[] = {{sectionstate::Pending, false, 8421376, 13172680}, {2, true, 8421376, 13172680},
                 {sectionstate::Failed, true, 255, 13158655},       {sectionstate::Encoded, true, 0, 16777215},
                 {sectionstate::Encoded, false, 8421504, 13158600}};
    for (const auto& c : cases) {
        EXPECT_EQ(TFileListDelegate::TextColour(c.state, c.used, false), c.normal) << c.state << c.used;
        EXPECT_EQ(TFileListDelegate::TextColour(c.state, c.used, true), c.selected) << c.state << c.used;
    }
    // A state with no colour of its own, such as 4, must raise std::runtime_error with the text
    // checked below instead of returning any colour.
    try {
        TFileListDelegate::TextColour(4, true, false);
        ADD_FAILURE() << "a state without a colour raises";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "FileVTPaintText()");
    }
}

// Rows painted by the delegate: the text in the state's colour, a row of an unknown state in
// the style's colour without raising.
TEST(FileListColours, RowsArePaintedInTheirColour)
{
    // A one-cell QStandardItemModel carries the state and the used flag under TSectionListModel's
    // StateRole and UsedRole, the roles the delegate reads from the index.
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), "WWWW");
    TFileListDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 40);
    // A 24-point Black weight font over the text WWWW paints broad strokes, so there are solid
    // pixels of the exact text colour for HasPixel to find.
    option.font = QFont(option.font.family(), 24, QFont::Black);
    // A palette text colour used by no state lets the state 9 case show that an unknown state
    // falls back to the style's colour.
    option.palette.setColor(QPalette::Text, QColor(1, 2, 3));
    // Sets both roles, sets or clears State_Selected, and paints into a fresh white image, so only
    // the delegate's own drawing differs from white.
    const auto paint = [&](SectionState state, bool used, bool selected) {
        model.setData(model.index(0, 0), state, TSectionListModel::StateRole);
        model.setData(model.index(0, 0), used, TSectionListModel::UsedRole);
        option.state = selected ? QStyle::State_Selected | QStyle::State_Enabled : QStyle::State_Enabled;
        QImage image(option.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        return image;
    };
    EXPECT_TRUE(HasPixel(paint(sectionstate::Failed, false, false), QColor(255, 0, 0)));
    EXPECT_TRUE(HasPixel(paint(sectionstate::Pending, false, true), QColor(200, 255, 200)));
    EXPECT_TRUE(HasPixel(paint(sectionstate::Encoded, false, false), QColor(128, 128, 128)));
    EXPECT_TRUE(HasPixel(paint(sectionstate::Encoded, true, true), QColor(255, 255, 255)));
    // Unlike TextColour with state 4, paint does not raise on state 9 and uses the palette's Text
    // colour.
    EXPECT_TRUE(HasPixel(paint(9, true, false), QColor(1, 2, 3)));
    // The row height stays 22 even though the option's font is 24 points.
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)).height(), 22);
}

// The delegate's options for a cell as it paints it.
class OpenFileListDelegate : public TFileListDelegate {
public:
    using TFileListDelegate::initStyleOption;
};

// initStyleOption is reached through OpenFileListDelegate; the option starts as ElideRight, so a
// column the delegate leaves alone reports that mode back.
TEST(FileListColours, LongPathsLoseTheirMiddle)
{
    QStandardItemModel model(1, TSectionListModel::ColumnCount);
    const OpenFileListDelegate delegate;
    const auto elideMode = [&](int column) {
        QStyleOptionViewItem option;
        option.textElideMode = Qt::ElideRight;
        delegate.initStyleOption(&option, model.index(0, column));
        return option.textElideMode;
    };
    EXPECT_EQ(elideMode(TSectionListModel::PathColumn), Qt::ElideMiddle) << "the folder's start and the name stay";
    EXPECT_EQ(elideMode(1), Qt::ElideRight) << "the view's mode elsewhere";
}

// Of turns the registry's total and position for the current file, the batch size and the wait
// queue length into two whole percentages; the batch result is truncated, so 62.5 percent comes
// out as 62.
TEST(EncodeProgress, FileAndBatchPercents)
{
    const struct {
        std::int32_t total;
        std::int32_t position;
        std::size_t batch;
        std::size_t wait;
        int file;
        int overall;
    } cases[] = {{0, 5, 0, 0, 100, 100},    // a total of 0 counts as 1, capped
                 {200, 100, 4, 1, 50, 62},  // 0.5 / 4 + 2 / 4
                 {200, 100, 0, 0, 50, 50},  // an empty batch counts as one job
                 {100, 50, 1, 3, 50, 0},    // a wait queue longer than the batch
                 {100, -20, 2, 0, 0, 50}};  // a position below 0 counts as 0
    for (const auto& c : cases) {
        const TEncodeProgress progress = TEncodeProgress::Of(c.total, c.position, c.batch, c.wait);
        EXPECT_EQ(progress.FilePercent, c.file) << c.total << " " << c.position;
        EXPECT_EQ(progress.BatchPercent, c.overall) << c.total << " " << c.position;
    }
}

// The main window shown with a new N6 project whose list columns are captioned.
class FileListView : public MainFormCommands {
protected:
    // Runs after the MainFormCommands constructor has written its one-row pack, so this write
    // replaces that same file with the column captions.
    FileListView() { twtest::WriteFileBytes(platform::ResolvePath("SYS/LanguagePack.msg"), EncodeUtf16Le(kColumnPack, true)); }

    // The window shown first, then a new project opened in it.
    void Show(const std::string& config = "gui.body.fixed=N6V73KT\nv_spliter.width=800\n")
    {
        // Start writes the profile text and starts the program; the default text also sets the
        // splitter width.
        Start(config);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.btnNewProjectClick();
        ASSERT_TRUE(form.ProjectOpen());
        // Clears what the start and the new project logged, so checks see only the calls that
        // follow.
        Recorder().Calls.clear();
    }

    // A new project at the design size, English unless the stored language says otherwise, with
    // one sound in a deep folder.
    void ShowAtTheDesignSize()
    {
        // This profile sets no splitter width, and the window comes up at its design size,
        // asserted next; the deep folder and the long file name make the path wider than its
        // column.
        ASSERT_NO_FATAL_FAILURE(Show("gui.body.fixed=N6V73KT\n"));
        ASSERT_EQ(form.size(), QSize(1175, 597));
        const fs::path sounds = folder.Path() / "a folder with a rather long name" / "and another one below it";
        fs::create_directories(sounds);
        twtest::WriteFileBytes(sounds / "a rather long name.wav", ToneWave());
        ASSERT_TRUE(model.Sections.AddSection((sounds / "a rather long name.wav").string(), 16000, 0, enc::SBC, 4));
        form.RefreshFileList();
        QApplication::processEvents();
    }

    // Drags the right edge of the column's head by the distance, as the user does.
    void DragColumnEdge(int column, int distance) const
    {
        QHeaderView* header = form.FileVT->header();
        // The press lands on the section's last pixel, where the header's resize handle is, so the
        // drag resizes the section instead of sorting by it.
        const QPoint from(header->sectionViewportPosition(column) + header->sectionSize(column) - 1, header->height() / 2);
        const QPoint to = from + QPoint(distance, 0);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(header->viewport(), to);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
    }

    // Sounds with the given play rates, in this order.
    void AddSounds(const std::vector<std::int32_t>& rates)
    {
        for (std::size_t i = 0; i < rates.size(); ++i) {
            // Files are named s0.wav, s1.wav and so on in the order of the rates; the sorting
            // check relies on these names.
            const fs::path sound = folder.Path() / ("s" + std::to_string(i) + ".wav");
            twtest::WriteFileBytes(sound, ToneWave());
            ASSERT_TRUE(model.Sections.AddSection(sound.string(), rates[i], 0, enc::SBC, 4));
        }
    }

    std::vector<std::string> ColumnTexts(int column) const
    {
        std::vector<std::string> texts;
        // Reads the display text of every row of the list model in its current order, so the
        // result reflects any sorting.
        for (int row = 0; row < form.FileList->rowCount(); ++row)
            texts.push_back(form.FileList->index(row, column).data().toString().toStdString());
        return texts;
    }

    void ClickHeader(int column) const
    {
        QHeaderView* header = form.FileVT->header();
        // Clicks the section's centre, away from both resize handles, so the click sorts instead
        // of resizing.
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }

    int WidthSum(const QTreeView* tree) const
    {
        int sum = 0;
        for (int column = 0; column < tree->header()->count(); ++column)
            sum += tree->header()->sectionSize(column);
        return sum;
    }

    std::string CurrentWidths() const
    {
        std::string widths;
        // Joins the widths with commas and no trailing comma, the same shape as the stored value,
        // so the two strings can be compared directly.
        for (int column = 0; column < form.FileVT->header()->count(); ++column)
            widths += (column == 0 ? "" : ",") + std::to_string(form.FileVT->header()->sectionSize(column));
        return widths;
    }

    std::string StoredWidths() const
    {
        const TVarItem* item = CfgProfile.Find("file_list.column_widths");
        // Gives an empty string when the profile has no such key, so a check made before any
        // storing fails on comparison instead of dereferencing null.
        return item == nullptr ? "" : item->Text;
    }
};

TEST_F(FileListView, HeaderCellsAreDrawnOverBlackWithTheMergedGradient)
{
    Show();
    // Both the FileVT and the GroupVT headers must be TListHeader; a failed qobject_cast yields
    // null and stops the test.
    auto* header = qobject_cast<TListHeader*>(form.FileVT->header());
    ASSERT_NE(header, nullptr);
    ASSERT_NE(qobject_cast<TListHeader*>(form.GroupVT->header()), nullptr);
    EXPECT_EQ(header->height(), 24);
    // Grabs the header as painted, then samples section 1 one pixel inside its left edge at the
    // top and bottom rows, and on its last column.
    const QImage image = header->grab().toImage();
    const int left = header->sectionViewportPosition(1);
    const int right = left + header->sectionSize(1) - 1;
    EXPECT_EQ(image.pixelColor(left + 1, 0), QColor(96, 96, 110)) << "row 0 beside the caption";
    EXPECT_EQ(image.pixelColor(left + 1, 23), QColor(4, 4, 110)) << "the last row";
    EXPECT_EQ(image.pixelColor(right, 10), QColor(128, 128, 128)) << "the right edge";
    // The brightest red channel inside the section is taken as the caption text, which lies over
    // the darker gradient.
    int brightest = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = left; x < right; ++x)
            brightest = std::max(brightest, image.pixelColor(x, y).red());
    }
    EXPECT_GE(brightest, 200) << "the caption is drawn light";
}

TEST_F(FileListView, PlayRateHeaderSortsDescendingThenAscending)
{
    Show();
    // Four sounds are added out of rate order; column 7 shows the play rate, and the list starts
    // in the order of adding.
    AddSounds({12000, 8000, 16000, 11025});
    const std::vector<std::string> added = ColumnTexts(7);
    ASSERT_EQ(added, (std::vector<std::string>{"12000", "8000", "16000", "11025"}));
    // Clicks on column 0 and column 6 must leave the rows in the order of adding.
    for (const int column : {0, 6}) {
        ClickHeader(column);
        EXPECT_EQ(ColumnTexts(7), added) << "column " << column << " does not sort";
    }
    // The first click on the play-rate column sorts descending.
    ClickHeader(7);
    EXPECT_EQ(ColumnTexts(7), (std::vector<std::string>{"16000", "12000", "11025", "8000"}));
    // Column 0 reads 0 to 3 after the sort, so the index follows the row's position, not the
    // sound.
    EXPECT_EQ(ColumnTexts(0), (std::vector<std::string>{"0", "1", "2", "3"}));
    ClickHeader(7);
    EXPECT_EQ(ColumnTexts(7), (std::vector<std::string>{"8000", "11025", "12000", "16000"}));
    // Column 1 has not been clicked before, so its first click also sorts descending, although
    // column 7's last order was ascending.
    ClickHeader(1);
    EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"s3.wav", "s2.wav", "s1.wav", "s0.wav"}))
        << "each column has its own direction";
}

TEST_F(FileListView, ColumnWidthsLoadOnlyTheirNumbers)
{
    // The stored list has a non-number in third place; column 2's width is read before the project
    // opens, so the check can show that the bad entry left it unchanged.
    Start("gui.body.fixed=N6V73KT\nfile_list.column_widths=60,120,x,50\n");
    const int third = form.FileVT->header()->sectionSize(2);
    form.btnNewProjectClick();
    ASSERT_TRUE(form.ProjectOpen());
    QHeaderView* header = form.FileVT->header();
    EXPECT_EQ(header->sectionSize(0), 60);
    EXPECT_EQ(header->sectionSize(1), 120);
    EXPECT_EQ(header->sectionSize(2), third);
    EXPECT_EQ(header->sectionSize(3), 50);

    // Saving writes the applied widths back to config.pro; only the first seven characters, the
    // first two widths, are compared.
    form.SaveColumnWidths(form.FileVT);
    TCfgProfile saved;
    ASSERT_TRUE(saved.LoadFromFile(sandbox.Path("config.pro")));
    EXPECT_EQ(saved.Find("file_list.column_widths")->Text.substr(0, 7), "60,120,");
}

TEST_F(FileListView, ColumnsFillTheListAndFollowItsSize)
{
    Show();
    QTreeView* tree = form.FileVT;
    auto* header = qobject_cast<TListHeader*>(tree->header());
    const QFontMetrics metrics(tree->font());
    // The widths must sum exactly to the viewport width: the columns fill the list with no gap and
    // no overflow.
    EXPECT_EQ(WidthSum(tree), tree->viewport()->width());
    for (int column = 0; column < header->count(); ++column) {
        const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
        // Every column is at least its caption's width plus 20 pixels.
        EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(caption) + 20) << column;
    }
    EXPECT_EQ(WidthSum(form.GroupVT), form.GroupVT->viewport()->width()) << "the sentence table's columns fill it too";

    // Fitting stores its result, so right after the show the stored text equals the current
    // widths.
    const std::string fitted = StoredWidths();
    EXPECT_EQ(fitted, CurrentWidths());
    form.resize(form.width() + 120, form.height());
    // The refit after a resize can come later, so the check waits until the widths fill the wider
    // viewport and a new value has been stored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return WidthSum(tree) == tree->viewport()->width() && StoredWidths() != fitted; }));

    // The user widens a column: the path column gives the room.
    const int path = header->sectionSize(8);
    // Widening column 1 by 30 pixels must take exactly 30 from column 8 while the total still
    // matches the viewport.
    header->resizeSection(1, header->sectionSize(1) + 30);
    EXPECT_EQ(header->sectionSize(8), path - 30);
    EXPECT_EQ(WidthSum(tree), tree->viewport()->width());
    // Asking for a 1-pixel width is answered with the header's MinimumWidth for column 2.
    header->resizeSection(2, 1);
    EXPECT_EQ(header->sectionSize(2), header->MinimumWidth(2)) << "never narrower than the caption";

    // Longer captions after the language switch.
    form.miTraditionalChinese->trigger();
    // Column 8's Traditional Chinese caption comes from kColumnPack; seeing it shows the switch
    // reloaded the header texts before the fill and store checks.
    EXPECT_EQ(header->model()->headerData(8, Qt::Horizontal).toString(), "路徑");
    EXPECT_EQ(WidthSum(tree), tree->viewport()->width());
    EXPECT_EQ(StoredWidths(), CurrentWidths());
}

TEST_F(FileListView, PathColumnTakesTheExtraWidth)
{
    Show("gui.body.fixed=N6V73KT\n");
    AddSounds({16000, 16000});
    form.RefreshFileList();
    QTreeView* tree = form.FileVT;
    QList<int> paths;
    // Applies the two window sizes in turn and records the path column's width after each has
    // settled.
    for (const QSize size : {QSize(1175, 597), QSize(1598, 950)}) {
        form.resize(size);
        QApplication::processEvents();
        paths << tree->header()->sectionSize(8);
    }
    EXPECT_EQ(WidthSum(tree), tree->viewport()->width());
    // (1598 - 1175) * 3 / 4 is 423 * 3 / 4, which is 317 in integer arithmetic: the path column
    // must take more than three quarters of the added window width.
    EXPECT_GT(paths[1] - paths[0], (1598 - 1175) * 3 / 4) << "the list, not the sentence side, widens";
}

TEST_F(FileListView, EveryCaptionInSightAtTheDesignSize)
{
    // Storing cn before the start makes the window come up in a language other than English, so
    // both switches in the loop change the captions.
    AppGlobal().WriteLanguage("cn");
    ShowAtTheDesignSize();
    QTreeView* tree = form.FileVT;
    const QHeaderView* header = tree->header();
    for (QAction* language : {form.miSimplifiedChinese, form.miEnglish}) {
        language->trigger();
        QApplication::processEvents();
        for (int column = 0; column < header->count(); ++column) {
            const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
            // A caption drawn centred in its section ends at the section's start plus half of the
            // section width plus the caption width; a section at 100, 80 wide, with a 40-pixel
            // caption gives 100 + 60 = 160.
            const int captionEnd = header->sectionViewportPosition(column) +
                                   (header->sectionSize(column) + header->fontMetrics().horizontalAdvance(caption)) / 2;
            EXPECT_LE(captionEnd, tree->viewport()->width()) << caption.toStdString();
        }
    }
    // Reads the one sound's full path; being wider than the path column, it can only be shown
    // elided, as LongPathsLoseTheirMiddle arranges.
    const QString path = form.FileList->index(0, TSectionListModel::PathColumn).data().toString();
    EXPECT_GT(tree->fontMetrics().horizontalAdvance(path), header->sectionSize(TSectionListModel::PathColumn))
        << "the path is shown elided";
}

TEST_F(FileListView, NarrowingInStepsAndWideningBackGivesEveryColumnItsWidth)
{
    ShowAtTheDesignSize();
    // The widths at the design size are the reference; three 50-pixel narrowings and a return to
    // 1175 must bring back exactly these widths, not the squeezed ones.
    const std::string designWidths = CurrentWidths();
    for (const int width : {1125, 1075, 1025, 1175}) {
        form.resize(width, 597);
        QApplication::processEvents();
    }
    EXPECT_EQ(CurrentWidths(), designWidths);
    EXPECT_EQ(StoredWidths(), designWidths);
}

// The user drags a column's right edge wider at the design size: the width holds through later
// fittings, and the path column gives way down to its minimum, the list scrolling sideways.
TEST_F(FileListView, AColumnDraggedWiderHolds)
{
    ShowAtTheDesignSize();
    auto* header = qobject_cast<TListHeader*>(form.FileVT->header());
    // The target width is taken before the drag, so the check can show the drag added exactly 100
    // pixels.
    const int dragged = header->sectionSize(1) + 100;
    DragColumnEdge(1, 100);
    EXPECT_EQ(header->sectionSize(1), dragged);
    EXPECT_EQ(StoredWidths(), CurrentWidths());
    // Pending events are processed first, so any refit queued by the step has run before the three
    // checks; after names the step in failure messages.
    const auto holds = [&](const char* after) {
        QApplication::processEvents();
        EXPECT_EQ(header->sectionSize(1), dragged) << after;
        EXPECT_EQ(header->sectionSize(TSectionListModel::PathColumn), header->MinimumWidth(TSectionListModel::PathColumn))
            << after;
        EXPECT_GT(header->length(), form.FileVT->viewport()->width()) << after << ": the list scrolls";
    };
    holds("the drag");
    for (const int width : {1075, 1175}) {
        form.resize(width, 597);
        holds("a resize");
    }
    form.miSimplifiedChinese->trigger();
    holds("the switch to Chinese");
    form.miEnglish->trigger();
    holds("the switch back");
    EXPECT_EQ(StoredWidths(), CurrentWidths());
}

// The widths the user left at the end of a run are those of the next start.
TEST_F(FileListView, ColumnWidthsOfTheLastRunHoldAtTheNextStart)
{
    // The eight widths end in a comma, so the profile line appends the ninth, 44; only the first
    // eight are compared, which leaves out the last column.
    const std::string userWidths = "53,174,98,96,72,57,68,76,";
    Start("gui.body.fixed=N6V73KT\nfile_list.column_widths=" + userWidths + "44\n");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(StoredWidths().substr(0, userWidths.size()), userWidths) << "the first show keeps them";
    form.btnNewProjectClick();
    QApplication::processEvents();
    // After a new project, the header shows the same widths as the ones stored.
    EXPECT_EQ(CurrentWidths().substr(0, userWidths.size()), userWidths);
}

TEST_F(FileListView, EncoderProgressFromTheRegistry)
{
    StartWithProject();
    // Waits for the timer to stop, so the checks start from its idle state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.WaitEncoderTimer->isActive(); })) << "the idle queue's last tick";
    // The code size feeds the space demand in status panel 3 and the flash usage bar; the values
    // shown before encoding are kept for the final checks.
    project.SetCodeSizeSource([] { return 100; });
    form.UpdateStatusBar();
    const QString demand = form.StatusPanels[3]->text();
    const int usage = form.ProgressBar->value();
    // A total of 0 with position 5 gives 100 percent for both the file and the batch, as in the
    // first EncodeProgress case.
    WriteRegInteger("N6SBC", "total", 0);
    WriteRegInteger("N6SBC", "position", 5);

    form.OnEncodeStarted();
    EXPECT_FALSE(form.EncStatusBar->isHidden());
    EXPECT_TRUE(form.WaitEncoderTimer->isActive());
    // While encoding, the timer ticks every 100 ms; the test then drives each tick by hand.
    EXPECT_EQ(form.WaitEncoderTimer->interval(), 100);
    form.WaitEncoderTimerTimer();
    EXPECT_EQ(form.ProgressBar_EncFile->value(), 100);
    EXPECT_EQ(form.ProgressBar_EncFiles->value(), 100);
    EXPECT_EQ(form.ProgressBar->value(), 10) << "the flash bar shows the activity";
    // During encoding the flash bar steps by 10 on each tick and wraps from 100 to 0, so it shows
    // activity instead of usage.
    for (const int percent : {20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 10}) {
        form.WaitEncoderTimerTimer();
        EXPECT_EQ(form.ProgressBar->value(), percent);
    }

    project.SetCodeSizeSource([] { return 200; });
    form.UpdateStatusBar();
    EXPECT_EQ(form.StatusPanels[3]->text(), demand) << "the space demand stays while encoding";

    // Ending hides the bar but leaves the timer running; the next tick stops it, refreshes the
    // demand from the new code size of 200 and puts back the usage value.
    form.OnEncodeEnded();
    EXPECT_TRUE(form.EncStatusBar->isHidden());
    EXPECT_TRUE(form.WaitEncoderTimer->isActive()) << "one more tick restores the flash bar";
    form.WaitEncoderTimerTimer();
    EXPECT_FALSE(form.WaitEncoderTimer->isActive());
    EXPECT_NE(form.StatusPanels[3]->text(), demand);
    EXPECT_EQ(form.ProgressBar->value(), usage);
}



} // namespace
