#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// A web page saved as one MIME file (multipart/related): the HTML part as the page, the other
// parts as resources named by their Content-Location (and "cid:" + Content-ID).
struct TMhtmlPage {
    QString Html;
    QMap<QString, QByteArray> Resources;

    // False with the reason in error when the bytes hold no HTML part.
    bool Unpack(const QByteArray& bytes, QString& error);
    // The resource of a name as the page writes it: the whole name first, else its last segment.
    const QByteArray* Resource(const QString& name) const;
};

QByteArray DecodeQuotedPrintable(const QByteArray& text);
