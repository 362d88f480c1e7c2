/*
 * Edits an N2 project's program, its option switches, each pin's pull-high and auto-increment bits
 * and the trigger modes, all on a working copy of the project's values. FormShow loads the copy,
 * fills the two owner-drawn grids and selects the program whose name matches the project's
 * solution. cbProgramChange then takes that program's pin masks and option row count from
 * TN2ProgramPins, shows its note and loads it. A click on a cell lays one of two combo editors
 * over it, and a tag records which value the choice writes back. Only an accepted close copies the
 * values into the project.
 */
#include "ui/SelectProgramForm_N2.h"

#include "ui/Guard.h"
#include "ui/N2ProgramPins.h"
#include "ui/OwnerDrawGrid.h"
#include "ui/TColor.h"
#include "ui/UiServices.h"

#include "platform/Error.h"
#include "platform/TextCase.h"
#include "project/Projecttw.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kOptionsGridNotReady = "TSelectProgramForm::UpdateGrid_Options() not ready !";
constexpr const char* kSelectCellNotReady = "TSelectProgramForm::sgOptionsSelectCell() not ready !";
constexpr const char* kValueChangeNotReady = "TSelectProgramForm::cbValueChange() not ready !";
constexpr const char* kProgramKeyPrefix = "8re.ap.";
// Indexed like N2ProgramNames, these are the fallback captions when the book has no text.
constexpr std::array<const char*, 4> kProgramCaptions = {"Serial1  ( 00 )", "Pulse  ( 01 )", "Serial3  ( 02 )", "Buttons  ( 03 )"};

constexpr int ClientWidth = 988;
constexpr int ClientHeight = 400;
constexpr int TopPanelHeight = 160;
constexpr int OptionsLabelWidth = 128;
constexpr int OptionsValueWidth = 212;
// The options panel beside the grid's two columns.
constexpr int OptionsPanelMargin = 29;
constexpr int RowHeight = 24;
constexpr int IoLabelWidth = 100;
// Column 0 holds the row labels, followed by one column for each pin.
constexpr int IoColumns = TSelectProgramForm_N2::PinCount + 1;
constexpr int TriggerRow = 3;
// FormShow starts a single-shot refill after this delay, so the pin columns are sized again from
// the viewport width in effect once the dialog is showing.
constexpr int RefillDelayMs = 5;
constexpr int CheckSize = 16;
constexpr int HintIndent = 6;
constexpr int TextIndent = 3;

constexpr TColor DisabledGrey = 0x646464;
constexpr TColor HintGreen = 0x008000;
// Trigger-mode cells by mode; modes without a colour are white.
constexpr std::array<TColor, 6> TriggerColours = {clWhite, 0xDCFFFF, 0xDCFFDC, 0xFFDCDC, 0xDCDCFF, 0xFFFFDC};

QString PinName(int pin)
{
    return QString::asprintf("P%02d", pin);
}

bool BitSet(std::int32_t bits, int pin)
{
    // The shift is unsigned, so the pin 31 bit is read without sign effects.
    return ((static_cast<std::uint32_t>(bits) >> pin) & 1U) != 0;
}

// Sentence numbers of the buttons program: P00 plays 0, P01 none, P02 to P07 play 1 to 6.
QString SentenceNumberText(int pin)
{
    // Pin 0 gives "0", pin 1 gives "", and pin 4 gives "3".
    if (pin == 1)
        return {};
    return QString::number(pin == 0 ? 0 : pin - 1);
}

QPixmap CheckMark()
{
    // The check mark is drawn once into a transparent pixmap and reused for every checked cell.
    QPixmap picture(CheckSize, CheckSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    const QPointF mark[] = {{3, 8}, {6.5, 12}, {13, 4}};
    painter.drawPolyline(mark, 3);
    return picture;
}

} // namespace

