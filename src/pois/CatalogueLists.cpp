/*
 * Keeps the two catalogue lists in the data folder and turns a catalogue address into the lines of
 * its local copy. XMLFilesInlezen hands out resolved addresses; the site lookups and
 * RemoveCatalogue match such an address to the keys in the lists again, so they need the same
 * serverBase. ObtainCatalogue names the local copy, downloads and normalises it when the present
 * one will not do, then reads it from disk. Paths are made by putting PadDocCaption straight
 * before a file name, so it has to end with a separator.
 */
#include "CatalogueLists.h"

#include "AppGlobals.h"
#include "Extra.h"
#include "InetFile.h"
#include "IniFiles.h"
#include "OsWrappers.h"
#include "POIMessages.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <exception>

namespace {

const QString kSection = QStringLiteral("POI");

// The key of a list line (the text before its first "=", blanks dropped as
// the profile service drops them); false for a line without "=".
bool KeyOfLine(const QString &line, QString *key)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return false;
    *key = line.left(equals).trimmed();
    return true;
}

// The lines of a list file; none when it is missing or unreadable.
QStringList ListLines(const QString &file)
{
    try {
        return OpenFileForLines(file);
    } catch (const FileError &) {
        return {};
    }
}

// Callers hold addresses as XMLFilesInlezen resolved them, while a list holds them as written, so
// a key matches in either form: "../poi/a.xml" matches itself and the full address it resolves to.
bool SameCatalogue(const QString &key, const QString &address, const QString &serverBase)
{
    return key == address || ResolveListAddress(key, serverBase) == address;
}

void ReportOpenFailure(const QString &path)
{
    ShowPOIMessage("M47", "An error has occurred trying to open the file:", path);
}

void ReportDownloadFailure(const QString &localCopy)
{
    // A rejected download left in place would pass for the local copy at the next unforced call if
    // its first line held "<?xml version=".
    DeleteFileIfExists(localCopy);
    ShowPOIMessage("M45", "An error has occurred trying to download the file.");
}

// The first bytes of a file after a UTF-8 byte-order mark.
QByteArray Head(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Three bytes more are read, so that count bytes of text remain once a byte-order mark is
    // dropped; a shorter file gives what it has.
    QByteArray head = file.read(count + 3);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    return head.left(count);
}

} // namespace

bool NormaliseDownloadedCatalogue(const QString &localCopy)
{
    const bool utf8 = IsUtf8Encoded(localCopy);
    QString text = OpenFileForText(localCopy);
    const QStringList lines = myFileOpenLines;
    // The reader starts an entry only at a line ending with "<poi>", so it would find no entries
    // in a catalogue on one line. Here "<pois><poi><url>" becomes the three lines "<pois>",
    // "<poi>" and "<url>".
    if (lines.value(0).contains(QLatin1String("<poi>"), Qt::CaseInsensitive) &&
        !Head(localCopy, 100).contains('\r')) {
        text = lines.join(QStringLiteral("\r\n"));
        text.replace(QLatin1String("<poi>"), QLatin1String("\r\n<poi>\r\n"));
        text.replace(QLatin1String("</poi>"), QLatin1String("\r\n</poi>\r\n"));
        if (!SaveFileInProperFormat(localCopy, text, utf8 ? 1 : 2))
            return false;
    }
    return text.left(14).compare(QLatin1String("<?xml version="), Qt::CaseInsensitive) == 0;
}

QString CatalogueListFile()
{
    return PadDocCaption + QStringLiteral("pois.txt");
}

QString CatalogueListFile2()
{
    return PadDocCaption + QStringLiteral("pois2.txt");
}

QString ResolveListAddress(const QString &address, const QString &serverBase)
{
    const QUrl url(address);
    // An empty address has to stay empty: CatalogueAddressBase tells from it that there is no
    // site. An address with a scheme passes unchanged, so resolving it a second time does no harm.
    if (address.isEmpty() || serverBase.isEmpty() || !url.isValid() || !url.isRelative())
        return address;
    return QUrl(serverBase).resolved(url).toString();
}

QStringList XMLFilesInlezen(const QString &serverBase)
{
    QStringList addresses;
    QStringList files{CatalogueListFile()};
    if (QFileInfo::exists(CatalogueListFile2()))
        files.append(CatalogueListFile2());
    for (const QString &file : files) {
        for (const QString &line : ListLines(file)) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals >= 0)
                addresses.append(ResolveListAddress(line.left(equals), serverBase));
        }
    }
    return addresses;
}

