/*
 * Builds the replace dialog and checks the typed path on every edit. The text is tested against
 * the file system and the section table, the first problem found is shown in red, and OK stays
 * disabled until none is left. SetSection must come before the dialog is shown, because FormShow
 * fills the labels from the table and clears the path.
 */
#include "ui/ReplaceAudioFileForm.h"

#include "ui/Guard.h"
#include "ui/SoundOpenDialog.h"
#include "ui/TColor.h"

#include "core/ITwSectionTable.h"
#include "platform/TextCase.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace {

std::string SourcePathOf(const ITwSectionTable& table, int index)
{
    const ITwSection* section = table.GetSection(index);
    // A missing section yields an empty path, so an index out of range matches no file.
    return section ? section->GetFileName() : std::string();
}

int IndexOfPath(const ITwSectionTable& table, const std::string& path)
{
    for (int i = 0; i < table.SectionCount(); ++i) {
        // The comparison is exact, with case and separators as stored, unlike the case-blind
        // checks in CheckPath.
        if (SourcePathOf(table, i) == path)
            return i;
    }
    return -1;
}

// Another entry than the one at own whose file name, folder aside, equals the name ignoring case.
bool OtherHasFileName(const ITwSectionTable& table, int own, const QString& name)
{
    for (int i = 0; i < table.SectionCount(); ++i) {
        // Backslashes become slashes first, so QFileInfo takes the name after the last separator
        // of either kind; "snd\a.wav" gives "a.wav".
        const QString other = QFileInfo(QStr(SourcePathOf(table, i)).replace('\\', '/')).fileName();
        if (i != own && platform::SameTextIgnoreCase(other.toStdString(), name.toStdString()))
            return true;
    }
    return false;
}

} // namespace

TReplaceAudioFileForm::TReplaceAudioFileForm(QWidget* parent) : TTwDialog(parent)
{
    setWindowTitle("Replace Audio File");
    txSectN = new QLabel(this);
    txSectPath = new QLabel(this);
    edNewPath = new QLineEdit(this);
    edNewPath->setMinimumWidth(360);
    btnOpen = new QPushButton("...", this);
    txError = new QLabel(this);
    QPalette palette = txError->palette();
    palette.setColor(QPalette::WindowText, fromTColor(clRed));
    txError->setPalette(palette);
    cxUpdateAllGroups = new QCheckBox("rename this section in all sentences", this);
    auto* grid = new QGridLayout;
    grid->addWidget(txSectN, 0, 0, 1, 2);
    grid->addWidget(txSectPath, 1, 0, 1, 2);
    grid->addWidget(edNewPath, 2, 0);
    grid->addWidget(btnOpen, 2, 1);
    grid->addWidget(txError, 3, 0, 1, 2);
    grid->addWidget(cxUpdateAllGroups, 4, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonRow(true));
    NoAutoDefaultButtons();
    // OK starts disabled and is enabled only by edNewPathChange once CheckPath finds no problem.
    btnOK->setEnabled(false);
    connect(btnOpen, &QPushButton::clicked, this, [this] { Guarded([this] { btnOpenClick(); }); });
    connect(edNewPath, &QLineEdit::textChanged, this, [this] { Guarded([this] { edNewPathChange(); }); });
}

void TReplaceAudioFileForm::SetSection(const ITwSectionTable* table, int index)
{
    table_ = table;
    sectionIndex_ = index;
}

QString TReplaceAudioFileForm::NewPath() const
{
    return edNewPath->text();
}

bool TReplaceAudioFileForm::UpdateAllGroups() const
{
    return cxUpdateAllGroups->isChecked();
}

void TReplaceAudioFileForm::FormShow()
{
    txSectN->setText(QString("Replace Section(%1)").arg(sectionIndex_));
    txSectPath->setText(table_ ? QStr(SourcePathOf(*table_, sectionIndex_)) : QString());
    edNewPath->clear();
    // Runs the check on the now empty field, which clears any earlier error and leaves OK
    // disabled.
    edNewPathChange();
}

void TReplaceAudioFileForm::btnOpenClick()
{
    const QString path = OpenSoundFile();
    if (!path.isEmpty())
        edNewPath->setText(path);
}

QString TReplaceAudioFileForm::CheckPath(const QString& path) const
{
    const std::string wanted = path.toStdString();
    std::error_code error;
    // The error_code overload keeps a failing check from throwing; such a failure is reported as
    // not found.
    if (!std::filesystem::exists(wanted, error))
        return "file not found !";
    // Without a table, only the file's existence is checked.
    if (!table_)
        return {};
    // The same path as this section's own, ignoring case, is reported as unchanged before the
    // table-wide checks run.
    if (platform::SameTextIgnoreCase(wanted, SourcePathOf(*table_, sectionIndex_)))
        return "file name not changed !";
    const int samePath = IndexOfPath(*table_, wanted);
    // Another entry already uses this exact path; a match with the section itself was caught as
    // unchanged above.
    if (samePath >= 0 && samePath != sectionIndex_)
        return "file has been included already !";
    // Example: "D:/new/a.wav" is refused when another entry is "C:/old/A.WAV", since file names
    // are compared without folder or case.
    if (OtherHasFileName(*table_, sectionIndex_, QFileInfo(path).fileName()))
        return "file name exists already !";
    return {};
}

void TReplaceAudioFileForm::edNewPathChange()
{
    txError->clear();
    btnOK->setEnabled(false);
    const QString path = edNewPath->text().trimmed();
    // Text that is empty after trimming shows no error and keeps OK disabled.
    if (path.isEmpty())
        return;
    const QString problem = CheckPath(path);
    txError->setText(problem);
    btnOK->setEnabled(problem.isEmpty());
}
