#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// Colours are numbered as the original class library did: 0x00BBGGRR.
using TColor = std::uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF; // "no colour given", never painted
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilverDots = 0xAAAAAA;
inline constexpr TColor clDarkEdge = 0x5A5A5A;
inline constexpr TColor clLightEdge = 0xDCDCDC;
inline constexpr TColor clBtnFace = 0xF0F0F0;
inline constexpr TColor clInfoBk = 0xE1FFFF; // (255, 255, 225), behind notes and memos

inline QColor fromTColor(TColor colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

inline TColor toTColor(const QColor& colour)
{
    return static_cast<TColor>(colour.red()) | static_cast<TColor>(colour.green()) << 8 | static_cast<TColor>(colour.blue()) << 16;
}

// A memo's palette: its text in the given colour on the info colour.
inline QPalette InfoPalette(QPalette palette, TColor text)
{
    palette.setColor(QPalette::Base, fromTColor(clInfoBk));
    palette.setColor(QPalette::Text, fromTColor(text));
    return palette;
}