QString CatalogueSiteAsWritten(const QString &address, const QString &serverBase)
{
    for (const QString &file : {CatalogueListFile(), CatalogueListFile2()}) {
        QStringList tried;
        for (const QString &line : ListLines(file)) {
            QString key;
            if (!KeyOfLine(line, &key) || tried.contains(key) || !SameCatalogue(key, address, serverBase))
                continue;
            tried.append(key);
            // The value is looked up by the key as the list spells it, not by the address asked
            // for. An empty value does not end the search: other spellings in this list, then the
            // second list, still get their turn.
            const QString site = GetMyPrivateProfileStringANSI(kSection, key, QString(), file);
            if (!site.isEmpty())
                return site;
        }
    }
    return {};
}

QString CatalogueSite(const QString &address, const QString &serverBase)
{
    return ResolveListAddress(CatalogueSiteAsWritten(address, serverBase), serverBase);
}

QString CatalogueAddressBase(const QString &address, const QString &serverBase)
{
    const QString site = CatalogueSite(address, serverBase);
    const QUrl catalogue(address);
    if ((!site.isEmpty() && !QUrl(site).isRelative()) || address.isEmpty() || catalogue.isRelative())
        return site;
    // For a catalogue at "lists/eu/cams.xml" on a server, the site "../sets/" gives "lists/sets/",
    // and no site gives "lists/eu/" by way of "./".
    return catalogue.resolved(QUrl(site.isEmpty() ? QStringLiteral("./") : site)).toString();
}

bool AddCatalogue(const QString &address, const QString &site)
{
    return WriteMyPrivateProfileStringANSI(kSection, address, site, CatalogueListFile2());
}

void RemoveCatalogue(const QString &address, const QString &serverBase)
{
    const struct
    {
        QString list, copy;
    } files[] = {{CatalogueListFile(), PadDocCaption + QStringLiteral("pois.old")},
                 {CatalogueListFile2(), PadDocCaption + QStringLiteral("pois2.old")}};
    for (const auto &file : files) {
        if (!QFileInfo::exists(file.list))
            continue;
        // QFile::copy does not overwrite, so a copy left from earlier would make it fail, and a
        // list that cannot be copied is skipped unchanged.
        DeleteFileIfExists(file.copy);
        if (!QFile::copy(file.list, file.copy))
            continue;
        const bool utf8 = IsUtf8Encoded(file.copy);
        QStringList kept;
        for (const QString &line : ListLines(file.copy)) {
            QString key;
            // Lines without "=" are kept, among them the "[POI]" section line that later lookups
            // need.
            if (!KeyOfLine(line, &key) || !SameCatalogue(key, address, serverBase))
                kept.append(line);
        }
        // The list is replaced in one step: a failed write leaves it whole.
        SaveFileInProperFormat(file.list, LinesText(kept), utf8 ? 1 : 2);
        DeleteFileIfExists(file.copy);
    }
}

QString CatalogueLocalCopy(const QString &address)
{
    if (!address.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) || !address.contains(u'/'))
        return {};
    const QString name = MakeValidFileName(address.mid(address.lastIndexOf(u'/') + 1));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    const QString path = PadDocCaption + name;
    // Both folders are cleaned before they are compared, so a name that leads to another folder is
    // turned down before a download could write there.
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) !=
        QDir::cleanPath(QFileInfo(PadDocCaption).absolutePath()))
        return {};
    return path;
}

std::optional<ObtainedCatalogue> ObtainCatalogue(const QString &address, bool forceDownload,
                                                 const CatalogueProgress &progress)
{
    const auto report = [&progress](int position, bool downloading) {
        // Calling an empty std::function throws, so this check is what lets a caller leave
        // progress out.
        if (progress)
            progress(position, downloading);
    };
    const QString local = CatalogueLocalCopy(address);
    if (local.isEmpty())
        return std::nullopt;
    bool useCopy = false;
    if (!forceDownload && QFileInfo::exists(local)) {
        try {
            // A copy that opens but lacks the declaration on its first line, an empty one
            // included, is downloaded anew; one that cannot be opened ends the call instead.
            useCopy = OpenFileForLines(local).value(0).contains(QLatin1String("<?xml version="));
        } catch (const FileError &) {
            ReportOpenFailure(local);
            return std::nullopt;
        }
    }
    if (!useCopy) {
        bool loaded = false;
        try {
            report(2, true);
            loaded = TFormOptionsBase::GetInetFile(address, local, true, SmallFileLimit);
            report(5, true);
            // After a failed download nothing is normalised, as the file at that path may be
            // absent or left from earlier.
            loaded = loaded && NormaliseDownloadedCatalogue(local);
            report(8, true);
        } catch (const std::exception &) {
            // A data folder that cannot take the copy: the download failed.
            loaded = false;
        }
        if (!loaded) {
            ReportDownloadFailure(local);
            return std::nullopt;
        }
    }
    report(9, false);
    try {
        // Read from disk even after a download, because normalising may have split the text into
        // other lines.
        return ObtainedCatalogue{local, OpenFileForLines(local)};
    } catch (const FileError &) {
        ReportOpenFailure(local);
        return std::nullopt;
    }
}
