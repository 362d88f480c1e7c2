#pragma once

#include <filesystem>
#include <string>

class TTwModel;

// Half a second of a 440 Hz tone: a 16-bit mono WAVE at 16 kHz.
std::string ToneWave();

// A project of the chip and program on the model, with one sound encoded in the background
// (waited for) and one sentence playing it, saved as "p.twp" in the folder; the image builder
// writes to "output" there. Empty when all went well, else what failed.
std::string MakeSampleProject(TTwModel& model, const std::filesystem::path& folder, const std::string& chip,
                              const std::string& program);
