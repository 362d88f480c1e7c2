/*
 * Tests the N6 program-selection dialog against a sandboxed project. The tests check that the
 * dialog shows the project's program and its pages, and that tree clicks switch between the grid
 * and list frames. They also check that nodes stay 20 pixels high, that Cancel discards a working
 * copy while OK writes it back, that another program's defaults load at once, and that the pages
 * hide when there is no program. The fixture's members are built in declaration order, so the
 * sandbox and project exist before the dialog takes the project reference.
 */
#include "tests/project/ModuleSandbox.h"
#include "tests/ui/RecordingUiServices.h"

#include "ui/N6_OptionGridFrame.h"
#include "ui/N6_OptionListFrame.h"
#include "ui/SelectProgramForm_N6.h"

#include "appmodel/Xf_app.h"
#include "appmodel/Xmlfile_appid.h"
#include "core/Treestream.h"
#include "platform/Error.h"
#include "project/Projecttw.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// The project's option values and settings as text, to compare before and after.
std::string Snapshot(TProjectTW& project)
{
    // Saves the project into a tree and appends the option tree's text to the same lines, so a
    // change in either shows up in the joined string.
    TTreeStream saved("body");
    project.SaveToTree(saved);
    TTreeStream::Strings lines;
    saved.ExportText(lines, true);
    project.OptionTree().ExportText(lines, true);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

QTreeWidgetItem* Node(QTreeWidget& tree, const QString& caption)
{
    // MatchRecursive searches nested nodes as well; the first match wins, and null means no node
    // has that exact caption.
    const QList<QTreeWidgetItem*> found = tree.findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

class SelectProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.Choose("Buttons");
        ASSERT_TRUE(AppIdList().Load()) << AppIdList().LastError();
        // Clearing the recorder leaves each test only the UI calls it causes itself.
        Recorder().Calls.clear();
        // Warnings are collected as texts instead of opening a window, so a test can count them.
        dialog.ListFrame->ShowWarningWindow = [this](const std::string&, const std::string& text) { warnings.push_back(text); };
    }

    void Open(const QString& caption)
    {
        QTreeWidgetItem* node = Node(*dialog.CfgVT, caption);
        ASSERT_NE(node, nullptr) << caption.toStdString();
        // Emitting itemClicked drives the dialog's slot as a real click would, without needing the
        // node's position on screen.
        emit dialog.CfgVT->itemClicked(node, 0);
    }

    twtest::ModuleSandbox box;
    TProjectTW& project = box.Project();
    TSelectProgramForm_N6 dialog{project, ChipAppXf, nullptr};
    std::vector<std::string> warnings;
};

TEST_F(SelectProgram, ShowsTheProjectsProgramAndItsPages)
{
    dialog.show();
    // The combo's rows follow the id list, so the selected row equals the program's Order there.
    EXPECT_EQ(dialog.cbProgram->currentIndex(), AppIdList().FindByName("Buttons").Order);
    ASSERT_NE(dialog.ProgramTree, nullptr);
    for (const char* caption : {"Description", "Parameters", "Function", "Power", "Sounds", "Keys"})
        EXPECT_NE(Node(*dialog.CfgVT, caption), nullptr) << caption;
    Open("Keys");
    EXPECT_EQ(dialog.CurrentFrame(), static_cast<QWidget*>(dialog.GridFrame));
    Open("Power");
    EXPECT_EQ(dialog.CurrentFrame(), static_cast<QWidget*>(dialog.ListFrame));
    EXPECT_THROW(dialog.SwitchFrame("x", "chart", "x"), tw::Error);
}

TEST_F(SelectProgram, TreeNodesAre20HighUnderEveryStyle)
{
    dialog.show();
    for (const char* name : {"Fusion", "Windows"}) {
        // QStyleFactory::create returns a style the caller owns; parenting it to the dialog frees
        // it with the dialog.
        QStyle* style = QStyleFactory::create(name);
        style->setParent(&dialog);
        dialog.CfgVT->setStyle(style);
        int nodes = 0;
        for (QTreeWidgetItemIterator node(dialog.CfgVT); *node != nullptr; ++node, ++nodes)
            EXPECT_EQ(dialog.CfgVT->visualItemRect(*node).height(), 20) << name << " " << (*node)->text(0).toStdString();
        // Requiring at least five nodes keeps an empty tree from passing the height check.
        EXPECT_GE(nodes, 5);
    }
}

