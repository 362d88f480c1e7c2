/*
 * Lets the user pick an N6 program and edit its options on a copy of the project's body option
 * tree. FormShow copies that subtree into workTree_ and selects the project's current program.
 * cbProgramChange then loads the program's description and help, points ProgramTree at the
 * program's subtree and rebuilds the CfgVT node tree. Clicking a node makes SwitchFrame show one
 * of the memo, parameter, grid or list frames, each working on ProgramTree. accept writes
 * workTree_ back to the project, and done restores the XmlTreeUtils stream saved at show.
 */
#include "ui/SelectProgramForm_N6.h"

#include "ui/Guard.h"
#include "ui/HelpBrowser.h"
#include "ui/N6_MemoFrame.h"
#include "ui/N6_OptionGridFrame.h"
#include "ui/N6_OptionListFrame.h"
#include "ui/N6_ParamFrame.h"
#include "ui/RowHeightDelegate.h"

#include "appmodel/Xf_app.h"
#include "appmodel/Xmlfile_appid.h"
#include "core/Global.h"
#include "core/Msgbook.h"
#include "core/Treestream.h"
#include "expr/Dbgflags.h"
#include "expr/Xmltree_utils.h"
#include "platform/Error.h"
#include "project/Projecttw.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace {

// Each tree node carries its name, page type and id in these roles; CfgVTClick reads them back to
// choose the page.
constexpr int NameRole = Qt::UserRole;
constexpr int TypeRole = Qt::UserRole + 1;
constexpr int IdRole = Qt::UserRole + 2;
// Name of the description node, which is also the page opened after every program load.
constexpr const char* DescriptionNode = "Description";
constexpr int NodeHeight = 20;

// The unsigned char cast keeps tolower defined for bytes above 127; for example "True" becomes
// "true".
std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Reads column 0 data as text, giving an empty string for a role that was never set.
std::string Role(const QTreeWidgetItem& item, int role)
{
    return item.data(0, role).toString().toStdString();
}

} // namespace

// The page frames are created without a parent; they join Panel_Options only while ShowPage shows
// them, and the destructor deletes them. MemoFrame is made later, in FormShow.
TSelectProgramForm_N6::TSelectProgramForm_N6(TProjectTW& project, TXf_App& description, const ITwSectionTable* sections,
                                             QWidget* parent)
    : TTwDialog(parent), project_(project), description_(description), workTree_(std::make_unique<TTreeStream>())
{
    setWindowTitle("Select Program");
    setMinimumSize(800, 558);
    txProgram = new QLabel("Program", this);
    cbProgram = new QComboBox(this);
    cbProgram->setMinimumWidth(260);
    txVer = new QLabel("Program Version", this);
    txFwVersion = new QLabel(this);
    txFwVersion->setStyleSheet("QLabel { color: blue; }");
    auto* top = new QHBoxLayout;
    top->addWidget(txProgram);
    top->addWidget(cbProgram);
    top->addSpacing(24);
    top->addWidget(txVer);
    top->addWidget(txFwVersion);
    top->addStretch();

    Panel_Client = new QWidget(this);
    CfgVT = new QTreeWidget(Panel_Client);
    CfgVT->setHeaderHidden(true);
    CfgVT->setIndentation(10);
    CfgVT->setItemDelegate(new TRowHeightDelegate(NodeHeight, CfgVT));
    CfgVT->setItemsExpandable(false);
    CfgVT->setFixedWidth(185);
    Panel_Options = new QWidget(Panel_Client);
    auto* pages = new QVBoxLayout(Panel_Options);
    pages->setContentsMargins(0, 0, 0, 0);
    auto* client = new QHBoxLayout(Panel_Client);
    client->setContentsMargins(6, 6, 6, 3);
    client->addWidget(CfgVT);
    client->addWidget(Panel_Options, 1);

    ParamFrame = new TN6_ParamFrame(description_);
    GridFrame = new TN6_OptionGridFrame(description_);
    ListFrame = new TN6_OptionListFrame(description_);
    ListFrame->Sections = sections;
    for (QWidget* frame : std::initializer_list<QWidget*>{ParamFrame, GridFrame, ListFrame})
        frame->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Panel_Client, 1);
    // Holds the program row at the top while the pages are hidden.
    layout->addStretch();
    layout->addLayout(ButtonRow(true));
    NoAutoDefaultButtons();
    resize(1128, 531);
    // Memo, parameter and list pages return to this height; only the grid page grows past it.
    savedHeight_ = height();

    // Choices made in the combo pass true, so a failed program load is reported; the call from
    // FormShow passes false.
    connect(cbProgram, &QComboBox::activated, this, [this] { Guarded([this] { cbProgramChange(true); }); });
    connect(CfgVT, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { Guarded([&] { CfgVTClick(item); }); });
}