TSelectProgramForm_N2::TSelectProgramForm_N2(TProjectTW& project, QWidget* parent) : TTwDialog(parent), project_(project)
{
    setWindowTitle("Select Program");
    BuildLayout();
    // The timer must exist before ConnectEvents connects to it.
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(RefillDelayMs);
    bmpCheck = CheckMark();
    ConnectEvents();
    NoAutoDefaultButtons();
    // InitTexts fills the program combo and the labels, so it runs after BuildLayout has created
    // them.
    InitTexts();
    resize(ClientWidth, ClientHeight);
}

void TSelectProgramForm_N2::BuildLayout()
{
    cbProgram = new QComboBox(this);
    txVersion = new QLabel(this);
    QPalette blue = txVersion->palette();
    blue.setColor(QPalette::WindowText, fromTColor(clBlue));
    txVersion->setPalette(blue);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setPalette(InfoPalette(Memo->palette(), clBlack));

    auto* choice = new QVBoxLayout;
    choice->addWidget(new QLabel("Program", this));
    choice->addWidget(cbProgram);
    auto* version = new QHBoxLayout;
    version->addWidget(new QLabel("Program Version : ", this));
    version->addWidget(txVersion, 1);
    choice->addLayout(version);
    choice->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(choice);
    top->addWidget(Memo, 1);

    sgOptions = new TOwnerDrawGrid(2, RowHeight, this);
    sgOptions->setColumnWidth(1, OptionsValueWidth);
    // The editors are children of the grid viewports, so the geometry from CellRect places them
    // over a cell.
    cbValue = new QComboBox(sgOptions->viewport());
    sgSetting = new TOwnerDrawGrid(IoColumns, RowHeight, this);
    sgSetting->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cbValue2 = new QComboBox(sgSetting->viewport());
    // Both editors stay hidden until a cell is clicked.
    for (QComboBox* editor : {cbValue, cbValue2})
        editor->hide();

    auto* options = new QVBoxLayout;
    options->addWidget(new QLabel("Options", this));
    options->addWidget(sgOptions);
    auto* settings = new QVBoxLayout;
    settings->addWidget(new QLabel("I/O Settings", this));
    settings->addWidget(sgSetting);
    auto* grids = new QHBoxLayout;
    optionsPanel = new QWidget(this);
    optionsPanel->setFixedWidth(OptionsLabelWidth + OptionsValueWidth + OptionsPanelMargin);
    optionsPanel->setLayout(options);
    options->setContentsMargins(0, 0, 0, 0);
    grids->addWidget(optionsPanel);
    grids->addLayout(settings, 1);

    auto* topPanel = new QWidget(this);
    topPanel->setFixedHeight(TopPanelHeight);
    topPanel->setLayout(top);
    top->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(topPanel);
    layout->addLayout(grids, 1);
    layout->addLayout(ButtonRow(true));
}

void TSelectProgramForm_N2::ConnectEvents()
{
    connect(Timer, &QTimer::timeout, this, [this] { Guarded([this] { FillIoGrid(); }); });
    connect(cbProgram, &QComboBox::activated, this, [this] { Guarded([this] { cbProgramChange(); }); });
    sgOptions->OnDrawCell = [this](QPainter& painter, int row, int column, const QRect& rect) { sgOptionsDrawCell(painter, row, column, rect); };
    sgSetting->OnDrawCell = [this](QPainter& painter, int row, int column, const QRect& rect) { sgSettingDrawCell(painter, row, column, rect); };
    // A selection only marks its heads; an editor opens on the cell clicked, also when it was
    // selected already, and never on a cell that the keyboard or the focus moved to.
    for (TOwnerDrawGrid* grid : {sgOptions, sgSetting})
        connect(grid, &QTableWidget::currentCellChanged, this, [this, grid] { SelectCell(*grid); });
    // The select handlers take the column before the row, the reverse of Qt's signal order.
    connect(sgOptions, &QTableWidget::cellClicked, this, [this](int row, int column) { Guarded([=, this] { sgOptionsSelectCell(column, row); }); });
    connect(sgSetting, &QTableWidget::cellClicked, this, [this](int row, int column) { Guarded([=, this] { sgSettingSelectCell(column, row); }); });
    connect(sgSetting, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) { Guarded([=, this] { sgSettingDblClick(row, column); }); });
    connect(cbValue, &QComboBox::activated, this, [this](int index) { Guarded([=, this] { cbValueChange(index); }); });
    connect(cbValue2, &QComboBox::activated, this, [this](int index) { Guarded([=, this] { cbValue2Change(index); }); });
    // The options grid's editor is hidden when that grid scrolls, because it would no longer cover
    // its cell.
    for (QScrollBar* bar : {sgOptions->verticalScrollBar(), sgOptions->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { HideEditors(); });
    // Focus entering the note or a press on the program combo hides any open editor; see
    // eventFilter.
    Memo->installEventFilter(this);
    cbProgram->installEventFilter(this);
}

