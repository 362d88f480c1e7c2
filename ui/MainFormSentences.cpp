// The main window's sentence editor and sentence table.

#include "ui/MainForm.h"

#include "ui/Guard.h"
#include "ui/HelpContext.h"
#include "ui/ListSelection.h"
#include "ui/PlayForm.h"
#include "ui/RemoveLastToken.h"
#include "ui/RowHeightDelegate.h"
#include "ui/SectionListModel.h"
#include "ui/SentenceListModel.h"
#include "ui/SentenceTableExport.h"
#include "ui/TwDialog.h"
#include "ui/TwWindows.h"
#include "ui/UiServices.h"

#include "audio/TwSectionTable.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "project/Cststepprofile.h"
#include "project/Projecttw.h"
#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "project/Twtriggertable.h"

#include <QActionGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The fixed width of the step button column. ScrollingColumn adds the style's scroll bar extent to
// it.
constexpr int kStepButtonsWidth = 161;
// The width of the sentence table's button column, which is likewise widened by the scroll bar
// extent.
constexpr int kGroupButtonsWidth = 163;
// Low enough for both button columns to fit the window's design height.
constexpr int kColumnButtonHeight = 24;
// How many items a drop-down shows before it scrolls.
constexpr int kComboVisibleItems = 32;
// The fixed row height that the row-height delegate gives the sentence table.
constexpr int kSentenceRowHeight = 22;
// The width of header section 0, which holds the sentence numbers.
constexpr int kNumberColumnWidth = 38;
// The width of header section 1, which holds the sentence texts.
constexpr int kSentenceColumnWidth = 384;
// The items of the Commands combo. Choosing one appends, for example, "<Loop.Begin> " to the
// editor.
constexpr const char* kCommandItems[] = {"Loop.Begin", "Loop.End"};

// The texts of the sentence commands.
constexpr TBookText kNoSentence{"err_no_sentence_selected", "no sentence is selected !"};
constexpr TBookText kPlayMultiple{"err_play_multiple_sentences", "to play multiple sentences is not supported !"};
constexpr TBookText kEmptySentence{"err_empty_sentence", "empty sentence !"};
constexpr TBookText kAskDelete{"ask_for_del_groups", "remove the selected setence(s) ?"};
constexpr TBookText kAskAutoGenerate{
    "auto_gen", "all sentences will be removed and generate  a sentence for each sound file,  continue to do it ?"};

// Looks up the text by its key in the system message book, passing the English default along with
// it.
std::string Text(const TBookText& text)
{
    return SysMsgBook.Get(text.key, text.defaultText);
}

// The grey bar over a pane, its caption on the left.
QLabel* TitleBar(const char* caption, QWidget* parent)
{
    auto* bar = new QLabel(caption, parent);
    bar->setAutoFillBackground(true);
    // The same height as a sentence table row.
    bar->setFixedHeight(22);
    bar->setContentsMargins(6, 0, 6, 0);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, fromTColor(clGray));
    palette.setColor(QPalette::WindowText, fromTColor(clWhite));
    bar->setPalette(palette);
    return bar;
}

// Buttons are not auto-default, so pressing Enter does not trigger a column button. Each button
// carries its help context for context help.
QPushButton* ColumnButton(const char* caption, int helpContext, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    button->setMinimumHeight(kColumnButtonHeight);
    SetHelpContext(button, helpContext);
    return button;
}

// The button column in a pane of its own width that scrolls when the pane is lower than the
// column, so that the column does not make the window taller. The pane keeps room for the
// scroll bar, so the column is never cut on the right.
QScrollArea* ScrollingColumn(QWidget* column, int width)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column is stretched to the area's width and height, so the area only scrolls vertically.
    area->setWidgetResizable(true);
    column->setMinimumWidth(width);
    // For example, with a 16-pixel scroll bar the step column's pane is 161 + 16 = 177 pixels
    // wide.
    area->setFixedWidth(width + area->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    area->setWidget(column);
    return area;
}

