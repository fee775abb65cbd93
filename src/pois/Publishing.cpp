/*
 * Completes and checks the addresses typed for a catalogue and derives from them the local files
 * that belong beside it. Only the part after an address's last slash reaches the disk, always
 * joined to the catalogue's own folder.
 */
#include "Publishing.h"

#include "CatalogueWriter.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The catalogue's folder and the text after the last "/", when that is a
// plain file name.
QString BesideCatalogue(const QString &catalogue, const QString &address)
{
    const QString name = address.mid(address.lastIndexOf(u'/') + 1);
    // An empty name, "." or ".." would stand for a folder and not for a file.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return QFileInfo(catalogue).absolutePath() + u'/' + name;
}

} // namespace

QString CompletedAddressField(const QString &text, bool *completed)
{
    *completed = false;
    QString address = text;
    const QString trimmed = text.trimmed();
    if (trimmed.toLower().startsWith(QLatin1String("www.")))
        address = QStringLiteral("https://") + trimmed;
    const QString typed = address.trimmed();
    // The ending is compared on the trimmed text, but the address is returned with its blanks.
    if (typed.endsWith(QLatin1String(".ov2"), Qt::CaseInsensitive))
        return address;
    *completed = true;
    // "cafes.gpi" and "cafes.csv" both become "cafes.ov2", while "cafes" has no dot four
    // characters from its end and gets ".ov2" appended.
    if (typed.endsWith(QLatin1String(".gpi"), Qt::CaseInsensitive) ||
        (typed.size() >= 4 && typed[typed.size() - 4] == u'.'))
        return typed.left(typed.size() - 4) + QLatin1String(".ov2");
    return typed + QLatin1String(".ov2");
}

QString CompletedImageField(const QString &text)
{
    if (text.toLower().startsWith(QLatin1String("www.")))
        return QStringLiteral("https://") + text;
    return text;
}

bool HoldsMarkup(const QString &text)
{
    return text.contains(u'<') || text.contains(u'>');
}

bool IsPublishableAddress(const QString &address)
{
    if (HoldsMarkup(address))
        return false;
    // Tolerant parsing accepts slips such as blanks in the path, so scheme and host are tested
    // separately.
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString PublishedPOIFile(const QString &catalogue, const QString &address, const QString &tabCaption)
{
    return BesideCatalogue(catalogue, AddressWithFileName(address, tabCaption));
}

QString PublishedIconFile(const QString &catalogue, const QString &image)
{
    const QString trimmed = image.trimmed();
    // A text beginning with "[" is the field's placeholder, not an address.
    if (trimmed.isEmpty() || trimmed.startsWith(u'['))
        return {};
    return BesideCatalogue(catalogue, trimmed);
}
