/*
 * Shows the options of one category as a two-column tree list whose cells are painted from rows_
 * through a delegate; the list items themselves hold nothing. A subclass supplies the rows,
 * per-option rules, display texts, enable tests and post-choice handling through virtual methods.
 * Clicking an enabled row places one of four overlay editors on its value cell, chosen by the row
 * type. Each editor keeps a tag of list generation and row name, so a commit that arrives after
 * the list was rebuilt finds no row and is dropped. Values are read from and written to the
 * category's node in OptionTree, which must be set before OpenCategory.
 */
#include "ui/OptionListFrame.h"

#include "ui/Guard.h"
#include "ui/MsgForm.h"
#include "ui/RowHeightDelegate.h"
#include "ui/StoredValue.h"
#include "ui/TColor.h"
#include "ui/TwDialog.h"
#include "ui/TypedNumber.h"

#include "core/Cfgprofile.h"
#include "core/Global.h"
#include "core/ITwSectionTable.h"
#include "core/TextLines.h"
#include "core/Treestream.h"
#include "platform/Error.h"
#include "platform/TextCase.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// RowHeight is handed to the delegate; TextInset is the left padding of every cell text.
constexpr int RowHeight = 24;
constexpr int HeaderHeight = 24;
constexpr int OptionColumnWidth = 320;
constexpr int TextInset = 6;
constexpr TColor OptionFill = 0xFFE8E8;       // (232, 232, 255)
constexpr TColor DisabledOptionFill = 0xC8C8C8;
constexpr TColor DisabledValueFill = 0xDCDCDC;
constexpr TColor GridLine = 0xA0A0A0;
constexpr TColor ComboFill = 0xFFCECE;        // (206, 206, 255)
constexpr TColor SkyBlue = 0xF0CAA6;
// Row types are compared with ==, so they must match exactly, case included; a row of any other
// type opens no editor.
constexpr const char* SelectType = "select";
constexpr const char* IntType = "int";
constexpr const char* HexType = "hex";
constexpr const char* VoiceType = "voice";
// These two always head the voice list, before the section file names.
constexpr const char* DefaultVoice = "default";
constexpr const char* NoSound = "no sound";

// Paints the rows through the frame: the list draws nothing of its own in the cells.
class TOptionCellDelegate : public TRowHeightDelegate {
public:
    TOptionCellDelegate(const TOptionListFrame& frame, QObject* parent) : TRowHeightDelegate(RowHeight, parent), frame_(frame) {}

    // Every cell is drawn by the frame from its row data; no default item painting happens.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        frame_.PaintCell(*painter, option.rect, index.row(), index.column());
    }

private:
    const TOptionListFrame& frame_;
};

// A combo box that tells when its list drops down.
class TDropDownCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;

    void showPopup() override
    {
        // This runs before the list opens, so the red "unknown" colour is reset while the user
        // picks.
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
};

QString Styled(const char* widget, TColor fill)
{
    // For example, Styled("QLineEdit", SkyBlue) gives "QLineEdit { background: <colour name>;
    // border: none; }".
    return QString("%1 { background: %2; border: none; }").arg(widget, fromTColor(fill).name());
}

std::int32_t Scaled(std::int32_t value, std::int32_t factor)
{
    // The product is taken in unsigned arithmetic, so an overflow wraps instead of being
    // undefined; for example, 3 with a factor of 1000 gives 3000.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * static_cast<std::uint32_t>(factor));
}

