#pragma once

#include "ui/VtOptNodeData.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ITwSectionTable;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class TTreeStream;
class TXf_App;

// The rules an option's value follows, read from its description.
struct TOptionValueRules {
    std::string Type;
    std::string Default;
    std::string Unit;
    std::string Range;
    std::string Enable;
};

// A two-column list of the options of one category, "Option" and "Value", edited in place with
// one editor at a time over the value cell. The rows and the texts come from the derived frame;
// the values live in the option value tree the host hands over. Editors and the changed-option
// notice refer to rows by name and generation, so a rebuild never leaves them pointing at a
// freed row.
class TOptionListFrame : public QWidget {
    Q_OBJECT
public:
    using OptionChangedHandler = std::function<void(QObject* sender)>;
    using WarningWindow = std::function<void(const std::string& picture, const std::string& text)>;

    TOptionListFrame(TXf_App& description, QWidget* parent);
    ~TOptionListFrame() override;

    // The host sets the tree before OpenCategory; not owned.
    TTreeStream* OptionTree = nullptr;
    // The project's sound files, offered by the "voice" editor; not owned, may be none.
    const ITwSectionTable* Sections = nullptr;
    OptionChangedHandler OnOptionChanged;
    std::string LastError;

    void InitTexts();
    // Raises tw::Error without an option tree.
    void OpenCategory(const std::string& name);
    void ReloadOptionList();
    void HideEditors();
    void HideEditorsAndUnfocus();
    // Starts the edit of a row's value (column 1), as a click on it does.
    void StartEdit(int row);
    // Commits the open editor as leaving it does.
    void CommitEditor();

    const std::string& CategoryName() const { return categoryName_; }
    const std::vector<TVtOptNodeData>& Rows() const { return rows_; }
    int RowOf(const std::string& name) const;
    // The row whose change is being told through OnOptionChanged; none outside the call.
    const TVtOptNodeData* ChangedRow() const { return changedRow_; }
    std::uint64_t Generation() const { return generation_; }

    std::int32_t GetOptValue_int(const TVtOptNodeData& row);
    void SetOptValue_int(const TVtOptNodeData& row, std::int32_t value);
    std::string GetOptValue_str(const TVtOptNodeData& row) const;
    void SetOptValue_str(const TVtOptNodeData& row, const std::string& text);
    std::string SetSelectValue(const TVtOptNodeData& row, int index);
    std::string GetDisplayStrOfOption(TVtOptNodeData& row);
    int InitSelectList(const TVtOptNodeData& row, std::vector<std::string>& items);

    QTreeWidget* PropVT;
    QComboBox* cbValue;
    QLineEdit* edValue;
    QLineEdit* edHex;
    QComboBox* cbVoiceList;
    // Shows the warning window; the frame's own shows TMsgForm modally.
    WarningWindow ShowWarningWindow;

    // Painting of one cell, called by the list's delegate.
    void PaintCell(class QPainter& painter, const QRect& rect, int row, int column) const;

protected:
    struct Policy {
        const char* WidthKey;
        int ValueColumnWidth;
        int ValueMaxLength;
    };
    void SetPolicy(const Policy& policy);
    TXf_App& Description() const { return description_; }
    TTreeStream& CategoryNode();
    // Raises the fault of an operation: the derived frame's text around the detail.
    [[noreturn]] virtual void RaiseFault(const char* where, int line, const std::string& detail) const = 0;

    // The rows of the category in display order, captions and events filled.
    virtual std::vector<TVtOptNodeData> BuildRows() = 0;
    // Checks the category when it opens; raises or reports what is wrong.
    virtual void LoadDescriptionOfCategory() = 0;
    virtual TOptionValueRules RulesOf(const std::string& name, const char* where, int line) = 0;
    // The display text of the stored value; writes the value back as text.
    virtual std::string DisplayStrOf(const std::string& name) = 0;
    // Tests a row's enable condition; evaluated once per rebuild.
    virtual bool IsOptionEnabled(const TVtOptNodeData& row) = 0;
    virtual std::string Text(const char* key, const char* defaultText) const = 0;
    // Runs after a "select" row took its new value and its text; the changed row by name.
    virtual void AfterSelect(const std::string& rowName, const std::string& valueText) = 0;
    void RepaintRows();
    void TellOptionChanged(const std::string& rowName);

private:
    struct EditorTag {
        std::uint64_t Generation = 0;
        std::string Name;
    };

    void BuildEditors();
    void FillList();
    void PlaceEditor(QWidget& editor, int row, int topInset, int heightCut);
    TVtOptNodeData* TaggedRow(const EditorTag& tag, const char* type);
    EditorTag TagOf(int row) const;
    void ShowRangeError(const std::string& name, const std::string& range);
    std::int32_t StoredValue(const TVtOptNodeData& row, const TOptionValueRules& rules);

    void cbValueChange(int index);
    void edValueExit();
    void edHexChange();
    void edHexExit();
    void cbVoiceListChange();
    void cbVoiceListSelect();
    void cbVoiceListExit();
    void cbVoiceListDropDown();
    // The left edge of a row's text cell in its option cell.
    static int TextLeft(const TVtOptNodeData& row, const QRect& optionCell);
    void PropVTColumnResize(int column, int oldWidth, int newWidth);
    void ShowMsgForm(const std::string& picture, const std::string& text);
    bool eventFilter(QObject* watched, class QEvent* event) override;

    TXf_App& description_;
    Policy policy_{};
    std::string categoryName_;
    std::vector<TVtOptNodeData> rows_;
    std::uint64_t generation_ = 0;
    const TVtOptNodeData* changedRow_ = nullptr;
    EditorTag cbValueTag_, edValueTag_, edHexTag_, cbVoiceTag_;
    bool placingEditor_ = false;
};
