#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

// Lets a widget take files dropped from the desktop: drags that carry local files are accepted,
// and a drop hands the local paths over in the order they came, once the drop has ended.
class TFileDropFilter : public QObject {
    Q_OBJECT
public:
    using TDropped = std::function<void(const QStringList& paths)>;

    // Installed on the widget, which accepts drops from then on; owned by it.
    TFileDropFilter(QWidget& widget, TDropped dropped);

    // The local files of the drag's data, in order; empty when there are none.
    static QStringList LocalFiles(const class QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDropped dropped_;
};
