#pragma once

#include "core/Msgcallback.h"

#include <string>

// The five phases of a build and what the build window reports after them. Each phase reports
// its messages through the callback and returns its number of errors; the generation phase
// reports through the callback installed for the image check.
class IBuildPhases {
public:
    virtual ~IBuildPhases() = default;

    virtual std::string ProjectPath() const = 0;
    // The chip's model name; the confirmation reports are written for N6 chips only.
    virtual std::string BodyName() const = 0;

    virtual int CheckProject(const TMsgCallback& callback) = 0;
    virtual int CheckSections(const TMsgCallback& callback) = 0;
    virtual int CheckTriggers(const TMsgCallback& callback) = 0;
    virtual int CheckImage(const TMsgCallback& callback) = 0;
    virtual int GenerateImage() = 0;

    // The ".spi.bin" file written by the generation, its checksum and MD5 texts.
    virtual std::string ImagePath() const = 0;
    virtual std::string CheckSumText() const = 0;
    virtual std::string Md5Text() const = 0;
    // Writes the confirmation reports; the report path ends in ".confirm.txt".
    virtual void SaveConfirmReports(const std::string& reportPath) = 0;
    // Removes the reports of an earlier build, whichever exist.
    virtual void RemoveConfirmReports(const std::string& reportPath) = 0;
};
