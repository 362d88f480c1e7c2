#pragma once

#include <string_view>

// True when the file itself is a plain 16-bit mono PCM WAVE that N6SBC and the MP3 encoder read
// as it is: format tag 1, one channel, 16 bits, and "data" right after a 16- or 18-byte "fmt ".
bool IsCanonicalPcm16MonoFile(std::string_view path);
