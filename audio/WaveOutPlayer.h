#pragma once

#include "audio/IWarningBeep.h"
#include "audio/IWaveOutDevice.h"
#include "audio/IWaveOutPoster.h"
#include "audio/WaveOutEvent.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Fills the whole buffer, sets last when no data is left after it and returns the number of
// real samples written; every buffer plays at its full length whatever the count.
using TPlayFillCallback = std::function<int(void* owner, std::span<std::int16_t> samples, bool& last)>;

// The wave-out player: streams 16-bit mono samples from a fill callback to a device through two
// buffers that take turns, one refilled while the other plays. It has no thread of its own: the
// device's reports reach the thread that owns the player through the poster given to PlayOpen,
// and that thread hands them to PlayMessage, so the callback always runs there.
class TWaveOutPlayer {
public:
    // When the device cannot be opened the beep warns and the sound goes to the fallback, if any.
    TWaveOutPlayer(IWaveOutDevice& device, IWaveOutDevice* fallback, IWarningBeep& beep);
    // Stops the sound; the device's last reports still reach the poster, which must outlive it.
    ~TWaveOutPlayer();
    TWaveOutPlayer(const TWaveOutPlayer&) = delete;
    TWaveOutPlayer& operator=(const TWaveOutPlayer&) = delete;

    // Opens a device for the sound; playing starts with its open report. False after a beep when
    // no device takes the format, and false with no beep while the previous sound's close report
    // has not been handled yet; nothing stays allocated then.
    bool PlayOpen(IWaveOutPoster& window, int sampleRate, int bufferBytes, TPlayFillCallback fill, void* owner);
    // Handles one report of the device; true when no device is open afterwards. A callback that
    // throws stops the sound before the exception leaves.
    bool PlayMessage(const TWaveOutEvent& message);
    // Cuts the sound short; its close report still follows and frees the buffers.
    void PlayStop();

private:
    IWaveOutDevice* OpenDevice(IWaveOutPoster& window, int sampleRate, int bufferBytes);
    void BufferDone(int buffer);
    void FillAndWrite(int buffer);
    void CloseDevice();
    void Free();

    IWaveOutDevice& device_;
    IWaveOutDevice* fallback_;
    IWarningBeep& beep_;

    // The open device, or none.
    IWaveOutDevice* open_ = nullptr;
    // Set once the open device was told to close; its remaining done reports refill nothing.
    bool closing_ = false;
    TPlayFillCallback fill_;
    void* owner_ = nullptr;
    std::array<std::vector<std::int16_t>, 2> buffers_;
    bool last_ = false;
};
