#pragma once

#include "tests/support/TempDir.h"

#include <QImage>

#include <string>

// A private program folder and registry, AppPath pointing at it, the recorder emptied and the
// books holding only what a test loads.
class UiTestSandbox {
public:
    UiTestSandbox();
    ~UiTestSandbox();

    // Writes a file below the program folder, folders created.
    void Write(const std::string& relative, const std::string& bytes) const;
    // The XML as an enciphered ".exm" container below the program folder.
    void WriteExm(const std::string& relative, const std::string& xml) const;
    // A general message book of "key<TAB>English<TAB>Traditional<TAB>Simplified" lines, English chosen.
    void LoadMsgBook(const std::string& records) const;

    std::string Path(const std::string& relative) const;

    // The built program folder's sample "SYS" tree, copied in.
    void CopySampleData() const;
    // The built program folder's encoders, so sounds encode as in the program.
    void LinkEncoders() const;

private:
    twtest::SandboxEnv env_;
};

// The colour of the pixel at (x, y) of the widget as it paints itself.
QColor PixelOf(class QWidget& widget, int x, int y);