void TSelectProgramForm_N2::InitTexts()
{
    setWindowTitle(BookText("sel_program", "Select Program"));
    // The label order matches the rows of OptionList: driving mode, non-sleep, output signal,
    // reset and bit order.
    optionLabels_ = {BookText("audio_drv_mode", "Driving Mode of Audio"), BookText("nonsleep", "NonSleep"),
                     BookText("out_signal", "Output Signal"), BookText("ext_rst", "External Reset"),
                     BookText("cmd_bit_order", "Order of Command Bits")};
    triggerLabel_ = BookText("trigger_mode", "Trigger Mode");
    optionHead_ = BookText("option", "Option");
    valueHead_ = BookText("value", "Value");
    lists_[OutSignals] = {BookText("out_bha", "BHA, output high when playing"), BookText("out_bla", "BLA, output low when playing")};
    lists_[ExtResets] = {BookText("reset_disabled", "no reset pin"), BookText("reset_enabled", "P02 =external reset")};
    lists_[SleepModes] = {BookText("nonsleep_disabled", "sleep when idle"), BookText("nonsleep_enabled", "IC nonsleep")};
    // Mode names are not translated.
    lists_[DrivingModes] = {"PWM", "DAC"};
    lists_[TriggerModes] = {"EUR", "EUI", "LHR", "LHI", "EHR", "On/Off"};
    lists_[BitOrders] = {BookText("cmd_bit_lsbf", "LSB first"), BookText("cmd_bit_msbf", "MSB first")};
    // The combo is rebuilt with translated captions in N2ProgramNames order.
    cbProgram->clear();
    for (size_t i = 0; i < N2ProgramNames.size(); ++i)
        cbProgram->addItem(BookText(kProgramKeyPrefix + std::string(N2ProgramNames[i]), kProgramCaptions[i]));
    CaptionButtons();
}

void TSelectProgramForm_N2::FormShow()
{
    // The working copy is loaded and the grids are filled first; the refill timer is started, and
    // only then is the program picked, so cbProgramChange fills them again with that program's
    // masks.
    LoadFromProject();
    FillIoGrid();
    UpdateGrid_Options();
    Timer->start();
    ProgramName = project_.Solution();
    int index = -1;
    // The match ignores case and the last match wins; with no match the index stays -1 and the
    // grids show no program.
    for (size_t i = 0; i < N2ProgramNames.size(); ++i) {
        if (platform::SameTextIgnoreCase(ProgramName, N2ProgramNames[i]))
            index = static_cast<int>(i);
    }
    cbProgram->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the change handler is called directly.
    cbProgramChange();
}

void TSelectProgramForm_N2::LoadFromProject()
{
    AutoIncrement = project_.AutoIncrement;
    PullHigh = project_.PullHigh;
    OutSignal = project_.OutSignal;
    NonSleep = project_.NonSleep;
    DacOut = project_.DacOut;
    ExtReset = project_.ExtReset;
    MsbFirst = project_.MsbFirst;
    // Only the low byte of each stored mode is kept; 0x0102 becomes 2.
    for (int pin = 0; pin < PinCount; ++pin)
        TgMode[static_cast<size_t>(pin)] = project_.GetTgMode(pin) & 0xFF;
}

