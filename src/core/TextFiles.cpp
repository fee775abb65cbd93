#include "TextFiles.h"

#include "Ansi.h"

qint32 CharToInt(const QString &text)
{
    quint32 v = 0;
    const qsizetype n = std::min<qsizetype>(text.size(), 4);
    for (qsizetype i = 0; i < n; ++i) {
        const int b = CharToAnsi(text[i]);
        v |= quint32(b < 0 ? '?' : b) << (8 * i);
    }
    return qint32(v);
}

QString IntToChar(qint32 n)
{
    const quint32 u = quint32(n);
    QString out(4, QChar());
    for (int i = 0; i < 4; ++i)
        out[i] = AnsiToChar((u >> (8 * i)) & 0xFF);
    return out;
}
