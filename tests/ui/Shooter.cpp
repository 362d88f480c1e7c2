/*
 * Captures windows and widgets as PNG files in a given folder, with the language added to each
 * file name, and prints one wrote or FAILED line per file. Shoot shows the window, waits for
 * painting, draws the title in bold white on a dark strip above the capture, and hides the window
 * afterwards. Magnify grabs the widget as it is and enlarges it fourfold.
 */
#include "tests/ui/Shooter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <cstdio>

bool Shooter::Shoot(QWidget& window, const QString& name)
{
    window.show();
    QTest::qWait(150);
    const QImage client = window.grab().toImage();
    QFont font = QApplication::font();
    font.setBold(true);
    // The strip is the bold line height plus 8 pixels, e.g. 16 gives 24.
    const int strip = QFontMetrics(font).height() + 8;
    QImage image(client.width(), client.height() + strip, QImage::Format_RGB32);
    image.fill(QColor(60, 70, 110));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(6, 0, image.width() - 12, strip), Qt::AlignVCenter, window.windowTitle());
    painter.drawImage(0, strip, client);
    painter.end();
    const QString path = folder_ + "/" + name + "_" + language_ + ".png";
    const bool saved = Report(image.save(path), path);
    window.hide();
    return saved;
}

bool Shooter::Magnify(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage();
    const QString path = folder_ + "/" + name + "_x4_" + language_ + ".png";
    // The default fast scaling turns each pixel into a sharp 4 by 4 block.
    return Report(image.scaled(image.size() * 4).save(path), path);
}

bool Shooter::Report(bool saved, const QString& path) const
{
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", path.toUtf8().constData());
    return saved;
}
