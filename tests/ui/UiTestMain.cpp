#include "tests/ui/RecordingUiServices.h"
#include "tests/support/TempDir.h"

#include "ui/TwApplication.h"

#include "core/Largefile.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    // Large files keep their copies in one folder per process, made below the program folder of
    // the first one; that folder is the process's own, not that of a test that goes before others.
    const twtest::TempDir home;
    {
        const twtest::ScopedEnv homeEnv("TONEWRIGHT_HOME", home.Path().string());
        const TLargeFile first;
    }
    // The debug monitor's socket, which the main window's client looks for, is the process's own.
    const twtest::TempDir runtime;
    const twtest::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.Path().string());
    TwApplication app(argc, argv);
    SetUiServices(&Recorder());
    InstallCoreErrorBox();
    return RUN_ALL_TESTS();
}
