/*
 * Event filter that makes its widget accept drags carrying local files and passes the local paths
 * of a drop to the stored callback later, through the event queue. A drag or drop without local
 * files is not consumed (the filter returns false), and every other event goes to the base filter.
 */
#include "ui/FileDropFilter.h"

#include "ui/Guard.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

TFileDropFilter::TFileDropFilter(QWidget& widget, TDropped dropped) : QObject(&widget), dropped_(std::move(dropped))
{
    widget.setAcceptDrops(true);
    widget.installEventFilter(this);
}

QStringList TFileDropFilter::LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        // Other URLs, such as web links, are skipped, so a mixed drop hands over just its files.
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

bool TFileDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Both enter and every move must be accepted, or the drop cursor is lost while dragging.
        if (LocalFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = LocalFiles(drop->mimeData());
        if (files.isEmpty())
            return false;
        drop->acceptProposedAction();
        // The drop ends before the files are taken, so the dragging program never waits for a box.
        QMetaObject::invokeMethod(this, [this, files] { Guarded([&] { dropped_(files); }); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
