#pragma once

// The wave-out device's reports, numbered as the window messages they stand for.
enum class TWaveOutMessage : int {
    MM_WOM_OPEN = 955,
    MM_WOM_CLOSE = 956,
    MM_WOM_DONE = 957,
};

// One report of the device; a done report names the buffer that came back.
struct TWaveOutEvent {
    TWaveOutMessage message;
    int buffer = -1;
};
