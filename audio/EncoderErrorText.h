#pragma once

#include <string>

// The text of a sub-band encoder status: empty for 0, the encoder's own text for the codes it
// reports, "system error {XXXXXXXX} !" for any other code.
std::string EncoderErrorText(int code);