QComboBox* DropDownList(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setMaxVisibleItems(kComboVisibleItems);
    return combo;
}

// A group box holding one combo.
QGroupBox* ComboBox(const char* caption, int helpContext, QComboBox* combo, QWidget* parent)
{
    auto* box = new QGroupBox(caption, parent);
    SetHelpContext(box, helpContext);
    combo->setParent(box);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 2);
    layout->addWidget(combo);
    return box;
}

// Seconds k * 0.05 for k in [first, last], as "0.05 S".
void AddFractionItems(QStringList& items, int first, int last)
{
    // The "%4.2f" format gives k = 1 as "0.05 S", k = 20 as "1.00 S" and k = 51 as "2.55 S".
    for (int k = first; k <= last; ++k)
        items << QString::asprintf("%4.2f S", k * 0.05);
}

void AddWholeItems(QStringList& items, int first, int last, int step)
{
    // For example, first 120, last 510 and step 30 give 120, 150 and so on up to 510, which is 14
    // items.
    for (int seconds = first; seconds <= last; seconds += step)
        items << QString::asprintf("%d S", seconds);
}

QStringList MuteItems(const std::string& chipName)
{
    QStringList items;
    // A chip name starting with "N6", in any case, gets the longer list of 20 + 9 + 5 + 14 = 48
    // items, up to 510 s. Any other chip gets 51 items from 0.05 s to 2.55 s.
    if (!QStr(chipName).toUpper().startsWith("N6")) {
        AddFractionItems(items, 1, 51);
        return items;
    }
    AddFractionItems(items, 1, 20);
    AddWholeItems(items, 2, 10, 1);
    AddWholeItems(items, 20, 60, 10);
    AddWholeItems(items, 120, 510, 30);
    return items;
}

// "<" + the combo's text, trimmed, + "> ".
QString CommandToken(const QComboBox& combo)
{
    // For example, "Loop.End" becomes "<Loop.End> ". The trailing space separates this token from
    // the next one appended.
    return "<" + combo.currentText().trimmed() + "> ";
}

// This is the token for one sound file. Auto Generate writes one such token per sentence.
QString PlayToken(const TTwSection& section)
{
    return "<play: " + QStr(section.FileName.Get()) + "> ";
}

} // namespace

void TMainForm::BuildSentenceViews()
{
    // The editor is kept in a member, while the table is reached only through the splitter.
    SentenceEditor = BuildSentenceEditor();
    PanelResize_GroupTable->insertWidget(0, SentenceEditor);
    PanelResize_GroupTable->insertWidget(1, BuildSentenceTable());
    // Extra height goes to the table's rows; the editor keeps its height.
    PanelResize_GroupTable->setStretchFactor(0, 0);
    PanelResize_GroupTable->setStretchFactor(1, 1);
    // The popups must be built before ConnectSentenceCommands, which connects their actions. Those
    // action pointers only exist once the menus are built.
    BuildSentencePopups();
    ConnectSentenceCommands();
}

