/*
 * Finds the step's voice in the section table by file name and copies its 16-bit samples and
 * sample rate into the play sound.
 */
#include "ui/SectionSoundSource.h"

#include "audio/TwSectionTable.h"
#include "project/Twstep.h"

bool TSectionSoundSource::FindSound(TTwStep& step, TPlaySound& sound)
{
    // A voice name missing from the table gives false.
    TTwSection* section = table_.GetSection(table_.IndexOfFileName(step.GetVoiceName()));
    if (section == nullptr)
        return false;
    sound.Samples.clear();
    // Only this thread queues jobs: an entry that is not pending stays as it is while it is copied.
    if (section->State.load() == sectionstate::Pending) {
        sound.SampleRate = static_cast<std::uint32_t>(section->SampleRate.load());
        return true;
    }
    TWaveFileFormat& wave = table_.DefaultEncoder == enc::MP3 ? section->DecodedMp3Wave : section->SourceWave;
    sound.SampleRate = wave.GetSampleRate();
    // A wave whose data is not open still reports its rate, but with no samples.
    if (!wave.PcmS16Data.IsOpen())
        return true;
    // The data holds two bytes per sample, so 8000 bytes give 4000 samples; reading starts from
    // position 0.
    const std::int64_t count = wave.PcmS16Data.GetSize() / 2;
    sound.Samples.resize(static_cast<std::size_t>(count));
    wave.PcmS16Data.SetPosition(0);
    wave.PcmS16Data.ReadFully(sound.Samples.data(), static_cast<std::int32_t>(count * 2));
    return true;
}
