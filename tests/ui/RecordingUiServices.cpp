/*
 * Each call appends one "kind: text" line to Calls; answers are taken from the front of the
 * Answers and Paths queues, falling back to No or an empty path when a queue is empty. Recorder
 * hands out the one shared instance.
 */
#include "tests/ui/RecordingUiServices.h"

#include <utility>

TAnswer RecordingUiServices::Ask(const QString& text)
{
    Calls << "ask: " + text;
    return Answers.isEmpty() ? TAnswer::No : Answers.takeFirst();
}

QString RecordingUiServices::OpenFile(const QString& folder, const QString& filter)
{
    Calls << "open: " + folder + " | " + filter;
    return Paths.isEmpty() ? QString() : Paths.takeFirst();
}

QStringList RecordingUiServices::OpenFiles(const QString& folder, const QString& filter)
{
    Calls << "open files: " + folder + " | " + filter;
    // Empties Paths, so a following OpenFile or SaveFile gets an empty path unless more are
    // queued.
    return std::exchange(Paths, {});
}

QString RecordingUiServices::SaveFile(const QString& folder, const QString& filter, bool askOverwrite, const QString& title)
{
    SaveTitles << title;
    Calls << QString("save: %1 | %2 | %3").arg(folder, filter, askOverwrite ? "ask" : "no ask");
    return Paths.isEmpty() ? QString() : Paths.takeFirst();
}

bool RecordingUiServices::LaunchDetached(const QStringList& argv)
{
    Calls << "launch: " + argv.join(" | ");
    return true;
}

bool RecordingUiServices::OpenWithDesktop(const QString& path)
{
    Calls << "desktop: " + path;
    return DesktopOpens;
}

RecordingUiServices& Recorder()
{
    // A function-local static created on first use and kept for the whole run, so all tests share
    // its Calls and queues.
    static RecordingUiServices recorder;
    return recorder;
}