QWidget* TMainForm::BuildSentenceEditor()
{
    auto* editor = new QWidget;
    Panel_CurGroup = TitleBar("Sentence", editor);
    edGroup = new QPlainTextEdit(editor);
    // The vertical scroll bar is always shown, so the editor's width does not jump when the text
    // starts to scroll.
    edGroup->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edGroup->setPalette(InfoPalette(edGroup->palette(), clBlack));

    Panel_StepBtns = new QWidget(editor);
    btnAddAudioStep = ColumnButton("Add Sound >>", 701, Panel_StepBtns);
    cbCmd = DropDownList(Panel_StepBtns);
    for (const char* item : kCommandItems)
        cbCmd->addItem(item);
    cbPrgCmd = DropDownList(Panel_StepBtns);
    // This box stays hidden until FillProgramCommands finds step names in the project's step
    // profile.
    gbPrgCmdList = ComboBox(" Program Commands  ", 0, cbPrgCmd, Panel_StepBtns);
    gbPrgCmdList->hide();
    cbMute = DropDownList(Panel_StepBtns);
    btnBack = ColumnButton("Backspace", 702, Panel_StepBtns);
    btnClear = ColumnButton("Clear", 703, Panel_StepBtns);
    btnNext = ColumnButton("Next Sentense", 704, Panel_StepBtns);
    // Compact, so that the column with all its boxes fits the editor's design height.
    auto* buttons = new QVBoxLayout(Panel_StepBtns);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->setSpacing(2);
    // This is the top-to-bottom order of the column. The combos sit inside group boxes that carry
    // the help contexts.
    for (QWidget* widget : std::initializer_list<QWidget*>{btnAddAudioStep, ComboBox(" Commands ", 730, cbCmd, Panel_StepBtns),
                                                           gbPrgCmdList, ComboBox(" Mute ", 720, cbMute, Panel_StepBtns),
                                                           btnBack, btnClear, btnNext})
        buttons->addWidget(widget);
    // The stretch keeps the buttons packed at the top when the pane is taller than the column.
    buttons->addStretch();

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // The editor takes all spare width, while the button column keeps its fixed width.
    row->addWidget(edGroup, 1);
    row->addWidget(ScrollingColumn(Panel_StepBtns, kStepButtonsWidth));
    auto* layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_CurGroup);
    layout->addLayout(row, 1);
    return editor;
}

QWidget* TMainForm::BuildSentenceTable()
{
    auto* table = new QWidget;
    // The model reads its sentences from the project's trigger table. The existing GroupVT is
    // reparented into this pane.
    GroupList = new TSentenceListModel(project_.TriggerTable(), GroupVT);
    GroupVT->setParent(table);
    GroupVT->setModel(GroupList);
    GroupVT->setItemDelegate(new TRowHeightDelegate(kSentenceRowHeight, GroupVT));
    GroupVT->header()->resizeSection(0, kNumberColumnWidth);
    GroupVT->header()->resizeSection(1, kSentenceColumnWidth);
    QPalette palette = GroupVT->palette();
    // Both the Active and Inactive groups are set, so selected rows stay grey on white after the
    // table loses focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, fromTColor(clGray));
        palette.setColor(group, QPalette::HighlightedText, fromTColor(clWhite));
        palette.setColor(group, QPalette::Text, fromTColor(clBlack));
    }
    GroupVT->setPalette(palette);
    // Right-clicks emit customContextMenuRequested, which ConnectSentenceCommands routes to
    // GroupVTContextPopup.
    GroupVT->setContextMenuPolicy(Qt::CustomContextMenu);

    Panel_GroupBtn = new QWidget(table);
    btnPlay = ColumnButton("Play", 710, Panel_GroupBtn);
    btnModify = ColumnButton("Modify", 711, Panel_GroupBtn);
    btnInsertGroup = ColumnButton("Insert", 712, Panel_GroupBtn);
    btnDeleteGroup = ColumnButton("Delete", 713, Panel_GroupBtn);
    btnMoveGroupUp = ColumnButton("Move Up", 714, Panel_GroupBtn);
    btnMoveDown = ColumnButton("Move Down", 715, Panel_GroupBtn);
    btnAuto = ColumnButton("Auto Generate", 716, Panel_GroupBtn);
    // Compact and never cut: the table keeps the column's height, the editor above gives way.
    auto* buttons = new QVBoxLayout(Panel_GroupBtn);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->setSpacing(2);
    for (QPushButton* button :
         {btnPlay, btnModify, btnInsertGroup, btnDeleteGroup, btnMoveGroupUp, btnMoveDown, btnAuto})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(GroupVT, 1);
    // This pane does not scroll, but it gets the same extra width as the step column.
    Panel_GroupBtn->setFixedWidth(kGroupButtonsWidth + Panel_GroupBtn->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    row->addWidget(Panel_GroupBtn);
    auto* layout = new QVBoxLayout(table);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TitleBar("Sentence Table ", table));
    layout->addLayout(row, 1);
    return table;
}

