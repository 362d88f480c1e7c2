#pragma once

#include "ui/IPlaySoundSource.h"
#include "ui/TColor.h"
#include "ui/TwDialog.h"
#include "ui/UiWarningBeep.h"

#include "audio/IWaveOutPoster.h"
#include "audio/WaveOutPlayer.h"

#include <cstdint>
#include <memory>
#include <span>

class IWaveOutDevice;
class QSplitter;
class QTableWidget;
class QTimer;
class QToolButton;
class TLampShape;
class TMsgConsole;
class TTwGroup;
class TTwStep;

// Plays one sentence the way the chip steps through it: a 5 ms timer walks the steps, each
// sound and silence plays through the wave-out player, the lamp shows the output steps, loops
// repeat until Stop, and every step is logged in the console. Showing the window plays at once.
class TPlayForm : public TTwDialog, private IWaveOutPoster {
    Q_OBJECT
public:
    TPlayForm(IWaveOutDevice& device, IPlaySoundSource& sounds, QWidget* parent = nullptr);
    ~TPlayForm() override;

    // The sentence to play, set before the window is shown; it stays owned by the caller.
    void SetSentence(TTwGroup* sentence) { sentence_ = sentence; }

    void btnPlayClick();
    void btnStopClick();

    QToolButton* btnPlay;
    QToolButton* btnStop;
    TLampShape* Shape;
    QTableWidget* Grid;
    QSplitter* Splitter1;
    TMsgConsole* Con;
    QTimer* Timer;

protected:
    void FormShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    // What a step asks of the tick: go on with the next step, leave to sound or silence, or end.
    enum class TStepOutcome { Next, Sound, EndTick };

    void Post(const TWaveOutEvent& event) override;
    void OnWaveOutEvent(const TWaveOutEvent& event);
    void OnDeviceClosed();

    void TimerTimer();
    TStepOutcome RunStep(TTwStep& step);
    TStepOutcome RunPlayStep(TTwStep& step);
    TStepOutcome RunLoopEnd();
    void AfterSteps(TTwStep* step);
    void Log(const QString& text, TColor colour);
    void StepLine(const QString& text, TColor colour);

    void PlaySection();
    void PlayMute(float milliseconds);
    void StopSound();
    // Play enabled and Stop disabled: nothing plays and nothing comes.
    void ShowStopped();
    bool Open(int sampleRate, int block);
    int FillBuffer(std::span<std::int16_t> samples, bool& last);

    void FillStepGrid();
    void PaintCurrentRow();

    IPlaySoundSource& sounds_;
    UiWarningBeep beep_;
    TWaveOutPlayer player_;
    // Reports still queued when the window goes are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    TTwGroup* sentence_ = nullptr;
    int nextStep_ = 0;
    int loopStart_ = -1;
    std::int32_t stepKind_ = 9;
    bool soundFound_ = false;
    TPlaySound sound_;
    std::size_t position_ = 0;
    std::int64_t remaining_ = 0;
    bool userStopped_ = false;
    bool deviceOpen_ = false;
};
