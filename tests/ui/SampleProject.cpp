/*
 * Builds a complete sample project on disk: a generated tone WAVE is added as a section, encoded
 * in the background and waited for, a sentence on the last trigger plays it, the project is saved,
 * and the image builder is pointed at an output folder. Each step returns a message on failure, so
 * the first failing step ends the build and an empty result means success.
 */
#include "tests/ui/SampleProject.h"

#include "project/Twgroup.h"
#include "project/Twtrigger.h"
#include "project/TwModel.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Writes the low byte first, as WAVE headers need: 16000 with four bytes gives 0x80, 0x3E, 0, 0.
std::string LittleEndian(std::uint32_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += static_cast<char>((value >> (8 * i)) & 0xFF);
    return text;
}

} // namespace

std::string ToneWave()
{
    constexpr std::uint32_t rate = 16000;
    // rate / 2 = 8000 samples, half a second.
    std::vector<std::int16_t> samples(rate / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // RIFF size 36 + 16000 data bytes, then a 16-byte PCM format chunk (format 1, one channel,
    // 16000 Hz, 32000 bytes per second, 2-byte frames, 16 bits) and the data chunk size.
    std::string wave = "RIFF" + LittleEndian(36 + dataBytes, 4) + "WAVEfmt " + LittleEndian(16, 4) + LittleEndian(1, 2) +
                       LittleEndian(1, 2) + LittleEndian(rate, 4) + LittleEndian(rate * 2, 4) + LittleEndian(2, 2) +
                       LittleEndian(16, 2) + "data" + LittleEndian(dataBytes, 4);
    wave.append(reinterpret_cast<const char*>(samples.data()), dataBytes);
    return wave;
}

std::string MakeSampleProject(TTwModel& model, const fs::path& folder, const std::string& chip, const std::string& program)
{
    TProjectTW& project = model.Project;
    project.ResetProject();
    project.SetBody(chip);
    project.SetSolution(program);
    project.InitAppOptions();
    // The program description must load before sections can be added; on failure its last error is
    // returned.
    if (!project.LoadAppProgram(nullptr, ""))
        return project.LastError();
    const fs::path sound = folder / "tone.wav";
    std::ofstream(sound, std::ios::binary) << ToneWave();
    if (!model.Sections.AddSection(sound.string(), 16000, 0, model.Sections.DefaultEncoder, 4))
        return "the sound was not added";
    TTwSection& section = *model.Sections.GetSection(0);
    // Waits up to 60 s for the encoder to leave Pending, then requires Encoded; a timeout or any
    // other state ends with the section's error text.
    if (!QTest::qWaitFor([&] { return section.State != sectionstate::Pending; }, 60000) ||
        section.State != sectionstate::Encoded)
        return "the sound was not encoded: " + section.ErrorText.Get();
    project.TriggerTable().GetLastTrigger()->AddGroup()->SetText("<play:tone.wav>");
    if (!model.ProjectFile.SaveToFile((folder / "p.twp").string()))
        return model.ProjectFile.LastError;
    // The output folder is created before the coder's image and module paths are pointed into it.
    fs::create_directories(folder / "output");
    model.Coder.ImagePath = (folder / "output" / "p.spi.bin").string();
    model.Coder.ModulePath = (folder / "output" / "p.ROM").string();
    return {};
}
