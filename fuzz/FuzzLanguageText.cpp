// The language-file editor's reader and writer on a whole file held as one
// text: any bytes give entries, every entry reads, and a value written under
// a plain section and key reads back as written.
#include "LanguageFileText.h"

#include <QByteArray>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString buffer = LanguageTextOf(bytes);
    const QList<LanguageEntry> entries = LanguageEntries(buffer);
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
    int written = 0;
    for (const LanguageEntry &entry : entries) {
        const QString shown = GetPrivateProfileStringUTF8(entry.section, entry.key, QString(), buffer);
        if (written >= 50 || !plain.match(entry.section).hasMatch() || !plain.match(entry.key).hasMatch())
            continue;
        ++written;
        const QString value = StoredTranslation(shown + QStringLiteral("\n x "), shown);
        SetPrivateProfileStringUTF8(entry.section, entry.key, value, buffer);
        QString expected = value;
        expected.replace(QLatin1String("__"), QLatin1String("\n")).replace(u'_', u' ');
        if (GetPrivateProfileStringUTF8(entry.section, entry.key, QStringLiteral("<none>"), buffer) != expected)
            std::abort();
    }
    SetPrivateProfileStringUTF8(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v"), buffer);
    if (GetPrivateProfileStringUTF8(QStringLiteral("New"), QStringLiteral("Key"), QString(), buffer) != u"v")
        std::abort();
    if (!LanguageFileBytes(buffer).startsWith("\xEF\xBB\xBF"))
        std::abort();
    return 0;
}
