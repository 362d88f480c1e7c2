/*
 * Wraps the installed file dialogs with a remembered start folder: both functions read the folder
 * from the registry before asking, and afterwards store the folder of the first chosen file.
 */
#include "ui/SoundOpenDialog.h"

#include "ui/TwDialog.h"
#include "ui/UiServices.h"

#include "core/FileUtilities.h"
#include "core/Global.h"

#include <QFileInfo>

namespace {

constexpr const char* kInitDirValue = "InitDir";
constexpr const char* kSoundFilter = "Sound Files( *.wav , *.mp3)|*.wav;*.mp3|Wave Files|*.wav|MP3|*.mp3|All Files|*.*";

QString InitDir()
{
    return QStr(ReadRegString(AppName, kInitDirValue, AppPath));
}

void StoreInitDir(const QStringList& files)
{
    // A cancelled dialog gives no files and leaves the stored folder as it was.
    if (!files.isEmpty())
        WriteRegString(AppName, kInitDirValue, QFileInfo(files.first()).absolutePath().toStdString());
}

} // namespace

QStringList OpenSoundFiles()
{
    const QStringList files = UiServices().OpenFiles(InitDir(), kSoundFilter);
    StoreInitDir(files);
    return files;
}

QString OpenSoundFile()
{
    const QString file = UiServices().OpenFile(InitDir(), kSoundFilter);
    if (!file.isEmpty())
        StoreInitDir({file});
    return file;
}
