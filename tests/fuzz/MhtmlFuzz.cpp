// The MHTML unpacker on any bytes: it finds the page or says why. And a page packed from the
// input, its HTML quoted-printable and its picture in base64, unpacks to the same two parts.
#include "tests/fuzz/FuzzInput.h"

#include "ui/MhtmlPage.h"

namespace {

QByteArray QuotedPrintable(const QByteArray& bytes)
{
    QByteArray out;
    int column = 0;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const QByteArray piece = byte > 32 && byte < 127 && c != '=' ? QByteArray(1, c) : "=" + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        if (column + piece.size() > 72) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += static_cast<int>(piece.size());
    }
    return out;
}

QByteArray Base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        out += encoded.mid(at, 76) + "\r\n";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TMhtmlPage any;
    QString error;
    if (!any.Unpack(input, error) && error.isEmpty())
        twfuzz::Finding("a refused page gave no reason");

    const QByteArray html = input.left(input.size() / 2);
    const QByteArray picture = input.mid(input.size() / 2);
    const QByteArray packed = "Content-Type: multipart/related; boundary=\"--=_b\"\r\n\r\n"
                              "----=_b\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
        QuotedPrintable(html) +
        "\r\n----=_b\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\nContent-Location: pics/p.png\r\n\r\n" +
        Base64Lines(picture) + "----=_b--\r\n";
    TMhtmlPage page;
    if (!page.Unpack(packed, error))
        twfuzz::Finding("a packed page did not unpack");
    // The body ends with the line break before the next boundary.
    if (page.Html != QString::fromUtf8(html + "\r\n"))
        twfuzz::Finding("the HTML changed on the way");
    const QByteArray* resource = page.Resource("pics/p.png");
    if (!resource || *resource != picture)
        twfuzz::Finding("the picture changed on the way");
    return 0;
}
