/*
 * Runs the build's phases on the program's model. Each Check method installs the given callback on
 * one part of the model (project, sound file table, trigger table or image builder), runs that
 * part's check and returns its result. The remaining methods read paths and checksums from the
 * image builder, or save and remove the confirm reports.
 */
#include "ui/ModelBuildPhases.h"

#include "platform/Error.h"
#include "project/TwModel.h"

std::string TModelBuildPhases::ProjectPath() const
{
    return model_.Project.FileName();
}

std::string TModelBuildPhases::BodyName() const
{
    return model_.Project.GetBodyName();
}

int TModelBuildPhases::CheckProject(const TMsgCallback& callback)
{
    model_.Project.MsgCallback = callback;
    return model_.Project.PerformCheckRules();
}

int TModelBuildPhases::CheckSections(const TMsgCallback& callback)
{
    model_.Sections.OnMessage = callback;
    return model_.Sections.CheckForBuild();
}

int TModelBuildPhases::CheckTriggers(const TMsgCallback& callback)
{
    model_.Project.TriggerTable().MsgCallback = callback;
    return model_.Project.TriggerTable().CheckForBuild();
}

int TModelBuildPhases::CheckImage(const TMsgCallback& callback)
{
    model_.Coder.MsgCallback = callback;
    return model_.Coder.PerformCheckRules();
}

int TModelBuildPhases::GenerateImage()
{
    // GenerateImage installs no callback of its own, so the builder reports through whatever
    // CheckImage last set.
    return model_.Coder.GenerateROM();
}

std::string TModelBuildPhases::ImagePath() const
{
    return model_.Coder.ImagePath;
}

std::string TModelBuildPhases::CheckSumText() const
{
    return model_.Coder.CheckSumText();
}

std::string TModelBuildPhases::Md5Text() const
{
    return model_.Coder.Md5Text();
}

void TModelBuildPhases::SaveConfirmReports(const std::string& reportPath)
{
    // A failed save is turned into a tw::Error that carries the confirm table's last error text.
    if (!model_.ConfirmTable.SaveToFiles(reportPath))
        throw tw::Error(model_.ConfirmTable.LastError());
}

void TModelBuildPhases::RemoveConfirmReports(const std::string& reportPath)
{
    TConfirmTable::RemoveFiles(reportPath);
}