// Detaches the shown page first, then deletes the frames this dialog owns.
TSelectProgramForm_N6::~TSelectProgramForm_N6()
{
    ShowPage(nullptr);
    delete MemoFrame;
    delete ParamFrame;
    delete GridFrame;
    delete ListFrame;
}

// Message-book texts replace the captions, with the English defaults as a fallback.
void TSelectProgramForm_N6::InitTexts()
{
    setWindowTitle(QStr(MsgText("sel_program", "Select Program")));
    txProgram->setText(QStr(MsgText("ui.prgwin.program", "Program")));
    txVer->setText(QStr(MsgText("ui.prgwin.version", "Program Version")));
    btnOK->setText(QStr(MsgText("ui.ok", "OK")));
    btnCancel->setText(QStr(MsgText("ui.cancel", "Cancel")));
    ParamFrame->InitTexts();
    ListFrame->InitTexts();
}

// Each show makes a new memo frame, which done deletes, and clears the pending PostEvents.
void TSelectProgramForm_N6::FormShow()
{
    delete MemoFrame;
    MemoFrame = new TN6_MemoFrame;
    MemoFrame->hide();
    PostEvents.clear();
    // Found, not made: a dialog that is cancelled leaves the project's values as they were.
    const TTreeStream* body = project_.OptionTree().FindChild(project_.GetBodyName());
    // With no body node in the project, an empty tree of the same name is copied so workTree_
    // still carries the body's name.
    const TTreeStream empty(project_.GetBodyName());
    workTree_->Assign(body != nullptr ? *body : empty);
    ProgramTree = nullptr;
    // Saved so that done can restore the shared stream, which cbProgramChange repoints at the
    // program tree.
    savedTarget_ = XmlTreeUtils().Stream;
    InitTexts();
    FillProgramList();
    ProgramName = project_.Solution();
    const TAppIdItem& entry = AppIdList().FindByName(ProgramName);
    const QSignalBlocker quiet(cbProgram);
    // An empty solution gives index -1, which hides the client panel. Otherwise the entry's Order
    // is its combo row, because FillProgramList adds entries in order.
    cbProgram->setCurrentIndex(ProgramName.empty() ? -1 : entry.Order);
    // ProgramName already matches, so changed is false: the existing subtree is only looked up,
    // not reinitialised, and the program is not reloaded.
    cbProgramChange(false);
}

// Row i holds the entry of order i, so the combo index equals Order; captions use the key
// code.ap.Name.
void TSelectProgramForm_N6::FillProgramList()
{
    const QSignalBlocker quiet(cbProgram);
    cbProgram->clear();
    const std::string code = project_.GetBodyShortName();
    for (std::int32_t i = 0; i < AppIdList().Count(); ++i) {
        const TAppIdItem& entry = AppIdList().FindByOrder(i);
        cbProgram->addItem(QStr(MsgText(code + ".ap." + entry.Name, entry.Text)));
    }
}

