/*
 * A dialog that steps through a sentence's commands, lists them in a grid and plays them on a
 * wave-out device. Each timer tick runs steps with RunStep until one gives a sound or a mute, or
 * ends the tick; AfterSteps then opens the device, and FillBuffer feeds it samples or silence
 * until remaining_ reaches zero. Device events come back through Post into the event loop. When
 * the player reports a close, OnDeviceClosed either restarts the timer for the next step or, after
 * a stop, resets the buttons. userStopped_ and deviceOpen_ together decide when Play becomes
 * usable again.
 */
#include "ui/PlayForm.h"

#include "ui/Guard.h"
#include "ui/LampShape.h"
#include "ui/MsgConsole.h"

#include "project/Twgroup.h"
#include "project/Twstep.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// These command kinds are compared with CmdType() in RunStep next to the named TTwStep kinds.
constexpr std::int32_t CmdAmpOff = 2;
constexpr std::int32_t CmdOutputOn = 3;
constexpr std::int32_t CmdOutputOff = 4;
constexpr int StepIntervalMs = 5;
// The sample rate of a mute, so that N milliseconds of mute come to N*10 samples.
constexpr int MuteRate = 10000;
constexpr int SmallBlock = 1024;
constexpr int LargeBlock = 2048;
// Rates up to this limit use 1024-sample blocks and higher ones 2048: 22050 Hz gives 1024, 44100
// Hz gives 2048.
constexpr int SmallBlockRateLimit = 22050;
constexpr int NumberColumnWidth = 39;

constexpr const char* kStepHead = "=> step%1: ";
constexpr const char* kPlayRate = "        play rate = %1 Hz ";
constexpr const char* kNotFound = "step%1: %2 not found !";
constexpr const char* kLoopBeginMissing = "step%1: <Loop.Begin> command not found !";
constexpr const char* kInvalidMuteLength = "step%1: invalid mute length %2 !";
constexpr const char* kMuteError = "[X] play mute error #1024 ! ";
constexpr const char* kNoDevice = "[X] the sound device could not be opened ! ";
constexpr const char* kUnknownCommand = "=> step%1: unknown command \"%2\"";
constexpr const char* kEnd = "<End>";
constexpr const char* kAmpOff = "<AmpOff>";
constexpr const char* kOutputOn = "<<Output.On>";
constexpr const char* kOutputOff = "<Output.Off>";
constexpr const char* kMute = "<Mute>";
constexpr const char* kLoopBegin = "<Loop.Begin>";
constexpr const char* kLoopEnd = "<Loop.End>";

QString StepText(const TTwStep& step)
{
    return QStr(step.GetText());
}

} // namespace