void TSelectProgramForm_N2::CopyResults()
{
    project_.SetSolution(ProgramName);
    // A mode the editor cannot give came from the project and stays as it is there.
    for (int pin = 0; pin < PinCount; ++pin) {
        const std::int32_t mode = TgMode[static_cast<size_t>(pin)];
        if (mode >= 0 && mode <= TProjectTW::MaxTgMode)
            project_.SetTgMode(pin, mode);
    }
    project_.AutoIncrement = AutoIncrement;
    project_.PullHigh = PullHigh;
    project_.OutSignal = OutSignal;
    project_.DacOut = DacOut;
    project_.NonSleep = NonSleep;
    project_.ExtReset = ExtReset;
    project_.MsbFirst = MsbFirst;
}

void TSelectProgramForm_N2::done(int result)
{
    // Only an accepted close writes back; a rejected one leaves the project untouched.
    if (result == Accepted)
        Guarded([this] { CopyResults(); });
    TTwDialog::done(result);
}

bool TSelectProgramForm_N2::HasProgram() const
{
    return cbProgram->currentIndex() >= 0;
}

bool TSelectProgramForm_N2::IsButtons() const
{
    return cbProgram->currentIndex() == N2ButtonsIndex;
}

void TSelectProgramForm_N2::cbProgramChange()
{
    Memo->clear();
    HideEditors();
    const int index = cbProgram->currentIndex();
    // The masks are taken before the index test, so a missing program also replaces the earlier
    // program's masks.
    const TN2ProgramPins pins = TN2ProgramPins::Of(index);
    PullHighMask = pins.PullHighMask;
    AutoIncMask = pins.AutoIncMask;
    if (index < 0) {
        // The grids may still show the program of an earlier show.
        txVersion->clear();
        FillIoGrid();
        UpdateGrid_Options();
        return;
    }
    ProgramName = N2ProgramNames[static_cast<size_t>(index)];
    ShowAppNote();
    FillIoGrid();
    UpdateGrid_Options();
    // A failed load is reported, but the version label is still set from AppVersion.
    if (!project_.LoadAppProgram(nullptr, ProgramName))
        UiServices().ShowError(QStr(project_.LastError()));
    txVersion->setText(QStr(project_.AppVersion));
    // With one character selected at the start, the note is shown from its first line after the
    // appends.
    QTextCursor cursor = Memo->textCursor();
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    Memo->setTextCursor(cursor);
}

void TSelectProgramForm_N2::ShowAppNote()
{
    const QString note = QStr(project_.GetAppNote(ProgramName));
    if (note.isEmpty())
        return;
    // Each line of the note is appended as its own paragraph.
    for (const QString& line : note.split('\n'))
        Memo->appendPlainText(line);
}

void TSelectProgramForm_N2::HideEditors()
{
    sgOptions->HideEditor(*cbValue);
    sgSetting->HideEditor(*cbValue2);
}

void TSelectProgramForm_N2::SelectCell(TOwnerDrawGrid& grid)
{
    // Any open editor closes, and the grid is repainted so its heads show the new selection.
    HideEditors();
    grid.viewport()->update();
}

const QStringList& TSelectProgramForm_N2::OptionList(int row, const char* failText) const
{
    // Rows 1 to 5 map to their value lists; any other row throws with the caller's text.
    static constexpr std::array<ValueList, 5> byRow = {DrivingModes, SleepModes, OutSignals, ExtResets, BitOrders};
    if (row < 1 || row > 5)
        throw tw::Error(failText);
    return lists_[byRow[static_cast<size_t>(row - 1)]];
}

int TSelectProgramForm_N2::OptionValue(int row) const
{
    switch (row) {
    // Boolean options map to list index 0 or 1; OutSignal is already an index.
    case 1: return DacOut ? 1 : 0;
    case 2: return NonSleep ? 1 : 0;
    case 3: return OutSignal;
    case 4: return ExtReset ? 1 : 0;
    default: return MsbFirst ? 1 : 0;
    }
}

