#include "tests/ui/RecordingUiServices.h"

#include "ui/TwApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    TwApplication app(argc, argv);
    SetUiServices(&Recorder());
    InstallCoreErrorBox();
    return RUN_ALL_TESTS();
}
