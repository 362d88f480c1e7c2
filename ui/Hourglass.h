#pragma once

#include <QApplication>

#include <utility>

// The hourglass for the life of the object.
class THourglass {
public:
    THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

    // Runs the body (a message box) with the normal cursor.
    template <class Body>
    static void WithNormalCursor(Body&& body)
    {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        std::forward<Body>(body)();
    }
};
