#include "ResamplerMain.h"
#include "SndfileSoxrFramework.h"

int main()
{
    resampler::SndfileSoxrFramework framework;
    return resampler::ResamplerMain(framework, platform::RegistryStore());
}