std::string FileNameOf(const std::string& path)
{
    // Both separators are accepted: "C:\a\b.wav" and "a/b.wav" both give "b.wav", and a path
    // without one comes back whole.
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Outline(QPainter& painter, const QRect& cell)
{
    painter.setPen(fromTColor(GridLine));
    // The rectangle is shrunk by one because drawRect with a one-pixel pen covers width+1 by
    // height+1.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
}

bool IsEnterKey(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent&>(event).key();
    // Both the main Return key and the keypad Enter count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void SetTextColour(QWidget& editor, TColor colour)
{
    QPalette palette = editor.palette();
    // Only the Text role changes; it marks editor text as valid (black) or not (red).
    palette.setColor(QPalette::Text, fromTColor(colour));
    editor.setPalette(palette);
}

void CellText(QPainter& painter, const QRect& cell, const std::string& text, TColor colour)
{
    painter.setPen(fromTColor(colour));
    // The text is inset from the left and centred vertically, so cell outlines are not overdrawn.
    painter.drawText(cell.adjusted(TextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStr(text));
}

} // namespace

TOptionListFrame::TOptionListFrame(TXf_App& description, QWidget* parent) : QWidget(parent), description_(description)
{
    resize(585, 388);
    PropVT = new QTreeWidget(this);
    PropVT->setColumnCount(2);
    PropVT->setHeaderLabels({"Option", "Value"});
    PropVT->setRootIsDecorated(false);
    PropVT->setUniformRowHeights(true);
    PropVT->setFrameShape(QFrame::NoFrame);
    PropVT->setSelectionMode(QAbstractItemView::NoSelection);
    PropVT->setFocusPolicy(Qt::ClickFocus);
    // PropVT owns the delegate.
    PropVT->setItemDelegate(new TOptionCellDelegate(*this, PropVT));
    PropVT->header()->setFixedHeight(HeaderHeight);
    PropVT->header()->setStretchLastSection(true);
    // This is only a start width; OpenCategory replaces it with the width stored in the profile.
    PropVT->header()->resizeSection(0, OptionColumnWidth);
    PropVT->setStyleSheet("QTreeWidget { background: #c0c0c0; }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PropVT);
    BuildEditors();
    // This is the default warning window, a modal message form, and the host may replace it.
    ShowWarningWindow = [this](const std::string& picture, const std::string& text) { ShowMsgForm(picture, text); };

    connect(PropVT, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        Guarded([&] {
            // Any open editor is hidden before the clicked row is edited.
            HideEditorsAndUnfocus();
            StartEdit(PropVT->indexOfTopLevelItem(item));
        });
    });
    // Editors sit in frame coordinates and would not follow a scrolled row, so scrolling hides
    // them.
    connect(PropVT->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { HideEditorsAndUnfocus(); });
    connect(PropVT->header(), &QHeaderView::sectionResized, this,
            [this](int column, int oldWidth, int newWidth) { Guarded([&] { PropVTColumnResize(column, oldWidth, newWidth); }); });
    PropVT->installEventFilter(this);
}

TOptionListFrame::~TOptionListFrame() = default;

void TOptionListFrame::BuildEditors()
{
    cbValue = new QComboBox(this);
    cbValue->setStyleSheet(Styled("QComboBox", ComboFill));
    // The select box never takes focus, so it never sees a focus-out; it commits only on a choice.
    cbValue->setFocusPolicy(Qt::NoFocus);
    // Items drawn as list items: the chosen one in the palette's highlight and highlighted text,
    // not as a menu item in the box's own fill under white text.
    cbValue->setItemDelegate(new QStyledItemDelegate(cbValue));
    edValue = new QLineEdit(this);
    edValue->setFrame(false);
    edValue->setStyleSheet(Styled("QLineEdit", SkyBlue));
    edHex = new QLineEdit(this);
    edHex->setFrame(false);
    edHex->setStyleSheet(Styled("QLineEdit", SkyBlue));
    edHex->setToolTip("must press <enter> to input value");
    auto* voices = new TDropDownCombo(this);
    voices->OnDropDown = [this] { cbVoiceListDropDown(); };
    cbVoiceList = voices;
    cbVoiceList->setEditable(true);
    cbVoiceList->setInsertPolicy(QComboBox::NoInsert);
    cbVoiceList->setStyleSheet(Styled("QComboBox", ComboFill));
    // All editors start hidden, and each is filtered for focus-out and Enter.
    for (QWidget* editor : std::initializer_list<QWidget*>{cbValue, edValue, edHex, cbVoiceList}) {
        editor->hide();
        editor->installEventFilter(this);
    }
    // An editable combo's key events reach its line edit, so Enter must be caught there too.
    cbVoiceList->lineEdit()->installEventFilter(this);

    // activated fires only on a user choice, not when StartEdit sets the index.
    connect(cbValue, &QComboBox::activated, this, [this](int index) { Guarded([&] { cbValueChange(index); }); });
    connect(edValue, &QLineEdit::returnPressed, this, [this] { Guarded([&] { edValueExit(); }); });
    connect(edHex, &QLineEdit::textChanged, this, [this] { edHexChange(); });
    connect(edHex, &QLineEdit::returnPressed, this, [this] { Guarded([&] { edHexExit(); }); });
    connect(cbVoiceList, &QComboBox::editTextChanged, this, [this] { cbVoiceListChange(); });
    connect(cbVoiceList, &QComboBox::activated, this, [this] { Guarded([&] { cbVoiceListSelect(); }); });
}

void TOptionListFrame::SetPolicy(const Policy& policy)
{
    policy_ = policy;
    // The width applies at once; the profile key is read later, in OpenCategory and when a column
    // is resized.
    PropVT->header()->resizeSection(1, policy.ValueColumnWidth);
    edValue->setMaxLength(policy.ValueMaxLength);
}

bool TOptionListFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A resized list moves its cells, so open editors are hidden.
    if (watched == PropVT && event->type() == QEvent::Resize)
        HideEditorsAndUnfocus();
    if ((watched == cbVoiceList || watched == cbVoiceList->lineEdit()) && IsEnterKey(*event)) {
        // Enter takes the typed text, a sound of the list or not, as a choice from the list does.
        Guarded([this] { cbVoiceListSelect(); });
        // Returning true consumes Enter, so the combo does not act on it a second time.
        return true;
    }
    // A focus-out from a hidden editor is ignored, so HideEditors never commits anything; only
    // leaving a visible editor does.
    if (event->type() != QEvent::FocusOut || !static_cast<QWidget*>(watched)->isVisible())
        return QWidget::eventFilter(watched, event);
    if (watched == edValue)
        Guarded([this] { edValueExit(); });
    else if (watched == edHex)
        Guarded([this] { edHexExit(); });
    else if (watched == cbVoiceList && !cbVoiceList->view()->isVisible())
        Guarded([this] { cbVoiceListExit(); });
    return QWidget::eventFilter(watched, event);
}

void TOptionListFrame::InitTexts()
{
    PropVT->setHeaderLabels({QStr(Text("ui.prgwin.option", "Option")), QStr(Text("ui.prgwin.value", "Value"))});
}

void TOptionListFrame::OpenCategory(const std::string& name)
{
    // Raises tw::Error when no option tree is set.
    if (OptionTree == nullptr)
        throw tw::Error("option values not ready : " + name);
    categoryName_ = name;
    // This creates the category node on first use, before the subclass loads the category and rows
    // are built.
    CategoryNode();
    LoadDescriptionOfCategory();
    ReloadOptionList();
    // Signals are blocked so that this width, read from the profile, is not written back or
    // treated as a user resize.
    const QSignalBlocker quiet(PropVT->header());
    PropVT->header()->resizeSection(0, CfgProfile.GetInt(policy_.WidthKey, PropVT->header()->sectionSize(0)));
    HideEditorsAndUnfocus();
}

TTreeStream& TOptionListFrame::CategoryNode()
{
    // Requires OptionTree to be set; the node is created when missing.
    return OptionTree->FindOrCreate(categoryName_);
}

void TOptionListFrame::ReloadOptionList()
{
    HideEditors();
    std::vector<TVtOptNodeData> rows = BuildRows();
    // Display texts are computed first because GetDisplayStrOfOption fills each row's Type and
    // Enable, which the enable test then reads.
    for (TVtOptNodeData& row : rows)
        row.DisplayText = GetDisplayStrOfOption(row);
    for (TVtOptNodeData& row : rows)
        row.Enabled = IsOptionEnabled(row);
    rows_ = std::move(rows);
    // Bumping the generation makes every editor tag made before this rebuild stale.
    ++generation_;
    FillList();
}

void TOptionListFrame::FillList()
{
    PropVT->clear();
    // One empty item per row; the delegate paints each one from rows_ by index.
    for (size_t i = 0; i < rows_.size(); ++i)
        new QTreeWidgetItem(PropVT);
}

void TOptionListFrame::RepaintRows()
{
    PropVT->viewport()->update();
}

int TOptionListFrame::RowOf(const std::string& name) const
{
    // Linear search; the first row with the name wins, and -1 means none.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void TOptionListFrame::HideEditors()
{
    cbVoiceList->hide();
    cbValue->hide();
    edValue->hide();
    edHex->hide();
}

void TOptionListFrame::HideEditorsAndUnfocus()
{
    HideEditors();
    PropVT->setCurrentItem(nullptr);
}

TOptionListFrame::EditorTag TOptionListFrame::TagOf(int row) const
{
    // Requires row to be within rows_.
    return {generation_, rows_[static_cast<size_t>(row)].Name};
}

TVtOptNodeData* TOptionListFrame::TaggedRow(const EditorTag& tag, const char* type)
{
    // Null when the list was rebuilt since the tag was made, when the name is gone, or when the
    // row's type differs. A null type skips the type check.
    if (tag.Generation != generation_)
        return nullptr;
    const int row = RowOf(tag.Name);
    if (row < 0 || (type != nullptr && rows_[static_cast<size_t>(row)].Type != type))
        return nullptr;
    return &rows_[static_cast<size_t>(row)];
}

void TOptionListFrame::PlaceEditor(QWidget& editor, int row, int topInset, int heightCut)
{
    // The value cell is found in viewport coordinates and mapped into the frame, where the editors
    // live.
    const QRect cell = PropVT->visualRect(PropVT->model()->index(row, 1));
    const QPoint at = PropVT->viewport()->mapTo(this, cell.topLeft());
    // Starting one pixel right keeps the cell's left grid line visible. For example, with (2, 3) a
    // 24-pixel row gives a 21-pixel editor starting 2 pixels down.
    editor.setGeometry(at.x() + 1, at.y() + topInset, cell.width() - 1, cell.height() - heightCut);
    editor.show();
    editor.raise();
}

void TOptionListFrame::StartEdit(int row)
{
    HideEditors();
    // Rows out of range or disabled open no editor.
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    TVtOptNodeData& data = rows_[static_cast<size_t>(row)];
    if (!data.Enabled)
        return;
    if (data.Type == SelectType) {
        std::vector<std::string> items;
        const int index = InitSelectList(data, items);
        // Signals are blocked while the box is refilled and its index set.
        const QSignalBlocker quiet(cbValue);
        cbValue->clear();
        for (const std::string& item : items)
            cbValue->addItem(QStr(item));
        cbValue->setCurrentIndex(index);
        cbValueTag_ = TagOf(row);
        PlaceEditor(*cbValue, row, 0, 0);
    } else if (data.Type == IntType) {
        edValue->setText(QString::number(GetOptValue_int(data)));
        edValueTag_ = TagOf(row);
        PlaceEditor(*edValue, row, 2, 3);
        edValue->setFocus();
    } else if (data.Type == HexType) {
        char text[16];
        // For example, 255 gives "0xFF". Sixteen bytes hold "0x", eight hex digits and the
        // terminator.
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(GetOptValue_int(data)));
        edHex->setText(text);
        edHexTag_ = TagOf(row);
        PlaceEditor(*edHex, row, 2, 3);
        edHex->setFocus();
    } else if (data.Type == VoiceType) {
        const QSignalBlocker quiet(cbVoiceList);
        cbVoiceList->clear();
        cbVoiceList->addItems({DefaultVoice, NoSound});
        for (int i = 0; Sections != nullptr && i < Sections->SectionCount(); ++i)
            cbVoiceList->addItem(QStr(FileNameOf(Sections->GetSection(i)->GetFileName())));
        // The stored text is shown even when it names no entry of the list.
        cbVoiceList->setEditText(QStr(GetOptValue_str(data)));
        cbVoiceTag_ = TagOf(row);
        PlaceEditor(*cbVoiceList, row, 0, 0);
        cbVoiceList->setFocus();
        // The text colour is set at once for the stored text.
        cbVoiceListChange();
    }
}

void TOptionListFrame::CommitEditor()
{
    // At most one editor is committed, checked in this order. The select box is not listed because
    // it commits on choice.
    if (edValue->isVisible())
        edValueExit();
    else if (edHex->isVisible())
        edHexExit();
    else if (cbVoiceList->isVisible())
        cbVoiceListExit();
}

int TOptionListFrame::InitSelectList(const TVtOptNodeData& row, std::vector<std::string>& items)
{
    TTreeStream& node = CategoryNode();
    TTreeStream& valueNode = node.FindOrCreate(row.Name);
    items.clear();
    std::vector<std::string> values;
    // Texts and values are parallel lists kept under the option's child node, while the current
    // value is the option's own string.
    valueNode.GetStrings("List.Texts", items);
    valueNode.GetStrings("List.Values", values);
    const std::string current = node.GetString(row.Name);
    // An option with no stored value is a fault rather than a default choice.
    if (current.empty())
        RaiseFault("InitSelectList", 520, " system error 465 !");
    for (size_t i = 0; i < values.size(); ++i) {
        // Matching ignores case: with values {"on","off"} and current "OFF", the index is 1. No
        // match selects the first entry.
        if (platform::SameTextIgnoreCase(values[i], current))
            return static_cast<int>(i);
    }
    return 0;
}

std::string TOptionListFrame::SetSelectValue(const TVtOptNodeData& row, int index)
{
    TTreeStream& node = CategoryNode();
    std::vector<std::string> values;
    // The index picks from the values, not the texts, and it is the value that gets stored.
    node.FindOrCreate(row.Name).GetStrings("List.Values", values);
    if (index < 0 || index >= static_cast<int>(values.size()))
        throw tw::Error("List index out of bounds (" + std::to_string(index) + ")");
    node.SetString(row.Name, values[static_cast<size_t>(index)]);
    return values[static_cast<size_t>(index)];
}

std::int32_t TOptionListFrame::StoredValue(const TVtOptNodeData& row, const TOptionValueRules& rules)
{
    // -1 stands for no stored number. A negative value falls back to the rule's default, which is
    // held at 0 or more.
    std::int32_t value = StoredInt(CategoryNode(), row.Name, -1);
    if (value < 0)
        value = std::max(ParseTypedNumber(rules.Default), 0);
    return value;
}

std::int32_t TOptionListFrame::GetOptValue_int(const TVtOptNodeData& row)
{
    const TOptionValueRules rules = RulesOf(row.Name, "GetOptValue_int", 118);
    const std::int32_t unit = ParseTypedNumber(rules.Unit);
    // A unit that does not parse counts as 1. For example, a stored 5 with unit "10" shows as 50.
    return Scaled(StoredValue(row, rules), unit < 0 ? 1 : unit);
}

void TOptionListFrame::SetOptValue_int(const TVtOptNodeData& row, std::int32_t value)
{
    const TOptionValueRules rules = RulesOf(row.Name, "SetOptValue_int", 176);
    const std::int32_t unit = ParseTypedNumber(rules.Unit);
    // Typed values are divided back by the unit and rounded: 57 with unit 10 is stored as 6.
    if (unit > 1)
        value = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(value) / unit));
    const auto comma = rules.Range.find(',');
    // A range must read "low,high". Without a comma, or with a bound that does not parse, the
    // error is shown but the value is still stored without clamping.
    if (!rules.Range.empty() && comma == std::string::npos) {
        ShowRangeError(row.Name, rules.Range);
    } else if (!rules.Range.empty()) {
        std::int32_t low = ParseTypedNumber(TrimText(rules.Range.substr(0, comma)));
        std::int32_t high = ParseTypedNumber(TrimText(rules.Range.substr(comma + 1)));
        if (low < 0 || high < 0) {
            ShowRangeError(row.Name, rules.Range);
        } else {
            if (high < low)
                std::swap(low, high);
            // Reversed bounds are swapped first: range "100, 1" and value 150 store 100.
            value = std::clamp(value, low, high);
        }
    }
    CategoryNode().SetInt(row.Name, value);
}