void TSelectProgramForm_N2::UpdateGrid_Options()
{
    // The number of option rows depends on the program, plus one head row.
    const int rows = TN2ProgramPins::Of(cbProgram->currentIndex()).OptionRows;
    sgOptions->SetRowCount(rows + 1);
    sgOptions->SetCellText(0, 0, optionHead_);
    sgOptions->SetCellText(0, 1, valueHead_);
    for (int row = 1; row <= rows; ++row) {
        const QStringList& list = OptionList(row, kOptionsGridNotReady);
        sgOptions->SetCellText(row, 0, optionLabels_[static_cast<size_t>(row - 1)]);
        // With no program the value cells stay empty; an index past the list's end also gives an
        // empty text.
        sgOptions->SetCellText(row, 1, HasProgram() ? list.value(OptionValue(row)) : QString());
    }
    // Labels longer than the column (other languages, other fonts) widen it and the panel.
    const int labelWidth = sgOptions->FittingWidth(0, OptionsLabelWidth);
    sgOptions->setColumnWidth(0, labelWidth);
    optionsPanel->setFixedWidth(labelWidth + OptionsValueWidth + OptionsPanelMargin);
}

void TSelectProgramForm_N2::FillIoGrid()
{
    const bool buttons = IsButtons();
    // Buttons programs use head, pull-high, sentence, trigger and auto-increment rows; other
    // programs use only the first three.
    sgSetting->SetRowCount(buttons ? 5 : 3);
    sgSetting->SetCellText(1, 0, BookText("pull-h", "Internal Pull-High"));
    sgSetting->SetCellText(2, 0, BookText("group_index", "Sentence Number"));
    if (buttons) {
        sgSetting->SetCellText(3, 0, triggerLabel_);
        sgSetting->SetCellText(4, 0, BookText("auto_inc_group_idx", "Auto Sentence +1"));
    } else {
        // The hint is written once across the row.
        sgSetting->setSpan(2, 1, 1, PinCount);
    }
    for (int pin = 0; pin < PinCount; ++pin) {
        const int column = pin + 1;
        sgSetting->SetCellText(0, column, PinName(pin));
        if (!HasProgram())
            continue;
        sgSetting->SetCellText(1, column, PinName(pin));
        if (!buttons)
            continue;
        sgSetting->SetCellText(2, column, SentenceNumberText(pin));
        // Pins without a trigger flag get no mode name and are drawn grey.
        if (TgModeFlags[static_cast<size_t>(pin)] != 0)
            sgSetting->SetCellText(TriggerRow, column, TriggerModeName(TgMode[static_cast<size_t>(pin)]));
    }
    AutoFitGridColumns();
}

QString TSelectProgramForm_N2::TriggerModeName(std::int32_t mode) const
{
    // A mode outside the list gives an empty name.
    return lists_[TriggerModes].value(mode);
}

void TSelectProgramForm_N2::AutoFitGridColumns()
{
    const int labelWidth = sgSetting->FittingWidth(0, IoLabelWidth);
    // The pin columns share what the label column leaves, never less than zero.
    const int rest = std::max(0, sgSetting->viewport()->width() - labelWidth);
    sgSetting->setColumnWidth(0, labelWidth);
    // Column widths come from cumulative rounding, so they add up to the full remainder; 100
    // pixels over three columns would give 33, 33 and 34.
    for (int pin = 0; pin < PinCount; ++pin)
        sgSetting->setColumnWidth(pin + 1, rest * (pin + 1) / PinCount - rest * pin / PinCount);
}

void TSelectProgramForm_N2::PlaceEditor(QComboBox& editor, TOwnerDrawGrid& grid, int row, int column, const QStringList& items, int selected)
{
    editor.clear();
    editor.addItems(items);
    // A value beyond the list leaves the editor with no current entry.
    editor.setCurrentIndex(selected < items.size() ? selected : -1);
    const QRect cell = grid.CellRect(row, column);
    // One pixel wider and taller than the cell, so the editor also covers its grid lines.
    editor.setGeometry(cell.x(), cell.y(), cell.width() + 1, cell.height() + 1);
    editor.show();
    editor.raise();
    // Focus goes to the editor so the keyboard can change the value at once.
    editor.setFocus();
}

