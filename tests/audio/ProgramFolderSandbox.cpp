// Each test process keeps its large-file copies below a program folder of its own, so parallel
// processes never remove each other's temporary folder.
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ProgramFolderSandbox : public ::testing::Environment {
public:
    void SetUp() override
    {
        home_ = std::make_unique<twtest::TempDir>();
        env_ = std::make_unique<twtest::ScopedEnv>("TONEWRIGHT_HOME", home_->Path().string());
    }

private:
    std::unique_ptr<twtest::TempDir> home_;
    std::unique_ptr<twtest::ScopedEnv> env_;
};

[[maybe_unused]] ::testing::Environment* const sandbox = ::testing::AddGlobalTestEnvironment(new ProgramFolderSandbox);

} // namespace
