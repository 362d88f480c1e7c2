#pragma once

#include <QString>
#include <QStringList>

// The open dialog for sound files. It starts in the folder of the last added sound files (the
// registry value "InitDir", else the program folder) and stores the folder of the first chosen file.
QStringList OpenSoundFiles();
// The same for one file; empty when cancelled.
QString OpenSoundFile();