void TSelectProgramForm_N2::sgOptionsSelectCell(int column, int row)
{
    SelectCell(*sgOptions);
    // Head cells, and every cell when no program is chosen, open no editor.
    if (!HasProgram() || row < 1 || column < 1)
        return;
    const QStringList& list = OptionList(row, kSelectCellNotReady);
    // The tag tells cbValueChange which option row the choice belongs to.
    cbValueTag_ = row;
    PlaceEditor(*cbValue, *sgOptions, row, column, list, OptionValue(row));
}

void TSelectProgramForm_N2::cbValueChange(int index)
{
    switch (cbValueTag_) {
    // For boolean options, index 1 means true; after the write the editor closes and the value
    // cell is refreshed.
    case 1: DacOut = index == 1; break;
    case 2: NonSleep = index == 1; break;
    case 3: OutSignal = index; break;
    case 4: ExtReset = index == 1; break;
    case 5: MsbFirst = index == 1; break;
    // A tag outside rows 1 to 5 throws.
    default: throw tw::Error(kValueChangeNotReady);
    }
    sgOptions->HideEditor(*cbValue);
    UpdateGrid_Options();
}

void TSelectProgramForm_N2::sgSettingSelectCell(int column, int row)
{
    SelectCell(*sgSetting);
    const int pin = column - 1;
    if (!IsButtons() || row != TriggerRow || pin < 0 || pin >= PinCount || TgModeFlags[static_cast<size_t>(pin)] == 0)
        return;
    // The tag packs the row above bit 8 and the pin in the low byte, so row 3, pin 5 gives 0x305.
    cbValue2Tag_ = (row << 8) | pin;
    PlaceEditor(*cbValue2, *sgSetting, row, column, lists_[TriggerModes], TgMode[static_cast<size_t>(pin)]);
}

void TSelectProgramForm_N2::cbValue2Change(int index)
{
    // Only the trigger row is accepted; the low byte then gives the pin.
    if (((cbValue2Tag_ >> 8) & 0xFF) != TriggerRow)
        throw tw::Error(kValueChangeNotReady);
    TgMode[static_cast<size_t>(cbValue2Tag_ & 0xFF)] = index;
    sgSetting->HideEditor(*cbValue2);
    // Refilling the grid writes the new mode name and colour into the cell.
    FillIoGrid();
}

void TSelectProgramForm_N2::sgSettingDblClick(int row, int column)
{
    const int pin = column - 1;
    // Head cells do nothing, and nothing changes while no program is chosen. Row 1 flips the pin's
    // pull-high bit and row 4 flips its auto-increment bit; PullHigh 0b0101 at pin 1 becomes
    // 0b0111.
    if (!HasProgram() || pin < 0 || pin >= PinCount)
        return;
    // The masks are not consulted: a greyed pin's bit changes too.
    if (row == 1)
        PullHigh ^= 1 << pin;
    else if (row == 4)
        AutoIncrement ^= 1 << pin;
    sgSetting->viewport()->update();
}

