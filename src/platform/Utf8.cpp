#include "Utf8.h"

#include <QStringDecoder>

bool HasUtf8Bom(const QByteArray &bytes)
{
    return bytes.startsWith(kUtf8Bom);
}

bool DecodeUtf8Strictly(const QByteArray &bytes, QString *text)
{
    const QByteArrayView body = HasUtf8Bom(bytes) ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString decoded = decoder.decode(body);
    if (decoder.hasError()) {
        text->clear();
        return false;
    }
    *text = std::move(decoded);
    return true;
}