TEST_F(SelectProgram, CancelLeavesTheProjectAsItWasAndOkTakesTheWorkingCopy)
{
    // Taken before show, which is where the dialog makes its working copy of the program settings.
    const std::string before = Snapshot(project);
    const std::int32_t sleep = project.GetAppXmlNode().GetInt("power/AutoSleep", -1);
    dialog.show();
    Open("Power");
    TN6_OptionListFrame& list = *dialog.ListFrame;
    list.StartEdit(list.RowOf("AutoSleep"));
    list.edValue->setText("77");
    list.CommitEditor();
    Open("Function");
    list.StartEdit(list.RowOf("PrimaryDecoder"));
    list.cbValue->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand to act as the
    // user's choice. The decoder change yields one warning and queues one post event.
    emit list.cbValue->activated(1);
    EXPECT_EQ(warnings.size(), 1u);
    const std::string decoder = dialog.ProgramTree->FindOrCreate("function").FindOrCreate("PrimaryDecoder").GetPath();
    EXPECT_EQ(dialog.PostEvents, (std::map<std::string, std::string>{{"ChangePrimaryDecoder:" + decoder, "MP3"}}));
    // Cancel must leave both the saved project and its option tree exactly as the first snapshot
    // recorded them.
    dialog.reject();
    EXPECT_EQ(Snapshot(project), before);

    dialog.show();
    EXPECT_TRUE(dialog.PostEvents.empty());
    // The second show starts again from the project's value, not from the 77 entered before
    // Cancel.
    EXPECT_EQ(dialog.ProgramTree->GetInt("power/AutoSleep", -1), sleep) << "a fresh copy at every show";
    Open("Power");
    list.StartEdit(list.RowOf("AutoSleep"));
    list.edValue->setText("77");
    list.CommitEditor();
    dialog.OkButton()->click();
    EXPECT_EQ(project.GetAppXmlNode().GetInt("power/AutoSleep", -1), 77);
    EXPECT_EQ(dialog.ProgramName, "Buttons");
    EXPECT_TRUE(project.Modified());
    EXPECT_TRUE(Recorder().Calls.isEmpty()) << Recorder().Calls.join("|").toStdString();
}

TEST_F(SelectProgram, AnotherProgramGetsItsDefaultsAndItsModuleAtOnce)
{
    dialog.show();
    const int serial = AppIdList().FindByName("Serial1").Order;
    ASSERT_GE(serial, 0);
    // Same pattern as above: set the row, then emit activated as a user pick does.
    dialog.cbProgram->setCurrentIndex(serial);
    emit dialog.cbProgram->activated(serial);
    EXPECT_EQ(dialog.ProgramName, "Serial1");
    // The project's app version follows the new program at once, while its solution name stays
    // until the main window acts after OK.
    EXPECT_EQ(project.AppVersion, "1.0.0.2");
    ASSERT_NE(dialog.ProgramTree, nullptr);
    EXPECT_EQ(dialog.ProgramTree->Name(), "Serial1");
    EXPECT_EQ(project.Solution(), "Buttons") << "the main window takes the name over after OK";
}

TEST_F(SelectProgram, NoProgramHidesThePagesAndOkKeepsTheNameEmpty)
{
    project.SetSolution("");
    dialog.show();
    EXPECT_EQ(dialog.cbProgram->currentIndex(), -1);
    EXPECT_TRUE(dialog.Panel_Client->isHidden());
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.ProgramName, "");
}

TEST_F(SelectProgram, WithoutAProgramTheProgramRowStaysAtTheTop)
{
    dialog.show();
    // Letting pending events run lets the layout place the combo before its y is read.
    QApplication::processEvents();
    const int top = dialog.cbProgram->y();
    dialog.reject();
    project.SetSolution("");
    dialog.show();
    QApplication::processEvents();
    ASSERT_TRUE(dialog.Panel_Client->isHidden());
    EXPECT_EQ(dialog.cbProgram->y(), top);
}

} // namespace
