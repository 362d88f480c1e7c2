#pragma once

#include "ui/IBuildPhases.h"

class TTwModel;

// The build phases on the program's model: the project check, the sound file table's and the
// trigger table's checks, the image builder's layout pass and generation, each reporting
// through the build window's callback.
class TModelBuildPhases : public IBuildPhases {
public:
    explicit TModelBuildPhases(TTwModel& model) : model_(model) {}

    std::string ProjectPath() const override;
    std::string BodyName() const override;
    int CheckProject(const TMsgCallback& callback) override;
    int CheckSections(const TMsgCallback& callback) override;
    int CheckTriggers(const TMsgCallback& callback) override;
    int CheckImage(const TMsgCallback& callback) override;
    int GenerateImage() override;
    std::string ImagePath() const override;
    std::string CheckSumText() const override;
    std::string Md5Text() const override;
    // A report that cannot be written raises its reason, which the build window logs as an error.
    void SaveConfirmReports(const std::string& reportPath) override;
    void RemoveConfirmReports(const std::string& reportPath) override;

private:
    TTwModel& model_;
};