TPlayForm::TPlayForm(IWaveOutDevice& device, IPlaySoundSource& sounds, QWidget* parent)
    : TTwDialog(parent), sounds_(sounds), player_(device, nullptr, beep_)
{
    setWindowTitle("Play Sentence");
    auto* toolBar = new QToolBar(this);
    btnPlay = new QToolButton(toolBar);
    btnPlay->setText("Play");
    btnStop = new QToolButton(toolBar);
    btnStop->setText("Stop");
    Shape = new TLampShape(toolBar);
    toolBar->addWidget(btnPlay);
    toolBar->addWidget(btnStop);
    toolBar->addSeparator();
    toolBar->addWidget(Shape);

    Grid = new QTableWidget(0, 2, this);
    Grid->setHorizontalHeaderLabels({"No.", "Command"});
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setColumnWidth(0, NumberColumnWidth);
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setFocusPolicy(Qt::NoFocus);
    Con = new TMsgConsole(this);
    Con->SetMaxLineCnt(1000);
    Con->SetHasTimeStamp(false);
    Con->bAppendMode = true;
    Con->setReadOnly(true);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->addWidget(Grid);
    Splitter1->addWidget(Con);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({220, 325});

    Timer = new QTimer(this);
    Timer->setInterval(StepIntervalMs);
    // The timer repeats, but TimerTimer stops it first, so each start yields one tick.
    connect(Timer, &QTimer::timeout, this, [this] { Guarded([this] { TimerTimer(); }); });
    connect(btnPlay, &QToolButton::clicked, this, [this] { Guarded([this] { btnPlayClick(); }); });
    connect(btnStop, &QToolButton::clicked, this, [this] { Guarded([this] { btnStopClick(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(Splitter1, 1);
    resize(545, 500);
}

TPlayForm::~TPlayForm()
{
    *alive_ = false;
    Timer->stop();
}

void TPlayForm::Post(const TWaveOutEvent& event)
{
    // Queued on qApp, so OnWaveOutEvent runs later in the event loop and never inside the call to
    // Post.
    QMetaObject::invokeMethod(
        qApp, [alive = alive_, this, event] {
            if (*alive)
                Guarded([this, event] { OnWaveOutEvent(event); });
        },
        Qt::QueuedConnection);
}

void TPlayForm::OnWaveOutEvent(const TWaveOutEvent& event)
{
    // A true result from PlayMessage is taken as the device closing; deviceOpen_ keeps a second
    // report from running the close handling again.
    if (player_.PlayMessage(event) && deviceOpen_)
        OnDeviceClosed();
}

void TPlayForm::OnDeviceClosed()
{
    deviceOpen_ = false;
    // After a stop, only the buttons are reset; otherwise the next tick goes on with the next
    // step.
    if (userStopped_) {
        ShowStopped();
        return;
    }
    // A hidden form doesn't go on; hideEvent has already stopped the timer.
    if (isVisible())
        Timer->start();
}

void TPlayForm::FormShow()
{
    btnPlayClick();
}

void TPlayForm::hideEvent(QHideEvent* event)
{
    Timer->stop();
    // Set before StopSound, so the close event that follows only resets the buttons.
    userStopped_ = true;
    StopSound();
    TTwDialog::hideEvent(event);
}

void TPlayForm::btnPlayClick()
{
    Con->Clear();
    nextStep_ = 0;
    // A <Loop.End> in this run is reported as unmatched until a <Loop.Begin> is run.
    loopStart_ = -1;
    Shape->SetBrushColour(cl3DDkShadow);
    FillStepGrid();
    userStopped_ = false;
    btnStop->setEnabled(true);
    btnPlay->setEnabled(false);
    Timer->start();
}

void TPlayForm::btnStopClick()
{
    userStopped_ = true;
    Timer->stop();
    StopSound();
    // With the device still open, the buttons wait for OnDeviceClosed; otherwise they are reset at
    // once.
    if (!deviceOpen_)
        ShowStopped();
}

void TPlayForm::ShowStopped()
{
    btnPlay->setEnabled(true);
    btnStop->setEnabled(false);
}

void TPlayForm::TimerTimer()
{
    // Each path that goes on restarts the timer itself: RunLoopEnd, or OnDeviceClosed after a
    // sound.
    Timer->stop();
    soundFound_ = false;
    stepKind_ = TTwStep::CmdUnknown;
    TTwStep* step = nullptr;
    // Without a sentence nothing runs, and AfterSteps gets a null step with CmdUnknown, so it only
    // resets the buttons.
    const int count = sentence_ ? sentence_->Count() : 0;
    while (nextStep_ < count) {
        step = sentence_->GetStep(nextStep_);
        // Incremented before the step runs, so nextStep_ is the step's 1-based number in messages
        // and PaintCurrentRow marks row nextStep_-1.
        ++nextStep_;
        PaintCurrentRow();
        stepKind_ = step->CmdType();
        // Next goes on within the same tick, Sound leaves the loop for AfterSteps, and EndTick
        // returns without it.
        const TStepOutcome outcome = RunStep(*step);
        if (outcome == TStepOutcome::EndTick)
            return;
        if (outcome == TStepOutcome::Sound)
            break;
    }
    AfterSteps(step);
}

TPlayForm::TStepOutcome TPlayForm::RunStep(TTwStep& step)
{
    switch (stepKind_) {
    case TTwStep::CmdPlay:
        return RunPlayStep(step);
    case TTwStep::CmdEnd:
        StepLine(kEnd, clBlue);
        StopSound();
        userStopped_ = true;
        ShowStopped();
        return TStepOutcome::EndTick;
    case CmdAmpOff:
        StepLine(kAmpOff, clBlue);
        return TStepOutcome::Next;
    case CmdOutputOn:
        Shape->SetBrushColour(clRed);
        StepLine(kOutputOn, clBlue);
        return TStepOutcome::Next;
    case CmdOutputOff:
        Shape->SetBrushColour(cl3DDkShadow);
        StepLine(kOutputOff, clBlue);
        return TStepOutcome::Next;
    case TTwStep::CmdMute:
        StepLine(kMute, clBlue);
        // A mute counts as a sound: it ends the loop, and AfterSteps plays it as silence.
        return TStepOutcome::Sound;
    case TTwStep::CmdLoopBegin:
        StepLine(kLoopBegin, clNavy);
        // This is the 0-based index of <Loop.Begin> itself: at index 2, nextStep_ is 3 and
        // loopStart_ becomes 2, so each round runs <Loop.Begin> again.
        loopStart_ = nextStep_ - 1;
        return TStepOutcome::Next;
    case TTwStep::CmdLoopEnd:
        return RunLoopEnd();
    default:
        // An unknown command is logged and skipped.
        Log(QString(kUnknownCommand).arg(nextStep_).arg(StepText(step)), clRed);
        return TStepOutcome::Next;
    }
}

TPlayForm::TStepOutcome TPlayForm::RunPlayStep(TTwStep& step)
{
    StepLine(StepText(step), clBlue);
    // A missing sound is logged, and the tick goes on with the next step.
    if (!sounds_.FindSound(step, sound_)) {
        Log(QString(kNotFound).arg(nextStep_).arg(QStr(step.GetVoiceName())), clRed);
        return TStepOutcome::Next;
    }
    soundFound_ = true;
    Log(QString(kPlayRate).arg(sound_.SampleRate), clTeal);
    return TStepOutcome::Sound;
}

TPlayForm::TStepOutcome TPlayForm::RunLoopEnd()
{
    if (loopStart_ < 0) {
        Log(QString(kLoopBeginMissing).arg(nextStep_), clRed);
        return TStepOutcome::Next;
    }
    StepLine(kLoopEnd, clNavy);
    nextStep_ = loopStart_;
    // The next round starts in the next tick, so Stop and the window stay usable whatever the loop holds.
    Timer->start();
    return TStepOutcome::EndTick;
}

void TPlayForm::AfterSteps(TTwStep* step)
{
    if (stepKind_ == TTwStep::CmdMute) {
        // A length of zero or less is logged, and the run stops after it.
        const float milliseconds = step->GetMuteValue();
        if (milliseconds > 0) {
            PlayMute(milliseconds);
            return;
        }
        Log(QString(kInvalidMuteLength).arg(nextStep_).arg(StepText(*step)), clRed);
    } else if (stepKind_ == TTwStep::CmdPlay && soundFound_) {
        PlaySection();
        return;
    }
    // Also reached when the steps run out, or when the last step was a play whose sound was not
    // found.
    ShowStopped();
}

void TPlayForm::Log(const QString& text, TColor colour)
{
    Con->AddLine(text, colour);
}

void TPlayForm::StepLine(const QString& text, TColor colour)
{
    Log(QString(kStepHead).arg(nextStep_) + text, colour);
}

void TPlayForm::PlaySection()
{
    // Stops anything still playing before the device is opened again.
    player_.PlayStop();
    position_ = 0;
    remaining_ = static_cast<std::int64_t>(sound_.Samples.size());
    const auto rate = static_cast<int>(sound_.SampleRate);
    // An empty sound ends the run as the Stop button does.
    if (remaining_ == 0) {
        btnStopClick();
        return;
    }
    // Example: 22050 Hz opens with blocks of 1024, 48000 Hz with blocks of 2048.
    if (!Open(rate, rate <= SmallBlockRateLimit ? SmallBlock : LargeBlock))
        ShowStopped();
}

void TPlayForm::PlayMute(float milliseconds)
{
    player_.PlayStop();
    // Truncated: 250 ms gives 2500 samples, and 0.05 ms gives 0, which FillBuffer ends at once as
    // the last buffer.
    remaining_ = static_cast<std::int64_t>(std::trunc(MuteRate * static_cast<double>(milliseconds) * 0.001));
    if (Open(MuteRate, SmallBlock))
        return;
    Log(kMuteError, clRed);
    ShowStopped();
}

bool TPlayForm::Open(int sampleRate, int block)
{
    // The callback's context pointer is ignored; FillBuffer reads the form's own state.
    const auto fill = [this](void*, std::span<std::int16_t> samples, bool& last) { return FillBuffer(samples, last); };
    deviceOpen_ = player_.PlayOpen(*this, sampleRate, block * 2, fill, this);
    if (!deviceOpen_)
        Log(kNoDevice, clRed);
    return deviceOpen_;
}

void TPlayForm::StopSound()
{
    player_.PlayStop();
}

int TPlayForm::FillBuffer(std::span<std::int16_t> samples, bool& last)
{
    // Zeroed first, so a mute and the unused tail of the last buffer are silence.
    std::fill(samples.begin(), samples.end(), std::int16_t{0});
    if (remaining_ <= 0) {
        last = true;
        return 0;
    }
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(samples.size()), remaining_));
    // Only a play step copies samples, advancing position_ through sound_.Samples; a mute just
    // counts down. Example: 3000 samples in 1024-sample buffers give 1024, 1024 and 952, with last
    // set on the third.
    if (stepKind_ == TTwStep::CmdPlay) {
        const auto from = sound_.Samples.begin() + static_cast<std::ptrdiff_t>(position_);
        std::copy(from, from + static_cast<std::ptrdiff_t>(count), samples.begin());
        position_ += count;
    }
    remaining_ -= static_cast<std::int64_t>(count);
    if (remaining_ <= 0)
        last = true;
    return static_cast<int>(count);
}

void TPlayForm::FillStepGrid()
{
    const int count = sentence_ ? sentence_->Count() : 0;
    Grid->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        auto* number = new QTableWidgetItem(QString::number(i + 1));
        number->setTextAlignment(Qt::AlignCenter);
        number->setBackground(fromTColor(clBtnFace));
        Grid->setItem(i, 0, number);
        Grid->setItem(i, 1, new QTableWidgetItem(StepText(*sentence_->GetStep(i))));
    }
    PaintCurrentRow();
}

void TPlayForm::PaintCurrentRow()
{
    for (int row = 0; row < Grid->rowCount(); ++row) {
        QTableWidgetItem* item = Grid->item(row, 1);
        // Marks the row of the step last started; with nextStep_ at 0 no row is marked.
        const bool current = row == nextStep_ - 1;
        item->setBackground(fromTColor(current ? clNavy : clWhite));
        item->setForeground(fromTColor(current ? clWhite : clBlack));
    }
    // repaint paints at once instead of waiting for the event loop, so each step shows as it runs
    // even when one tick runs several.
    Grid->viewport()->repaint();
}
