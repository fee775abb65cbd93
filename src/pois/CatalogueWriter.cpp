/*
 * Turns the publish window's fields into catalogue text and saves it. EntryPieces builds the entry
 * once as a list of pieces; NewCatalogueText joins them on one line inside a "<pois>" element,
 * while CatalogueEntryText gives them as lines for AppendCatalogueEntry to insert. Both ways end
 * in SaveFileInProperFormat.
 */
#include "CatalogueWriter.h"

#include "Extra.h"
#include "POIMessages.h"
#include "TextFiles.h"

#include <QStringList>

namespace {

// The text goes in unchanged, so a caller has to encode entities first where they are wanted.
QString Element(const char *indent, const char *name, const QString &text)
{
    return QLatin1String(indent) + u'<' + QLatin1String(name) + u'>' + text + QStringLiteral("</") +
           QLatin1String(name) + u'>';
}

bool HasImage(const QString &image)
{
    const QString trimmed = image.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(u'[');
}

// The entry's pieces, one line each.
QStringList EntryPieces(const CatalogueEntry &entry)
{
    // The first piece has to end with "<poi>" and the last with "</poi>", since the reader finds
    // an entry by the ends of its lines. Description, url and map are written even when empty;
    // note, group and image are left out.
    QStringList pieces{QStringLiteral("  <poi>"),
                       Element("    ", "description", BijzondereTekensTerugZetten(entry.description.trimmed()))};
    if (!entry.note.trimmed().isEmpty())
        pieces << Element("    ", "note", entry.note);
    if (!entry.group.trimmed().isEmpty())
        pieces << Element("    ", "group", BijzondereTekensTerugZetten(entry.group));
    pieces << Element("    ", "url", PublishedSetAddress(entry.address, entry.tabCaption))
           << Element("    ", "map", entry.map.trimmed());
    if (HasImage(entry.image))
        pieces << Element("    ", "image", entry.image.trimmed());
    pieces << QStringLiteral("  </poi>");
    return pieces;
}

} // namespace

QString AddressWithFileName(const QString &address, const QString &tabCaption)
{
    if (address.right(4).toLower() == QLatin1String(".ov2"))
        return address;
    QString file = address;
    if (!file.endsWith(u'/'))
        file += u'/';
    // With the caption "cams 1", the folders "x/poi" and "x/poi/" both give "x/poi/cams 1.ov2".
    return file + tabCaption + QLatin1String(".ov2");
}

QString PublishedSetAddress(const QString &address, const QString &tabCaption)
{
    // Tested here as well, so that blanks in an address typed with its file name are not replaced;
    // "x/poi" with the caption "cams 1" becomes "x/poi/cams%201.ov2".
    if (address.right(4).toLower() == QLatin1String(".ov2"))
        return address;
    return AddressWithFileName(address, tabCaption).replace(u' ', QLatin1String("%20"));
}

QString NewCatalogueText(const CatalogueEntry &entry)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><pois>") + EntryPieces(entry).join(QString()) +
           QStringLiteral("</pois>");
}

QString CatalogueEntryText(const CatalogueEntry &entry)
{
    return LinesText(EntryPieces(entry));
}

bool WriteNewCatalogue(const QString &path, const CatalogueEntry &entry)
{
    // The format 1 is UTF-8 and has to agree with the encoding declared in NewCatalogueText.
    return SaveFileInProperFormat(path, NewCatalogueText(entry), 1);
}

bool AppendCatalogueEntry(const QString &path, const CatalogueEntry &entry)
{
    QString text;
    try {
        text = OpenFileForText(path);
    } catch (const FileError &) {
        ShowPOIMessage("M47", "An error has occurred trying to open the file:", path);
        return false;
    }
    // Looked for even when there is a group table, so a file without its closing tag is refused
    // before anything is changed.
    const qsizetype end = text.indexOf(QLatin1String("</pois>"), 0, Qt::CaseInsensitive);
    if (end < 0) {
        ShowPOIMessage("M21", "This file does not have a valid format!");
        return false;
    }
    const qsizetype groups = text.indexOf(QLatin1String("<groups>"), 0, Qt::CaseInsensitive);
    text.insert(groups >= 0 ? groups : end, CatalogueEntryText(entry));
    if (!SaveFileInProperFormat(path, text, 1)) {
        ShowPOIMessage("M48", "An error has occurred trying to save the file:", path);
        return false;
    }
    return true;
}
