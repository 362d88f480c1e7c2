/*
 * Fills HeaderLines from the UTF-8 header file when it exists; the error text of the read is not
 * used.
 */
#include "ui/ConfirmTableForm.h"

#include "ui/TwDialog.h"

#include "core/TextLines.h"

TConfirmTableForm::TConfirmTableForm()
{
    const std::string path = ProgramPath("SYS/confirmtable.header");
    std::string error;
    if (ProgramFileExists(path))
        ReadTextLines(path, TextEncoding::Utf8, HeaderLines, error);
}