void TMainForm::BuildSentencePopups()
{
    popGroupVT = new QMenu(GroupVT);
    // The menu items reuse the matching buttons' help contexts and are wired to the same handlers.
    miGroupMoveUp = AddItem(popGroupVT, "Move Up", 714);
    miGroupMoveDown = AddItem(popGroupVT, "Move Down", 715);
    miGroupDelete = AddItem(popGroupVT, "Delete", 713);
    miGroupInsert = AddItem(popGroupVT, "Insert", 712);
    miExportSentences = AddItem(popGroupVT, "Export Sentence Table", 740);

    popGroupVtHeader = new QMenu(GroupVT);
    QMenu* numbers = AddMenu(popGroupVtHeader, "Sentence Number ", 741);
    asHex = AddItem(numbers, "Hexadecimal", 743);
    popAsInt = AddItem(numbers, "Integer", 742);
    // A QActionGroup is exclusive by default, so checking one format unchecks the other.
    auto* format = new QActionGroup(numbers);
    for (QAction* item : {asHex, popAsInt}) {
        item->setCheckable(true);
        format->addAction(item);
    }
    // The integer format is checked at start.
    popAsInt->setChecked(true);
}

void TMainForm::ConnectSentenceCommands()
{
    const auto wireCombo = [this](QComboBox* combo, void (TMainForm::*handler)(int)) {
        // activated fires only when the user picks an item, not when the index is changed in code.
        // The handler gets the index, run through Guarded like the other commands.
        connect(combo, &QComboBox::activated, this,
                [this, handler](int index) { Guarded([this, handler, index] { (this->*handler)(index); }); });
    };
    Wire(btnAddAudioStep, &QPushButton::clicked, &TMainForm::btnAddAudioStepClick);
    // Double-clicking the sound file list adds the selected sounds, just like the Add Sound
    // button.
    Wire(FileVT, &QTreeView::doubleClicked, &TMainForm::btnAddAudioStepClick);
    wireCombo(cbCmd, &TMainForm::cbCmdCloseUp);
    wireCombo(cbPrgCmd, &TMainForm::cbPrgCmdCloseUp);
    wireCombo(cbMute, &TMainForm::cbMuteCloseUp);
    Wire(btnBack, &QPushButton::clicked, &TMainForm::btnBackClick);
    Wire(btnClear, &QPushButton::clicked, &TMainForm::btnClearClick);
    Wire(btnNext, &QPushButton::clicked, &TMainForm::btnNextClick);
    Wire(btnPlay, &QPushButton::clicked, &TMainForm::btnPlayClick);
    Wire(btnModify, &QPushButton::clicked, &TMainForm::btnModifyClick);
    Wire(btnInsertGroup, &QPushButton::clicked, &TMainForm::btnInsertGroupClick);
    Wire(btnDeleteGroup, &QPushButton::clicked, &TMainForm::btnDeleteGroupClick);
    Wire(btnMoveGroupUp, &QPushButton::clicked, &TMainForm::btnMoveGroupUpClick);
    Wire(btnMoveDown, &QPushButton::clicked, &TMainForm::btnMoveDownClick);
    Wire(btnAuto, &QPushButton::clicked, &TMainForm::btnAutoClick);
    Wire(GroupVT, &QTreeView::doubleClicked, &TMainForm::GroupVTDblClick);
    Wire(miGroupMoveUp, &QAction::triggered, &TMainForm::btnMoveGroupUpClick);
    Wire(miGroupMoveDown, &QAction::triggered, &TMainForm::btnMoveDownClick);
    Wire(miGroupDelete, &QAction::triggered, &TMainForm::btnDeleteGroupClick);
    Wire(miGroupInsert, &QAction::triggered, &TMainForm::btnInsertGroupClick);
    Wire(popAsInt, &QAction::triggered, &TMainForm::popAsIntClick);
    Wire(asHex, &QAction::triggered, &TMainForm::asHexClick);
    connect(miExportSentences, &QAction::triggered, this, [this] { Guarded([this] { ExportSentenceTable(project_); }); });
    connect(GroupVT, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Guarded([this, pos] { GroupVTContextPopup(pos); }); });
    // The header's context menu is hooked here first, and again after each list refresh.
    HookGroupVTHeader();
}

