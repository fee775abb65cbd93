#pragma once
// A text searched for ASCII tags either as UTF-16 (QStringView) or as its
// UTF-8 bytes (QByteArrayView): in UTF-8 an ASCII byte always stands for
// itself and no other byte is ASCII, so both are searched alike, and a piece
// found in the bytes is decoded only when it is taken.

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QStringView>

// One code unit: a UTF-16 unit, or a byte.
inline char16_t UnitAt(QStringView text, qsizetype at)
{
    return text[at].unicode();
}

inline char16_t UnitAt(QByteArrayView text, qsizetype at)
{
    return uchar(text[at]);
}

// The first ASCII character from `from` on, -1 when none.
inline qsizetype IndexOfUnit(QStringView text, char ascii, qsizetype from)
{
    return text.indexOf(QLatin1Char(ascii), from);
}

inline qsizetype IndexOfUnit(QByteArrayView text, char ascii, qsizetype from)
{
    return text.indexOf(ascii, from);
}
