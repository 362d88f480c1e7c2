#pragma once

#include "ui/TwDialog.h"

#include <QPixmap>
#include <QStringList>

#include <array>
#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QTimer;
class TOwnerDrawGrid;
class TProjectTW;

// The N2 program dialog: one of the four fixed programs, its options and the settings of pins
// P00 to P07. Every program choice loads the program's module into the project at once (a
// Cancel does not undo that); the other settings reach the project only through OK.
class TSelectProgramForm_N2 : public TTwDialog {
    Q_OBJECT
public:
    static constexpr int PinCount = 8;

    explicit TSelectProgramForm_N2(TProjectTW& project, QWidget* parent = nullptr);

    // Captions, value lists and program names from the message book.
    void InitTexts();
    // Copies the result fields into the project; OK does this itself.
    void CopyResults();
    void done(int result) override;

    // Result fields.
    std::string ProgramName;
    std::array<std::int32_t, PinCount> TgMode{};
    const std::array<std::int32_t, PinCount> TgModeFlags = {1, 0, 1, 1, 1, 1, 1, 1};
    std::int32_t AutoIncrement = 0;
    std::int32_t PullHigh = 0;
    std::int32_t OutSignal = 0;
    std::uint32_t PullHighMask = 0;
    std::uint32_t AutoIncMask = 0;
    bool DacOut = false;
    bool NonSleep = false;
    bool ExtReset = false;
    bool MsbFirst = false;

    QComboBox* cbProgram;
    QLabel* txVersion;
    QPlainTextEdit* Memo;
    TOwnerDrawGrid* sgOptions;
    QComboBox* cbValue;
    TOwnerDrawGrid* sgSetting;
    QComboBox* cbValue2;
    QTimer* Timer;

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum ValueList { OutSignals, DrivingModes, ExtResets, SleepModes, BitOrders, TriggerModes, ListCount };

    void BuildLayout();
    void ConnectEvents();
    bool HasProgram() const;
    bool IsButtons() const;
    void LoadFromProject();
    void cbProgramChange();
    void ShowAppNote();
    void HideEditors();
    // A new current cell: editors close and the heads follow it.
    void SelectCell(TOwnerDrawGrid& grid);
    void UpdateGrid_Options();
    void FillIoGrid();
    void AutoFitGridColumns();
    void sgOptionsSelectCell(int column, int row);
    void cbValueChange(int index);
    void sgSettingSelectCell(int column, int row);
    void sgSettingDblClick(int row, int column);
    void cbValue2Change(int index);
    // The list of an options row; rows outside 1 to 5 raise failText.
    const QStringList& OptionList(int row, const char* failText) const;
    int OptionValue(int row) const;
    QString TriggerModeName(std::int32_t mode) const;
    void PlaceEditor(QComboBox& editor, TOwnerDrawGrid& grid, int row, int column, const QStringList& items, int selected);
    void sgOptionsDrawCell(QPainter& painter, int row, int column, const QRect& rect);
    void sgSettingDrawCell(QPainter& painter, int row, int column, const QRect& rect);
    void DrawPinCheck(QPainter& painter, const QRect& rect, std::uint32_t mask, std::int32_t bits, int pin) const;
    void DrawSentenceCell(QPainter& painter, int column, const QRect& rect) const;
    void DrawTriggerCell(QPainter& painter, int column, const QRect& rect) const;

    QWidget* optionsPanel;
    TProjectTW& project_;
    std::array<QStringList, ListCount> lists_;
    QString optionHead_, valueHead_;
    std::array<QString, 5> optionLabels_;
    QString triggerLabel_;
    int cbValueTag_ = 0;
    int cbValue2Tag_ = 0;
    QPixmap bmpCheck;
};
