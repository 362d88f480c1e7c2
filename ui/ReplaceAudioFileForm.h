#pragma once

#include "ui/TwDialog.h"

class ITwSectionTable;
class QCheckBox;
class QLabel;
class QLineEdit;

// Replaces the source file of one sound file entry; the new path is checked as it is typed.
class TReplaceAudioFileForm : public TTwDialog {
    Q_OBJECT
public:
    explicit TReplaceAudioFileForm(QWidget* parent = nullptr);

    // The entry to replace: its table and index, set before the dialog is shown.
    void SetSection(const ITwSectionTable* table, int index);
    QString NewPath() const;
    bool UpdateAllGroups() const;

    QLabel* txSectN;
    QLabel* txSectPath;
    QLineEdit* edNewPath;
    QPushButton* btnOpen;
    QLabel* txError;
    QCheckBox* cxUpdateAllGroups;

protected:
    void FormShow() override;

private:
    void btnOpenClick();
    void edNewPathChange();
    QString CheckPath(const QString& path) const;

    const ITwSectionTable* table_ = nullptr;
    int sectionIndex_ = -1;
};