// Resets the version text. With no selection it hides the pages and drops ProgramTree.
void TSelectProgramForm_N6::cbProgramChange(bool fromCombo)
{
    txFwVersion->clear();
    const int index = cbProgram->currentIndex();
    if (index < 0) {
        Panel_Client->hide();
        ProgramTree = nullptr;
        return;
    }
    const TAppIdItem& entry = AppIdList().FindByOrder(index);
    // A lookup that does not return the requested order is reported and the change stops.
    if (entry.Order != index) {
        ShowErrorBox("[X] System Error ! fail to get ApId object .");
        return;
    }
    // Compared with the program shown before, so picking the same program again keeps its values.
    const bool changed = entry.Name != ProgramName;
    ProgramName = entry.Name;
    Panel_Client->hide();
    // A failed description load is reported, but the panel and tree are still rebuilt.
    if (!description_.LoadFromChip(entry.Id)) {
        LastError = "[E447] System Error : \n\n" + description_.Log().GetText();
        ShowErrorBox(LastError);
    }
    AppMsgBook.Load(AppPath + "sys/MsgBook_app." + MsgText(project_.GetBodyName(), project_.GetBodyName()) + "." + entry.Id + ".msg");
    ShowProgramHelp(entry.Id);
    Panel_Client->show();
    // For a changed program the subtree is created if missing and filled with default values, so
    // switching away and back resets it. For the same program it is only found, and it can be
    // null.
    ProgramTree = changed ? &workTree_->FindOrCreate(ProgramName) : workTree_->FindChild(ProgramName);
    if (changed)
        description_.InitOptionValues(*ProgramTree);
    XmlTreeUtils().Stream = ProgramTree;
    BuildConfigTree();
    SwitchFrame(DescriptionNode, "memo", "");
    // Only a changed program is loaded into the project and synced; load errors are shown only
    // when the user made the choice.
    if (changed) {
        if (!project_.LoadAppProgram(ProgramTree, ProgramName) && fromCombo)
            ShowErrorBox(project_.LastError());
        project_.GuiSync_DsToTree(*ProgramTree);
    }
    // Shows the project's version after any load.
    txFwVersion->setText(QStr(project_.AppVersion));
}

// With a null parent the item becomes a top-level node.
QTreeWidgetItem* TSelectProgramForm_N6::AddNode(QTreeWidgetItem* parent, const std::string& name, const std::string& type,
                                                const std::string& id, const std::string& caption)
{
    auto* item = parent == nullptr ? new QTreeWidgetItem(CfgVT) : new QTreeWidgetItem(parent);
    item->setText(0, QStr(caption));
    item->setData(0, NameRole, QStr(name));
    item->setData(0, TypeRole, QStr(type));
    item->setData(0, IdRole, QStr(id));
    return item;
}

// Categories show when their display condition holds against ProgramTree's values, so rerunning
// this after an option change can add or drop nodes. Captions fall back from text to name, then to
// the message book entry under prefix plus the node name.
void TSelectProgramForm_N6::BuildConfigTree()
{
    CfgVT->clear();
    const std::string model = project_.GetBodyName();
    QTreeWidgetItem* root = AddNode(nullptr, "Body", "memo", "memo", MsgText(model, model));
    const std::string prefix = project_.GetBodyShortName() + ".opt.category.";
    QTreeWidgetItem* description = AddNode(root, DescriptionNode, "memo", "memo", MsgText(prefix + "memo", "Description"));
    QTreeWidgetItem* parameters = AddNode(root, "Parameters", "param", "param", MsgText(prefix + "param", "Parameters"));
    TDynaExpr expr;
    expr.SetSymbolTree(ProgramTree);
    for (const auto& [name, category] : description_.Categories().GetCategories()) {
        if (!expr.TestCondition(Lowered(category.GetCateNodeText("display", "true"))))
            continue;
        std::string text = category.GetCateNodeText("text", "");
        if (text.empty())
            text = category.GetCateNodeText("name", "sys error [247]");
        AddNode(parameters, text, category.GetCateNodeText("type", "property_list"), category.Name(), MsgText(prefix + category.Name(), text));
    }
    // Unlike categories, grids show only when their display text is literally true in any case,
    // with no evaluation.
    for (const auto& [name, grid] : description_.Grids().Grids) {
        if (Lowered(grid.GetGridNodeText("display", "true")) != "true")
            continue;
        std::string text = grid.GetGridNodeText("text", "");
        if (text.empty())
            text = grid.GetGridNodeText("name", "sys error [275]");
        AddNode(parameters, text, grid.GetGridNodeText("type", "grid"), grid.Name, MsgText(prefix + grid.Name, text));
    }
    CfgVT->expandAll();
    // Matches the memo page that cbProgramChange opens right after this call.
    CfgVT->setCurrentItem(description);
}

void TSelectProgramForm_N6::CfgVTClick(QTreeWidgetItem* item)
{
    if (item != nullptr)
        SwitchFrame(Role(*item, NameRole), Role(*item, TypeRole), Role(*item, IdRole));
}

// Clearing the old page's parent takes it out of Panel_Options without deleting it; nullptr just
// leaves no page shown.
void TSelectProgramForm_N6::ShowPage(QWidget* frame)
{
    if (currentFrame_ != nullptr && currentFrame_ != frame) {
        currentFrame_->hide();
        currentFrame_->setParent(nullptr);
    }
    currentFrame_ = frame;
    if (frame == nullptr)
        return;
    Panel_Options->layout()->addWidget(frame);
    frame->show();
}