void TMainForm::HookGroupVTHeader()
{
    // The header may be replaced after the list was built: its requests are connected anew.
    QHeaderView* header = GroupVT->header();
    // Connecting the same header twice would make each right-click open the popup twice. Only a
    // new header is connected.
    if (hookedHeader_ == header)
        return;
    hookedHeader_ = header;
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Guarded([this, pos] { GroupVTHeaderPopup(pos); }); });
}

void TMainForm::SetSentencePopupItems()
{
    const bool selected = GroupVT->selectionModel()->hasSelection();
    // Insert and Export are left as they are. Move and Delete need a selection in the table.
    for (QAction* item : {miGroupMoveUp, miGroupMoveDown, miGroupDelete})
        item->setEnabled(selected);
}

void TMainForm::GroupVTContextPopup(const QPoint& pos)
{
    SetSentencePopupItems();
    // For a scroll area's view, pos is in viewport coordinates, so it is mapped from the viewport.
    popGroupVT->popup(GroupVT->viewport()->mapToGlobal(pos));
}

void TMainForm::GroupVTHeaderPopup(const QPoint& pos)
{
    SetSentencePopupItems();
    // The header reports pos in its own coordinates.
    popGroupVtHeader->popup(GroupVT->header()->mapToGlobal(pos));
}

void TMainForm::popAsIntClick()
{
    popAsInt->setChecked(true);
    // The model is told to show sentence numbers as integers.
    GroupList->SetHexNumbers(false);
}

void TMainForm::asHexClick()
{
    asHex->setChecked(true);
    GroupList->SetHexNumbers(true);
}

void TMainForm::FillMuteList()
{
    cbMute->clear();
    // The mute steps offered depend on the project's chip name; see MuteItems.
    cbMute->addItems(MuteItems(project_.GetBodyName()));
}

void TMainForm::FillProgramCommands()
{
    std::vector<std::string> names;
    cbPrgCmd->clear();
    // When the profile gives no step names, the box is hidden and its combo left empty.
    if (project_.CstStepProfile().GetStepNames(names) == 0) {
        gbPrgCmdList->hide();
        return;
    }
    for (const std::string& name : names)
        cbPrgCmd->addItem(QStr(name));
    // With names present, the box is still hidden if the GUI option asks for that.
    gbPrgCmdList->setVisible(!AppGlobal().GuiOptions.HideProgramCommandList);
}

void TMainForm::AppendSentenceText(const QString& token)
{
    QTextCursor cursor = edGroup->textCursor();
    // Tokens are always appended at the end, wherever the user left the cursor. The cursor is then
    // moved to the end.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(token);
    edGroup->setTextCursor(cursor);
}

