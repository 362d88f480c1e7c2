// The progress of the background encoding: the encoder status bar with the file and batch bars
// and the file in work, and the flash bar's activity display while the encoder runs.

#include "ui/MainForm.h"

#include "ui/EncodeProgress.h"
#include "ui/TwDialog.h"

#include "audio/TwSectionTable.h"
#include "core/FileUtilities.h"
#include "platform/RegistryJobs.h"
#include "project/TwModel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <optional>

namespace {

// Every 100 ms tick drives both the flash bar's activity and the encoder bars.
constexpr int kTimerInterval = 100;
constexpr int kProgressBarWidth = 200;
constexpr int kFilePanelSpare = 6;
constexpr int kActivityStep = 10;
constexpr TColor kActivityColour = 65280;
constexpr const char* kLedStyle = "QProgressBar::chunk { background-color: %1; width: 6px; margin: 1px; }";
constexpr const char* kGradientStyle = "QProgressBar::chunk { background: palette(highlight); }";

QProgressBar* EncoderBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setFixedWidth(kProgressBarWidth);
    bar->setAlignment(Qt::AlignCenter);
    return bar;
}

std::int32_t EncoderValue(std::string_view name, std::int32_t defaultValue)
{
    return ReadRegInteger(std::string(platform::n6sbc::Section), std::string(name), defaultValue);
}

} // namespace

void TMainForm::BuildEncStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    ProgressBar_EncFile = EncoderBar(bar);
    ProgressBar_EncFiles = EncoderBar(bar);
    EncFilePanel = new QLabel(bar);
    bar->addWidget(ProgressBar_EncFile);
    bar->addWidget(ProgressBar_EncFiles);
    bar->addWidget(EncFilePanel);
    // The bar stays hidden until the first OnEncodeStarted.
    bar->hide();
    EncStatusBar = bar;
    WaitEncoderTimer = new QTimer(this);
    WaitEncoderTimer->setInterval(kTimerInterval);
    Wire(WaitEncoderTimer, &QTimer::timeout, &TMainForm::WaitEncoderTimerTimer);
}

void TMainForm::OnEncodeStarted()
{
    // The bars are reset and shown only when no run is active, so a later start in the same run
    // keeps their values.
    if (WaitEncoderTag == 0) {
        ProgressBar_EncFile->setValue(0);
        ProgressBar_EncFiles->setValue(0);
        EncStatusBar->show();
    }
    WaitEncoderTag = 1;
    WaitEncoderTimer->start();
}

void TMainForm::OnEncodeEnded()
{
    // Clearing the tag makes the next tick take the idle branch: that tick stops the timer,
    // restores the gradient and shows space and flash usage again.
    WaitEncoderTag = 0;
    // One more tick gives the flash bar its usage back.
    WaitEncoderTimer->start();
    EncStatusBar->hide();
    model_.EncThread.ClearBatch();
}

void TMainForm::OnEncodeJobsDone()
{
    // During teardown the widgets are left alone.
    if (destroying_)
        return;
    // Every finished job is drained; superseded jobs and jobs without an entry are skipped. A
    // failure shows the error; otherwise any warning is shown.
    while (const std::optional<TEncObj> job = model_.EncThread.TakeFinishedJob()) {
        if (job->superseded || job->section == nullptr)
            continue;
        const TTwSection& section = *job->section;
        if (job->failed)
            ShowError(section.ErrorText.Get() + "\n\n" + section.FileName.Get());
        else if (!section.WarningText.Get().empty())
            ShowWarning(section.WarningText.Get() + "\n\n" + section.FileName.Get());
    }
    RefreshFileListKeepingView();
    if (ProjectOpen())
        UpdateStatusBar();
}

void TMainForm::WaitEncoderTimerTimer()
{
    if (WaitEncoderTag == 0) {
        WaitEncoderTimer->stop();
        ProgressBar->setStyleSheet(kGradientStyle);
        if (ProjectOpen()) {
            ShowSpaceDemand();
            ShowFlashUsage();
        }
        return;
    }
    ShowEncoderActivity();
    // While the bar is hidden or the registry is being reset, the registry values are not read.
    if (EncStatusBar->isHidden() || model_.EncThread.IsResettingRegistry())
        return;
    ShowEncodeProgress();
    ShowEncodingFile();
}

void TMainForm::ShowEncoderActivity()
{
    ProgressBar->setStyleSheet(QString(kLedStyle).arg(fromTColor(kActivityColour).name()));
    // The value steps 0, 10, …, 100 and then wraps back to 0, since (100 + 10) % 110 is 0.
    encoderActivity_ = (encoderActivity_ + kActivityStep) % (100 + kActivityStep);
    ProgressBar->setValue(encoderActivity_);
    ProgressBar->setFormat("%p%");
}

void TMainForm::ShowEncodeProgress()
{
    const TEncodeProgress progress =
        TEncodeProgress::Of(EncoderValue(platform::n6sbc::ValueTotal, 1), EncoderValue(platform::n6sbc::ValuePosition, 0),
                            model_.EncThread.BatchCount(), model_.EncThread.WaitCount());
    ProgressBar_EncFile->setValue(progress.FilePercent);
    ProgressBar_EncFiles->setValue(progress.BatchPercent);
}

void TMainForm::ShowEncodingFile()
{
    const TTwSection* section = model_.EncThread.CurrentSection();
    // Without a current entry, the panel keeps the last name it showed.
    if (section == nullptr)
        return;
    EncFilePanel->setText(QStr(section->FileName.Get()));
    // The panel is sized to its text plus a 6 px spare.
    EncFilePanel->setFixedWidth(QFontMetrics(EncFilePanel->font()).horizontalAdvance(EncFilePanel->text()) + kFilePanelSpare);
}
