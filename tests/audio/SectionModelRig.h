#pragma once

#include "audio/EncThread.h"
#include "audio/TwSectionTable.h"

#include "platform/ChildProcess.h"

#include "tests/audio/CodedSound.h"
#include "tests/audio/EncThreadTestSupport.h"
#include "tests/audio/SectionTestFakes.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveBytes.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace twtest {

// A sound of one second, written as a file of some kind.
struct TSoundKind {
    const char* name;
    std::function<std::string(const std::filesystem::path& folder)> write;
};

// A second of a 440 Hz sine at the rate.
inline std::vector<std::int16_t> OneSecond(int rate)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / rate));
    return samples;
}

// Writes the WAVE bytes to the path and gives the path.
inline std::string WriteWave(const std::filesystem::path& path, const std::string& bytes)
{
    WriteFileBytes(path, bytes);
    return path.string();
}

// One second of MP3 that lame makes of a mono sine at the rate; empty without lame.
inline std::string WriteMp3(const std::filesystem::path& folder, int rate, const std::string& kbps)
{
    const auto lame = platform::FindProgram("lame");
    const std::string name = "tone" + std::to_string(rate) + "-" + kbps;
    const std::string wave = WriteWave(folder / (name + ".src.wav"), MonoWave16(static_cast<std::uint32_t>(rate), OneSecond(rate)));
    const std::string mp3 = (folder / (name + ".mp3")).string();
    auto child = lame ? platform::ChildProcess::Start(*lame, {"--quiet", "-b", kbps, wave, mp3}) : std::nullopt;
    return child && child->Wait() == 0 ? mp3 : std::string();
}

inline const std::vector<TSoundKind>& SoundKinds()
{
    static const std::vector<TSoundKind> kinds = {
        {"wave8k", [](const auto& f) { return WriteWave(f / "w8.wav", MonoWave16(8000, OneSecond(8000))); }},
        {"wave16k", [](const auto& f) { return WriteWave(f / "w16.wav", MonoWave16(16000, OneSecond(16000))); }},
        {"wave44k", [](const auto& f) { return WriteWave(f / "w44.wav", MonoWave16(44100, OneSecond(44100))); }},
        {"float16k", [](const auto& f) {
             std::vector<float> samples;
             for (const std::int16_t s : OneSecond(16000))
                 samples.push_back(static_cast<float>(s) / 32768.0f);
             return WriteWave(f / "f16.wav", RiffWave({FmtChunk(16000, 1, 32, 3), Chunk("data", Floats32(samples))}));
         }},
        {"stereo16k", [](const auto& f) {
             std::vector<std::int16_t> frames;
             for (const std::int16_t s : OneSecond(16000))
                 frames.insert(frames.end(), {s, static_cast<std::int16_t>(-s)});
             return WriteWave(f / "s16.wav", RiffWave({FmtChunk(16000, 2, 16), Chunk("data", Samples16(frames))}));
         }},
        {"alaw8k", [](const auto& f) {
             std::string codes(8000, '\0');
             for (std::size_t i = 0; i < codes.size(); ++i)
                 codes[i] = static_cast<char>(0xD5 ^ (i % 64));
             return WriteWave(f / "a8.wav", RiffWave({FmtChunk(8000, 1, 8, 6), Chunk("data", codes)}));
         }},
        {"mp3_16k", [](const auto& f) { return WriteMp3(f, 16000, "32"); }},
        {"mp3_44k", [](const auto& f) { return WriteMp3(f, 44100, "128"); }},
    };
    return kinds;
}

// Points the context at a work folder below the files and at a program folder holding the real
// N6SBC, drovelsrc and mfrecode; lame comes from the path.
inline void UseRealPrograms(TFakeSoundContext& context, const TempDir& files, const TempDir& programs)
{
    context.meta = (files.Path() / "meta").string() + "/";
    context.programs = programs.Path().string() + "/";
    std::filesystem::create_symlink(N6SBC_PATH, programs.Path() / "N6SBC");
    std::filesystem::create_symlink(DROVELSRC_PATH, programs.Path() / "drovelsrc");
    std::filesystem::create_symlink(MFRECODE_PATH, programs.Path() / "mfrecode");
}

// The sound file table of an N6 project with its encoding thread and the real outside programs;
// the GUI's events are run by hand on the test's thread.
class TSectionModelRig {
public:
    TSectionModelRig()
    {
        UseRealPrograms(context, files, programs);
        table.DefaultEncoder = enc::SBC;
        thread.SetSectionTable(&table);
        thread.OnEncoded = [](TEncThread* sender) {
            while (sender->TakeFinishedJob()) {
            }
        };
        thread.OnIdle = [](TEncThread* sender) { sender->ClearBatch(); };
    }
    ~TSectionModelRig() { thread.Stop(); }
    TSectionModelRig(const TSectionModelRig&) = delete;
    TSectionModelRig& operator=(const TSectionModelRig&) = delete;

    // Runs the thread's events until it has nothing left to do.
    bool Settle() { return gui.PumpUntil([this] { return !thread.IsBusy(); }); }

    // A step as the sound list's commands take it, on the given entry: "MP3 decoder", "SBC decoder",
    // "PCM16 decoder", "AD4 decoder", "play rate <Hz>" or "bit rate <bit/s>".
    void Apply(TTwSection& section, const std::string& step)
    {
        const std::vector<TTwSection*> selected{&section};
        if (step == "MP3 decoder")
            table.SetDecoder(selected, enc::MP3, TDecoderScope::Primary);
        else if (step == "SBC primary")
            table.SetDecoder(selected, enc::SBC, TDecoderScope::Primary);
        else if (step == "SBC decoder")
            table.SetDecoder(selected, enc::SBC, TDecoderScope::Selected);
        else if (step == "PCM16 decoder")
            table.SetDecoder(selected, enc::PCM16, TDecoderScope::Selected);
        else if (step == "AD4 decoder")
            table.SetDecoder(selected, enc::AD4, TDecoderScope::Selected);
        else if (step.starts_with("play rate "))
            section.SetPlayRate(std::stoi(step.substr(10)));
        else if (step.starts_with("bit rate ") && section.Model == enc::MP3)
            section.SetBitRate(std::stoi(step.substr(9)));
    }

    TempDir files;
    TempDir programs;
    TempDir config;
    ScopedEnv configEnv{"XDG_CONFIG_HOME", config.Path().string()};
    TFakeSoundContext context;
    TManualDispatcher gui;
    TNoProject project;
    TEncThread thread{gui};
    TTwSectionTable table{context, thread, thread.TableLock(), project};
};

} // namespace twtest