void TOptionListFrame::ShowRangeError(const std::string& name, const std::string& range)
{
    LastError = "invalid format : " + name + ".range = \"" + range + "\"";
    ShowErrorBox(LastError);
}

std::string TOptionListFrame::GetOptValue_str(const TVtOptNodeData& row) const
{
    // Nothing is created here; a missing tree, node or text gives an empty string.
    const TTreeStream* node = OptionTree == nullptr ? nullptr : OptionTree->Find(categoryName_);
    const TTreeStream* value = node == nullptr ? nullptr : node->Find(row.Name);
    return value != nullptr && value->HasText() ? value->TextValue() : std::string();
}

void TOptionListFrame::SetOptValue_str(const TVtOptNodeData& row, const std::string& text)
{
    CategoryNode().SetString(row.Name, text);
}

std::string TOptionListFrame::GetDisplayStrOfOption(TVtOptNodeData& row)
{
    const TOptionValueRules rules = RulesOf(row.Name, "GetDisplayStrOfOption", 265);
    // Filling Type and Enable here is what ReloadOptionList relies on for the enable test.
    row.Type = rules.Type;
    row.Enable = rules.Enable;
    if (rules.Type != HexType)
        return DisplayStrOf(row.Name);
    const std::int32_t value = StoredValue(row, rules);
    // A hex value is written back as a decimal string and shown with at least two hex digits: 10
    // shows as "0x0A".
    CategoryNode().SetString(row.Name, std::to_string(value));
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

void TOptionListFrame::cbValueChange(int index)
{
    // The editor is hidden before the row is looked up, so an error box does not leave it open.
    HideEditorsAndUnfocus();
    TVtOptNodeData* row = TaggedRow(cbValueTag_, nullptr);
    if (row == nullptr)
        return;
    if (row->Type != SelectType) {
        ShowErrorBox("System Error ! " + row->Type + " not ready !");
        return;
    }
    // A negative index from the box is taken as the first entry. The row shows the chosen text,
    // while AfterSelect gets the stored value.
    const std::string valueText = SetSelectValue(*row, std::max(index, 0));
    row->DisplayText = cbValue->currentText().toStdString();
    AfterSelect(row->Name, valueText);
}

void TOptionListFrame::TellOptionChanged(const std::string& rowName)
{
    const int row = RowOf(rowName);
    if (row < 0 || !OnOptionChanged)
        return;
    // The row is copied so that a handler that rebuilds the list cannot leave changedRow_ pointing
    // into the replaced rows.
    const TVtOptNodeData changed = rows_[static_cast<size_t>(row)];
    changedRow_ = &changed;
    try {
        OnOptionChanged(nullptr);
    } catch (...) {
        // changedRow_ is reset on every path, and the handler's exception still propagates.
        changedRow_ = nullptr;
        throw;
    }
    changedRow_ = nullptr;
}

void TOptionListFrame::edValueExit()
{
    HideEditorsAndUnfocus();
    TVtOptNodeData* row = TaggedRow(edValueTag_, IntType);
    if (row == nullptr)
        return;
    const std::string text(TrimText(edValue->text().toStdString()));
    const std::int32_t value = ParseTypedNumber(text);
    // Text that does not parse is reported and nothing is stored; the editor stays hidden.
    if (value < 0) {
        LastError = Text("err_invalid_numeric", "invalid numerical format : ") + text;
        ShowErrorDialog(LastError);
        return;
    }
    SetOptValue_int(*row, value);
    row->DisplayText = GetDisplayStrOfOption(*row);
    // Clearing the tag makes a later exit for the same editor find no row.
    edValueTag_ = {};
    RepaintRows();
}

void TOptionListFrame::edHexChange()
{
    // Only text that parses to a positive number shows in black; anything else shows in red.
    const bool number = ParseTypedNumber(TrimText(edHex->text().toStdString())) > 0;
    SetTextColour(*edHex, number ? clBlack : clRed);
}

void TOptionListFrame::edHexExit()
{
    HideEditorsAndUnfocus();
    TVtOptNodeData* row = TaggedRow(edHexTag_, HexType);
    if (row == nullptr)
        return;
    const std::int32_t value = ParseTypedNumber(TrimText(edHex->text().toStdString()));
    // Unparsable hex text is dropped silently, unlike the int editor, which reports it.
    if (value < 0)
        return;
    SetOptValue_int(*row, value);
    row->DisplayText = GetDisplayStrOfOption(*row);
    edHexTag_ = {};
    RepaintRows();
}

void TOptionListFrame::cbVoiceListChange()
{
    const std::string text(TrimText(cbVoiceList->currentText().toStdString()));
    // Text shows in black only when a section has that file name, and in red otherwise, even with
    // no sections.
    const bool known = Sections != nullptr && Sections->IndexOfFileName(text) >= 0;
    SetTextColour(*cbVoiceList, known ? clBlack : clRed);
}

void TOptionListFrame::cbVoiceListDropDown()
{
    SetTextColour(*cbVoiceList, clBlack);
}

void TOptionListFrame::cbVoiceListSelect()
{
    // The editor is hidden first; any commit then runs through the exit handler, regardless of
    // visibility.
    HideEditors();
    cbVoiceListExit();
}

void TOptionListFrame::cbVoiceListExit()
{
    TVtOptNodeData* row = TaggedRow(cbVoiceTag_, VoiceType);
    if (row == nullptr)
        return;
    // Any trimmed text is stored, whether or not it names a section.
    const std::string text(TrimText(cbVoiceList->currentText().toStdString()));
    SetOptValue_str(*row, text);
    row->DisplayText = text;
    cbVoiceTag_ = {};
    RepaintRows();
}

void TOptionListFrame::PropVTColumnResize(int column, int, int newWidth)
{
    // Only the option column width is remembered; it is stored as a number under the policy's
    // profile key.
    if (column != 0)
        return;
    HideEditorsAndUnfocus();
    TVarItem& entry = CfgProfile[policy_.WidthKey];
    entry.Text.clear();
    entry.Number = newWidth;
}

void TOptionListFrame::ShowMsgForm(const std::string& picture, const std::string& text)
{
    // The form is modal, so the choice handling waits until it is closed.
    TMsgForm form(this);
    form.setWindowTitle("Warning !");
    form.txMsg->setText(QStr(text));
    form.DiagramName = picture;
    form.exec();
}

int TOptionListFrame::TextLeft(const TVtOptNodeData& row, const QRect& optionCell)
{
    // The caption's left edge follows the row's indent, plus one pixel.
    return optionCell.left() + row.Indent + 1;
}

void TOptionListFrame::PaintCell(QPainter& painter, const QRect& rect, int row, int column) const
{
    // Rows out of range, such as stale indexes during a rebuild, draw nothing.
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const TVtOptNodeData& data = rows_[static_cast<size_t>(row)];
    const TColor text = data.Enabled ? clBlack : clGray;
    if (column == 0) {
        const int textLeft = TextLeft(data, rect);
        // The indent area left of the caption gets the info background, so indented rows step in
        // visually.
        painter.fillRect(QRect(rect.left(), rect.top(), textLeft - rect.left(), rect.height()), fromTColor(clInfoBk));
        const QRect cell = rect.adjusted(textLeft - rect.left(), 0, 0, 0);
        painter.fillRect(cell, fromTColor(data.Enabled ? OptionFill : DisabledOptionFill));
        Outline(painter, cell);
        // The top edge reaches over to the cell of the row above, however far either is indented.
        if (row > 0)
            painter.drawLine(textLeft, rect.top(), TextLeft(rows_[static_cast<size_t>(row - 1)], rect), rect.top());
        CellText(painter, cell, data.Caption, text);
        return;
    }
    // Disabled rows get grey fill and grey text in both columns.
    painter.fillRect(rect, fromTColor(data.Enabled ? clWhite : DisabledValueFill));
    Outline(painter, rect);
    CellText(painter, rect, data.DisplayText, text);
}
