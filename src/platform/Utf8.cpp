#include "Utf8.h"

#include <QStringDecoder>

bool HasUtf8Bom(const QByteArray &bytes)
{
    return bytes.startsWith(kUtf8Bom);
}

namespace {

// The decoder of the bytes after the file's mark: a U+FEFF it meets first is
// a character of the text (Qt's decoders drop it unless told otherwise).
QStringDecoder TextDecoder()
{
    return QStringDecoder(QStringConverter::Utf8,
                          QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}

QByteArrayView WithoutMark(QByteArrayView bytes)
{
    return bytes.startsWith(kUtf8Bom) ? bytes.sliced(3) : bytes;
}

} // namespace

bool DecodeUtf8Strictly(const QByteArray &bytes, QString *text)
{
    return DecodeUtf8PieceStrictly(bytes, true, text);
}

bool DecodeUtf8PieceStrictly(QByteArrayView bytes, bool atFileStart, QString *text)
{
    QStringDecoder decoder = TextDecoder();
    QString decoded = decoder.decode(atFileStart ? WithoutMark(bytes) : bytes);
    if (decoder.hasError()) {
        text->clear();
        return false;
    }
    *text = std::move(decoded);
    return true;
}

QString DecodeUtf8(QByteArrayView bytes)
{
    return DecodeUtf8Piece(bytes, true);
}

QString DecodeUtf8Piece(QByteArrayView bytes, bool atFileStart)
{
    QStringDecoder decoder = TextDecoder();
    return decoder.decode(atFileStart ? WithoutMark(bytes) : bytes);
}
