#include "resampler/ResamplerMain.h"
#include "resampler/SndfileSoxrFramework.h"

// Runs ResamplerMain on a SndfileSoxrFramework and a platform registry store, and returns its
// result.
int main()
{
    drovelsrc::SndfileSoxrFramework framework;
    return drovelsrc::ResamplerMain(framework, platform::RegistryStore());
}
