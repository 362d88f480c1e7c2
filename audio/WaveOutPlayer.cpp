/*
 * Drives the device's two-buffer loop from its reports: PlayOpen checks the format and opens the
 * main device or else the fallback, the open report fills and writes both buffers, each done
 * report refills the one it names, and the close report frees everything. open_ stays set from a
 * successful PlayOpen until that close report is handled, so a new PlayOpen in between is refused.
 * closing_ records that Close was sent, so the stop, last-buffer and done paths send it only once.
 */
#include "audio/WaveOutPlayer.h"

TWaveOutPlayer::TWaveOutPlayer(IWaveOutDevice& device, IWaveOutDevice* fallback, IWarningBeep& beep)
    : device_(device), fallback_(fallback), beep_(beep)
{
}

TWaveOutPlayer::~TWaveOutPlayer()
{
    PlayStop();
}

bool TWaveOutPlayer::PlayOpen(IWaveOutPoster& window, int sampleRate, int bufferBytes, TPlayFillCallback fill, void* owner)
{
    if (open_)
        return false;
    // Samples are 16-bit, so the byte size must be even; 4096 bytes gives 2048 samples per buffer.
    if (sampleRate <= 0 || bufferBytes <= 0 || bufferBytes % 2 != 0) {
        beep_.Beep();
        return false;
    }
    open_ = OpenDevice(window, sampleRate, bufferBytes);
    if (!open_)
        return false;
    closing_ = false;
    last_ = false;
    fill_ = std::move(fill);
    owner_ = owner;
    for (std::vector<std::int16_t>& buffer : buffers_)
        buffer.assign(static_cast<std::size_t>(bufferBytes / 2), 0);
    return true;
}

IWaveOutDevice* TWaveOutPlayer::OpenDevice(IWaveOutPoster& window, int sampleRate, int bufferBytes)
{
    if (device_.Open(window, sampleRate, bufferBytes))
        return &device_;
    // The beep sounds whenever the main device refuses, even when the fallback then takes the
    // sound.
    beep_.Beep();
    if (fallback_ && fallback_->Open(window, sampleRate, bufferBytes))
        return fallback_;
    return nullptr;
}

bool TWaveOutPlayer::PlayMessage(const TWaveOutEvent& message)
{
    switch (message.message) {
    case TWaveOutMessage::MM_WOM_OPEN:
        if (open_ && !closing_) {
            FillAndWrite(0);
            FillAndWrite(1);
        }
        break;
    case TWaveOutMessage::MM_WOM_DONE:
        BufferDone(message.buffer);
        break;
    case TWaveOutMessage::MM_WOM_CLOSE:
        Free();
        break;
    }
    return open_ == nullptr;
}

void TWaveOutPlayer::PlayStop()
{
    if (!open_)
        return;
    open_->Reset();
    if (!closing_)
        CloseDevice();
}

void TWaveOutPlayer::BufferDone(int buffer)
{
    if (!open_ || closing_ || buffer < 0 || buffer >= std::ssize(buffers_))
        return;
    if (last_) {
        last_ = false;
        CloseDevice();
        return;
    }
    FillAndWrite(buffer);
}

void TWaveOutPlayer::FillAndWrite(int buffer)
{
    std::vector<std::int16_t>& samples = buffers_[static_cast<std::size_t>(buffer)];
    try {
        fill_(owner_, samples, last_);
    } catch (...) {
        PlayStop();
        throw;
    }
    open_->Write(buffer, samples);
}

void TWaveOutPlayer::CloseDevice()
{
    closing_ = true;
    open_->Close();
}

void TWaveOutPlayer::Free()
{
    open_ = nullptr;
    closing_ = false;
    fill_ = nullptr;
    owner_ = nullptr;
    buffers_ = {};
}
