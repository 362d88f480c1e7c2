#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class TGridOptionItem;
class TTreeStream;
class TXf_App;
class TXf_Grid;
struct TBitItem;
struct TGuiGridDef;
struct TRadioGroupObject;

// The grid page of the N6 program dialog: one table per GUI group of a grid description, a row
// per option and a cell per column. Flags are toggled, radio choices picked and 2dim list or
// range values set in the cells; the values live in the option tree the host hands over. Tables
// are rebuilt at every ShowGrid; editors and pressed points hold them weakly, and the current
// cell names its option, so a rebuild never leaves a dangling reference.
class TN6_OptionGridFrame : public QWidget {
    Q_OBJECT
public:
    // Rows a description may place an option at: 0 up to this.
    static constexpr int MaxRow = 255;

    explicit TN6_OptionGridFrame(TXf_App& description, QWidget* parent = nullptr);
    ~TN6_OptionGridFrame() override;

    void SetValueTree(TTreeStream* tree) { OptionTree = tree; }
    // Raises tw::Error without an option tree.
    void ShowGrid(const std::string& name);
    void HideEditors();
    // Commits the open range editor as leaving it does.
    void CommitEditor();
    int ContentHeight() const { return contentHeight_; }

    // The tables in layout order, and the table of a group; none when the group has no table.
    std::vector<QTableWidget*> Tables() const;
    QTableWidget* TableOf(const std::string& group) const;
    // The rectangle of a cell in the table's viewport.
    QRect CellRect(QTableWidget& table, int column, int row) const;

    TTreeStream* OptionTree = nullptr;
    std::string LastError;
    std::string ChosenText;
    QLabel* Label4;
    QComboBox* cbValue;
    QLineEdit* edValue;

    // Painting of one cell, called by the tables' delegate.
    void PaintCell(class QPainter& painter, QTableWidget& table, const QRect& rect, int column, int row);

protected:
    void resizeEvent(class QResizeEvent* event) override;
    bool eventFilter(QObject* watched, class QEvent* event) override;

private:
    struct CellRef {
        std::string Option;
        std::int32_t Row = -1;
    };

    TXf_Grid& Grid() const;
    TTreeStream& GridNode();
    void LoadCategory();
    void UpdateGrid();
    void ClearGrids();
    void PlaceOption(TGridOptionItem& option);
    QTableWidget* NewTable(const std::string& group, const TGridOptionItem& option);
    void RecalcLayout();
    TGuiGridDef& DefinitionOf(QTableWidget& table, const char* where, int line, const char* detail);
    TGridOptionItem* OptionAtRow(QTableWidget& table, int row, const char* where, int line, const char* detail);
    TGridOptionItem* CurrentOption();
    QPoint CellAt(QTableWidget& table, QPoint point) const;
    void ReportOnce(const std::string& text);
    // A value taken may change values of other tables through its statements: all are drawn again.
    void RedrawTables();

    void DrawFixedCell(QPainter& painter, QTableWidget& table, const QRect& rect, int column, int row);
    void DrawDataCell(QPainter& painter, QTableWidget& table, const QRect& rect, int column, int row);
    void DrawFlagCell(QPainter& painter, TGridOptionItem& option, const QRect& rect, int k);
    void Draw2DimCell(QPainter& painter, TGridOptionItem& option, const QRect& rect, int k);
    void DrawRadioCell(QPainter& painter, TGridOptionItem& option, const QRect& rect, int k);

    void OnGrid_MouseDown(QTableWidget& table, QPoint point);
    void OnGrid_SelectCell(QTableWidget& table, int column, int row);
    void OnGrid_DblClick(QTableWidget& table);
    void Grid2Dim_SelectCell(QTableWidget& table, int column, int row);
    int DimCol_GetStatus(TGridOptionItem& option, std::vector<std::string>& items);
    std::int32_t DimCol_GetStatus(TGridOptionItem& option);
    void DimCol_SetValue(TGridOptionItem& option, std::int32_t value);
    void ToggleFlag(TGridOptionItem& option, int k);
    void SelectRadioChoice(TGridOptionItem& option, int k);
    bool IsChoiceExcluded(const TRadioGroupObject& group, std::int32_t choice, bool fromPainting);
    void RadioGroup_PostSelect(TGridOptionItem& option, const TBitItem& column, std::int32_t oldValue, std::int32_t newValue);
    void List_PostSelect(TGridOptionItem& option, const TBitItem& column, std::int32_t index);
    TBitItem* UsableColumn(TGridOptionItem& option, int k);
    void cbValueChange(int index);
    void edValueExit();
    void PlaceEditor(QWidget& editor, QTableWidget& table, int column, int row);

    TXf_App& description_;
    std::string gridName_;
    std::vector<QPointer<QTableWidget>> tables_;
    std::map<QTableWidget*, QPoint> mouseDownPoints_;
    CellRef currentCell_;
    std::int32_t currentColumn_ = -1;
    QPointer<QTableWidget> cbValueTag_;
    QPointer<QTableWidget> edValueTag_;
    int contentHeight_ = 0;
    std::set<std::string> reported_;
    QPixmap bmpCheck_, bmpRgSel_, bmpRgUnSel_;
};
