#pragma once

#include <QString>

class QWidget;

// Writes windows as PNGs named "<name>_<language>.png" into a folder, each with its caption
// drawn above it, and says so on standard output.
class Shooter {
public:
    Shooter(QString folder, QString language) : folder_(std::move(folder)), language_(std::move(language)) {}

    // Shows the window, lets it paint, writes it and hides it; false when the file was not written.
    bool Shoot(QWidget& window, const QString& name);
    // The widget alone, four times as large, to look at single pixels.
    bool Magnify(QWidget& widget, const QString& name);

private:
    bool Report(bool saved, const QString& path) const;

    QString folder_;
    QString language_;
};