std::vector<std::string> TMainForm::EditorLines() const
{
    std::vector<std::string> lines;
    const QString text = edGroup->toPlainText();
    // An empty editor gives no lines, rather than one empty line.
    if (text.isEmpty())
        return lines;
    // Empty lines are kept. For example, "a\n\nb" gives three lines, and a trailing newline gives
    // a trailing empty line.
    for (const QString& line : text.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

void TMainForm::btnAddAudioStepClick()
{
    // This refreshes SelectedSections from the sound file list. One play token is appended per
    // selected section.
    GetSelectedSections();
    for (const TTwSection* section : SelectedSections)
        AppendSentenceText(PlayToken(*section));
}

void TMainForm::cbCmdCloseUp(int index)
{
    // The text currently shown in the combo is used, not the index itself.
    if (index >= 0)
        AppendSentenceText(CommandToken(*cbCmd));
}

void TMainForm::cbPrgCmdCloseUp(int index)
{
    if (index >= 0)
        AppendSentenceText(CommandToken(*cbPrgCmd));
}

void TMainForm::cbMuteCloseUp(int index)
{
    if (index < 0)
        return;
    const QString text = cbMute->currentText();
    // The text up to "S" is taken and trimmed. For example, "0.05 S" gives "<mute: 0.05> " and
    // "120 S" gives "<mute: 120> ".
    AppendSentenceText("<mute: " + text.left(text.indexOf('S')).trimmed() + "> ");
}

void TMainForm::btnBackClick()
{
    // The editor is rebuilt from its lines with the last token removed, and the cursor is put back
    // at the end.
    edGroup->setPlainText(RemoveLastToken(edGroup->toPlainText().split('\n')).join('\n'));
    edGroup->moveCursor(QTextCursor::End);
}

void TMainForm::btnClearClick()
{
    edGroup->clear();
}

TTwTrigger& TMainForm::SentenceTrigger(bool first)
{
    // A project file without a trigger table loads without triggers; sentences need one.
    TTwTriggerTable& triggers = project_.TriggerTable();
    // A trigger table with no triggers gets one, so the first and the last trigger are then the
    // same one.
    if (triggers.Count() == 0)
        triggers.SetCount(1);
    return *(first ? triggers.GetTrigger(0) : triggers.GetLastTrigger());
}

void TMainForm::SentencesChanged()
{
    // Section usage is recomputed and the sound file list is repainted. Every command that changes
    // sentence content calls this.
    sections_.Update_SectionUsage();
    FileVT->viewport()->update();
}

void TMainForm::btnNextClick()
{
    // A new sentence is appended to the first trigger with the editor's lines, and the editor is
    // cleared.
    TTwGroup* sentence = SentenceTrigger(true).AddGroup();
    sentence->SetTextLines(EditorLines());
    edGroup->clear();
    RefreshSentenceList();
    SentencesChanged();
}

bool TMainForm::SentencesSelected()
{
    // This refreshes SelectedSentences from the table and reports an error when the selection is
    // empty.
    if (GetSelectedSentences() > 0)
        return true;
    ShowError(Text(kNoSentence));
    return false;
}

void TMainForm::btnModifyClick()
{
    if (!SentencesSelected())
        return;
    const std::vector<std::string> lines = EditorLines();
    // Every selected sentence receives the same lines.
    for (TTwGroup* sentence : SelectedSentences)
        sentence->SetTextLines(lines);
    RefreshSentenceList();
    // After the refresh, the same sentences are selected again from the pointers kept in
    // SelectedSentences.
    ReselectSentences();
    edGroup->clear();
    SentencesChanged();
}

void TMainForm::btnInsertGroupClick()
{
    if (!SentencesSelected())
        return;
    TTwTrigger& trigger = SentenceTrigger(false);
    TTwGroup* sentence = trigger.AddGroup();
    sentence->SetTextLines(EditorLines());
    edGroup->clear();
    // The new sentence is appended and then moved to the index of the first selected one, which
    // puts it in front. For example, with 5 sentences and the selection at index 2, the new one
    // moves from 5 to 2 and the old one shifts to 3.
    trigger.Move(sentence->IndexInOwner(), SelectedSentences.front()->IndexInOwner());
    RefreshSentenceList();
    ReselectSentences();
    SentencesChanged();
}

void TMainForm::btnDeleteGroupClick()
{
    if (!SentencesSelected())
        return;
    if (UiServices().Ask(QStr(Text(kAskDelete))) != TAnswer::Yes)
        return;
    TTwTrigger& trigger = SentenceTrigger(false);
    // Each index is read just before its own delete, so it reflects the removals already made.
    for (auto sentence = SelectedSentences.rbegin(); sentence != SelectedSentences.rend(); ++sentence)
        trigger.Delete((*sentence)->IndexInOwner());
    // The list is cleared because its sentences are no longer in the trigger.
    SelectedSentences.clear();
    RefreshSentenceList();
    SentencesChanged();
}

void TMainForm::btnMoveGroupUpClick()
{
    if (!SentencesSelected())
        return;
    // Nothing moves when the first selected sentence is already at the top, but the list is still
    // refreshed. For example, selected indexes 2 and 3 move to 1 and then 2.
    if (SelectedSentences.front()->IndexInOwner() > 0) {
        TTwTrigger& trigger = SentenceTrigger(false);
        for (TTwGroup* sentence : SelectedSentences)
            trigger.Move(sentence->IndexInOwner(), sentence->IndexInOwner() - 1);
    }
    RefreshSentenceList();
    ReselectSentences();
}

void TMainForm::btnMoveDownClick()
{
    if (!SentencesSelected())
        return;
    TTwTrigger& trigger = SentenceTrigger(false);
    // Moves go from the back of the selection, so each sentence moves into the place just freed.
    // For example, 3 and 4 become 5 and then 4. Nothing moves if the last selected sentence is
    // already the last group.
    if (SelectedSentences.back() != trigger.GetLastGroup()) {
        for (auto sentence = SelectedSentences.rbegin(); sentence != SelectedSentences.rend(); ++sentence)
            trigger.Move((*sentence)->IndexInOwner(), (*sentence)->IndexInOwner() + 1);
    }
    RefreshSentenceList();
    ReselectSentences();
}

void TMainForm::btnAutoClick()
{
    TTwTrigger& trigger = SentenceTrigger(false);
    if (trigger.Count() > 0) {
        // Existing sentences are removed only after the user confirms. An empty trigger is filled
        // without asking.
        if (UiServices().Ask(QStr(Text(kAskAutoGenerate))) != TAnswer::Yes)
            return;
        trigger.SetCount(0);
    }
    // One sentence is created per sound file, each holding a single play token for the section
    // with the same index.
    trigger.SetCount(sections_.SectionCount());
    for (int i = 0; i < trigger.Count(); ++i)
        trigger.GetGroup(i)->SetText(PlayToken(*sections_.GetSection(i)).toStdString());
    // The selection is dropped because every earlier sentence has been replaced.
    SelectedSentences.clear();
    RefreshSentenceList();
    SentencesChanged();
}

void TMainForm::btnPlayClick()
{
    const int count = GetSelectedSentences();
    if (count == 0) {
        ShowError(Text(kNoSentence));
        return;
    }
    // Play accepts exactly one sentence, and only one that has at least one step.
    if (count > 1) {
        ShowError(Text(kPlayMultiple));
        return;
    }
    TTwGroup* sentence = SelectedSentences.front();
    if (sentence->Count() == 0) {
        ShowError(Text(kEmptySentence));
        return;
    }
    // The play window is given the sentence first and is then shown modally.
    windows_->PlayForm->SetSentence(sentence);
    windows_->ShowModal(*windows_->PlayForm);
}

void TMainForm::GroupVTDblClick()
{
    if (GetSelectedSentences() != 1)
        return;
    // The editor's text is replaced with the steps of the one selected sentence.
    edGroup->setPlainText(QStr(SelectedSentences.front()->GetStepsText()));
}

void TMainForm::RefreshSentenceList()
{
    // Repainting is suspended while the model resets and the column widths are reloaded. The
    // header is then rehooked in case it was replaced.
    GroupVT->setUpdatesEnabled(false);
    GroupList->Reset();
    LoadColumnWidths(GroupVT);
    HookGroupVTHeader();
    GroupVT->setUpdatesEnabled(true);
}

int TMainForm::GetSelectedSentences()
{
    // Each selected row is mapped to its sentence through the model. The result also serves the
    // later reselection.
    SelectedSentences = SelectedItems<TTwGroup>(*GroupVT, [this](int row) { return GroupList->SentenceAt(row); });
    return static_cast<int>(SelectedSentences.size());
}

void TMainForm::ReselectSentences()
{
    // ClearAndSelect replaces whatever is selected with the rows of the kept sentences.
    SelectItems(*GroupVT, SelectedSentences, [this](int row) { return GroupList->SentenceAt(row); },
                QItemSelectionModel::ClearAndSelect);
}
