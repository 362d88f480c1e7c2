/*
 * Unpacks a web page saved as a single MIME file. The top-level headers are read first and give
 * the boundary. The body is then split at each "--" + boundary marker into parts, each with its
 * own headers and a body that is decoded by its transfer encoding. The first part whose type is
 * text/html becomes Html, decoded by its charset. Every other part is stored in Resources under
 * its Content-Location and under "cid:" + its Content-ID. Unpack replaces any earlier result, and
 * Resource looks names up in that map.
 */
#include "ui/MhtmlPage.h"

#include <QList>
#include <QStringDecoder>

namespace {

struct TPart {
    QMap<QByteArray, QByteArray> Headers; // lower-case names
    QByteArray Body;
};

// Header lines up to the first empty line, continuation lines joined; returns where the body starts.
qsizetype ReadHeaders(const QByteArray& text, QMap<QByteArray, QByteArray>& headers)
{
    // Reads line by line, accepting both LF and CRLF endings. The loop stops at the first empty
    // line, which separates the headers from the body.
    qsizetype at = 0;
    QByteArray last;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        QByteArray line = text.mid(at, end - at);
        // When the last line has no newline, at ends one past the size. The std::min at the return
        // brings it back so that mid() gets a valid start.
        at = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            break;
        // A line starting with a space or tab continues the previous header and is appended with
        // one space. For example, "Content-Type: multipart/related;" followed by
        // "\tboundary=\"b\"" becomes "multipart/related; boundary=\"b\"".
        if ((line.startsWith(' ') || line.startsWith('\t')) && !last.isEmpty()) {
            headers[last] += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // Lines with no colon, or with an empty name before the colon, are skipped.
        if (colon <= 0)
            continue;
        last = line.left(colon).trimmed().toLower();
        // A repeated header name overwrites the earlier value.
        headers[last] = line.mid(colon + 1).trimmed();
    }
    return std::min(at, text.size());
}

// The value of a parameter of a header ("boundary", "charset"), quotes removed.
QByteArray Parameter(const QByteArray& header, const QByteArray& name)
{
    for (const QByteArray& piece : header.split(';')) {
        const QByteArray item = piece.trimmed();
        // Only the parameter name is matched case-insensitively, so callers pass name in lower
        // case. For example, charset="UTF-8" yields UTF-8 without the quotes.
        if (!item.toLower().startsWith(name + "="))
            continue;
        QByteArray value = item.mid(name.size() + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QList<TPart> SplitParts(const QByteArray& body, const QByteArray& boundary)
{
    QList<TPart> parts;
    const QByteArray marker = "--" + boundary;
    qsizetype at = body.indexOf(marker);
    while (at >= 0) {
        qsizetype start = at + marker.size();
        // "--" straight after the marker is the closing delimiter, so no part after it is read.
        if (body.mid(start, 2) == "--")
            break;
        // The rest of the delimiter line is skipped, and the part starts on the next line.
        start = body.indexOf('\n', start);
        if (start < 0)
            break;
        ++start;
        const qsizetype next = body.indexOf(marker, start);
        // The chunk runs up to the next marker, or to the end of the body if there is none. It
        // therefore keeps the line break that precedes the next delimiter.
        QByteArray chunk = body.mid(start, (next < 0 ? body.size() : next) - start);
        TPart part;
        part.Body = chunk.mid(ReadHeaders(chunk, part.Headers));
        parts.append(part);
        at = next;
    }
    return parts;
}

QByteArray DecodeBody(const TPart& part)
{
    const QByteArray encoding = part.Headers.value("content-transfer-encoding").trimmed().toLower();
    // Any other encoding, such as 7bit, 8bit, binary or none, leaves the body unchanged.
    if (encoding == "base64")
        return QByteArray::fromBase64(part.Body);
    if (encoding == "quoted-printable")
        return DecodeQuotedPrintable(part.Body);
    return part.Body;
}

QString DecodeHtml(const QByteArray& bytes, const QByteArray& charset)
{
    // An empty charset means UTF-8. A charset name the decoder does not know also falls back to
    // UTF-8.
    QStringDecoder decoder(charset.isEmpty() ? QByteArray("utf-8") : charset);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

// A soft line break ("=" before LF or CRLF) is removed. "=" followed by two hex digits becomes
// that byte, so "=3D" gives "=". Any other "=" is kept as it stands.
QByteArray DecodeQuotedPrintable(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=') {
            out += c;
            continue;
        }
        if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r')) {
            i += (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n') ? 2 : 1;
            continue;
        }
        // Decoding needs two characters after "="; with fewer, the "=" is copied as a literal.
        const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0) {
            out += c;
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

bool TMhtmlPage::Unpack(const QByteArray& bytes, QString& error)
{
    Html.clear();
    Resources.clear();
    QMap<QByteArray, QByteArray> headers;
    // The top-level headers must carry a boundary parameter in Content-Type, or the page is
    // rejected before any part is read.
    const QByteArray body = bytes.mid(ReadHeaders(bytes, headers));
    const QByteArray boundary = Parameter(headers.value("content-type"), "boundary");
    if (boundary.isEmpty()) {
        error = "no multipart boundary";
        return false;
    }
    bool found = false;
    for (const TPart& part : SplitParts(body, boundary)) {
        const QByteArray type = part.Headers.value("content-type");
        const QByteArray decoded = DecodeBody(part);
        // Only the first HTML part becomes the page. Any later HTML part is treated as a resource.
        if (!found && type.trimmed().toLower().startsWith("text/html")) {
            Html = DecodeHtml(decoded, Parameter(type, "charset"));
            found = true;
            continue;
        }
        const QByteArray location = part.Headers.value("content-location");
        // A part can be stored under both its location and its "cid:" name. A repeated key keeps
        // the last part.
        if (!location.isEmpty())
            Resources.insert(QString::fromUtf8(location), decoded);
        QByteArray id = part.Headers.value("content-id");
        if (id.startsWith('<') && id.endsWith('>'))
            id = id.mid(1, id.size() - 2);
        if (!id.isEmpty())
            Resources.insert("cid:" + QString::fromUtf8(id), decoded);
    }
    if (!found)
        error = "no HTML part";
    return found;
}

const QByteArray* TMhtmlPage::Resource(const QString& name) const
{
    auto it = Resources.constFind(name);
    if (it != Resources.constEnd())
        return &it.value();
    // The fallback compares only the text after the last "/". QMap iterates in key order, so the
    // alphabetically first key with that segment wins.
    const QString segment = name.section('/', -1);
    for (auto entry = Resources.constBegin(); entry != Resources.constEnd(); ++entry) {
        if (entry.key().section('/', -1) == segment)
            return &entry.value();
    }
    return nullptr;
}