// The type string chooses the page: memo or none shows the memo frame with its text hidden for
// none, then param, grid or property_list; any other type throws.
void TSelectProgramForm_N6::SwitchFrame(const std::string& name, const std::string& type, const std::string& id)
{
    GridFrame->HideEditors();
    const bool optionPage = type == "param" || type == "grid" || type == "property_list";
    if (optionPage && ProgramTree == nullptr) {
        // The project's own program without values: no page gets a missing tree.
        ShowPage(nullptr);
        return;
    }
    if (type == "memo" || type == "none") {
        MemoFrame->SetName(name);
        MemoFrame->Memo->setVisible(type == "memo");
        ShowPage(MemoFrame);
        resize(width(), savedHeight_);
    } else if (type == "param") {
        ParamFrame->SetName(name);
        ParamFrame->OptionTree = ProgramTree;
        ShowPage(ParamFrame);
        resize(width(), savedHeight_);
    } else if (type == "grid") {
        ShowPage(GridFrame);
        GridFrame->SetValueTree(ProgramTree);
        GridFrame->ShowGrid(id);
        // The grid page only grows the dialog: content 500 in a frame of 380 adds 120 to the
        // height, and a smaller content adds nothing.
        resize(width(), height() + std::max(0, GridFrame->ContentHeight() - GridFrame->height()));
    } else if (type == "property_list") {
        ListFrame->OptionTree = ProgramTree;
        ShowPage(ListFrame);
        ListFrame->OpenCategory(id);
        // The callback is attached each time a list page opens, so option changes reach
        // After_OptionChanged.
        ListFrame->OnOptionChanged = [this](QObject*) { After_OptionChanged(); };
        resize(width(), savedHeight_);
    } else {
        throw tw::Error("SwitchFrame(" + type + ") not ready !");
    }
}

// Looks for Sys/app/help/alias.id.language, trying .htm before .rtf; if neither exists it shows
// the project's app note for ProgramName, which cbProgramChange has already set.
void TSelectProgramForm_N6::ShowProgramHelp(const std::string& programId)
{
    const std::string base = ProgramPath("Sys/app/help/" + project_.GetBodyAlias() + "." + programId + "." + AppGlobal().ReadLanguage());
    for (const char* extension : {".htm", ".rtf"}) {
        if (ProgramFileExists(base + extension)) {
            MemoFrame->ShowPage(base + extension);
            return;
        }
    }
    MemoFrame->ShowText(project_.GetAppNote(ProgramName));
}

// Acts on the event of the changed row. LoadAppProgram reloads the program, its version and the
// node tree. Any other event, including the empty one when no row changed, throws.
void TSelectProgramForm_N6::After_OptionChanged()
{
    const TVtOptNodeData* row = ListFrame->ChangedRow();
    const std::string event = row == nullptr ? std::string() : row->Event;
    if (event == "LoadAppProgram") {
        if (!project_.LoadAppProgram(ProgramTree, ProgramName))
            ShowErrorBox(project_.LastError());
        txFwVersion->setText(QStr(project_.AppVersion));
        BuildConfigTree();
        return;
    }
    if (event != "ChangePrimaryDecoder")
        throw tw::Error("After_OptionChanged(" + event + ") not ready !");
    const std::string path = ProgramTree->FindOrCreate(ListFrame->CategoryName()).FindOrCreate(row->Name).GetPath();
    // Keyed by event and option path, so a later change of the same row replaces its display text.
    PostEvents[event + ":" + path] = row->DisplayText;
}

// Copies the whole work tree onto the project's body node and takes ProgramName from the combo,
// empty when nothing is selected.
void TSelectProgramForm_N6::accept()
{
    project_.GetBodyNode().Assign(*workTree_);
    const int index = cbProgram->currentIndex();
    ProgramName = index < 0 ? std::string() : AppIdList().FindByOrder(index).Name;
    project_.SetModified(true);
    TTwDialog::accept();
}

// Runs for OK and Cancel alike: it detaches the page, deletes the memo frame that FormShow
// recreates, and puts back the saved stream.
void TSelectProgramForm_N6::done(int result)
{
    ShowPage(nullptr);
    delete MemoFrame;
    MemoFrame = nullptr;
    XmlTreeUtils().Stream = savedTarget_;
    TTwDialog::done(result);
}