void TSelectProgramForm_N2::sgOptionsDrawCell(QPainter& painter, int row, int column, const QRect& rect)
{
    // Head cells are drawn by the grid.
    if (row == 0 || column == 0) {
        sgOptions->DrawHeadCell(painter, row, column, rect);
        return;
    }
    if (!HasProgram()) {
        painter.fillRect(rect, fromTColor(DisabledGrey));
    } else {
        painter.fillRect(rect, fromTColor(clWhite));
        painter.setPen(fromTColor(clBlack));
        painter.drawText(rect.adjusted(TextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, sgOptions->CellText(row, column));
    }
    TOwnerDrawGrid::DrawCellLines(painter, rect, false);
}

void TSelectProgramForm_N2::sgSettingDrawCell(QPainter& painter, int row, int column, const QRect& rect)
{
    if (row == 0 || column == 0) {
        sgSetting->DrawHeadCell(painter, row, column, rect);
        return;
    }
    const int pin = column - 1;
    switch (row) {
    case 1: DrawPinCheck(painter, rect, PullHighMask, PullHigh, pin); break;
    case 2: DrawSentenceCell(painter, column, rect); break;
    case TriggerRow: DrawTriggerCell(painter, column, rect); break;
    // Any other row is the auto-increment row.
    default: DrawPinCheck(painter, rect, AutoIncMask, AutoIncrement, pin); break;
    }
    TOwnerDrawGrid::DrawCellLines(painter, rect, true);
}

void TSelectProgramForm_N2::DrawPinCheck(QPainter& painter, const QRect& rect, std::uint32_t mask, std::int32_t bits, int pin) const
{
    // A pin outside the mask is drawn grey with no check mark, even when its bit is set.
    if (((mask >> pin) & 1U) == 0) {
        painter.fillRect(rect, fromTColor(DisabledGrey));
        return;
    }
    painter.fillRect(rect, fromTColor(clWhite));
    // The check mark is centred in the cell, one pixel down and to the right.
    if (BitSet(bits, pin))
        painter.drawPixmap(rect.center().x() - CheckSize / 2 + 1, rect.center().y() - CheckSize / 2 + 1, bmpCheck);
}

void TSelectProgramForm_N2::DrawSentenceCell(QPainter& painter, int column, const QRect& rect) const
{
    // Cells are grey with no program, and on buttons pins that have no sentence number, such as
    // P01.
    if (!HasProgram() || (IsButtons() && sgSetting->CellText(2, column).isEmpty())) {
        painter.fillRect(rect, fromTColor(DisabledGrey));
        return;
    }
    painter.fillRect(rect, fromTColor(clWhite));
    // In buttons programs the fixed number is drawn in grey text; other programs show one green
    // hint across the spanned row.
    if (IsButtons()) {
        painter.setPen(fromTColor(DisabledGrey));
        painter.drawText(rect, Qt::AlignCenter, sgSetting->CellText(2, column));
        return;
    }
    painter.setPen(fromTColor(HintGreen));
    painter.drawText(rect.adjusted(HintIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     BookText("hint_sel_sentence", "sentence number is selected by protocol signals"));
}

void TSelectProgramForm_N2::DrawTriggerCell(QPainter& painter, int column, const QRect& rect) const
{
    const QString name = sgSetting->CellText(TriggerRow, column);
    if (name.isEmpty()) {
        painter.fillRect(rect, fromTColor(DisabledGrey));
        return;
    }
    const std::int32_t mode = TgMode[static_cast<size_t>(column - 1)];
    // Modes outside the colour list are drawn white.
    const bool coloured = mode >= 0 && mode < static_cast<std::int32_t>(TriggerColours.size());
    painter.fillRect(rect, fromTColor(coloured ? TriggerColours[static_cast<size_t>(mode)] : clWhite));
    painter.setPen(fromTColor(clBlack));
    painter.drawText(rect, Qt::AlignCenter, name);
}

void TSelectProgramForm_N2::resizeEvent(QResizeEvent* event)
{
    TTwDialog::resizeEvent(event);
    // A resize moves the cells, so open editors are hidden and the pin columns are fitted again.
    HideEditors();
    AutoFitGridColumns();
}

bool TSelectProgramForm_N2::eventFilter(QObject* watched, QEvent* event)
{
    // Watched events are never consumed; they pass on to the dialog's own filter.
    const bool memoEntered = watched == Memo && event->type() == QEvent::FocusIn;
    const bool programClicked = watched == cbProgram && event->type() == QEvent::MouseButtonPress;
    if (memoEntered || programClicked)
        HideEditors();
    return TTwDialog::eventFilter(watched, event);
}
