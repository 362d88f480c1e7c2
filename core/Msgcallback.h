#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Where checks report their messages: the text and its colour as 0x00BBGGRR.
using TMsgCallback = std::function<void(const std::string& text, std::uint32_t colour)>;

// Red: an error, counted by the check that reports it.
inline constexpr std::uint32_t MsgColourError = 0x0000FF;

// Reports through the callback when one is installed.
inline void ReportMessage(const TMsgCallback& callback, const std::string& text, std::uint32_t colour)
{
    if (callback)
        callback(text, colour);
}
