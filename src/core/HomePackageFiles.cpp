/*
 * Derives the paths and names of a package from the staged name, writes its files and copies them
 * into place. HomePackagePaths comes first, since the struct it fills is the only thing the later
 * steps share. BuildHomePackage must then succeed before PlaceHomePackage runs, because the latter
 * reads back the two staged files and copies into the folder the former made.
 */
#include "HomePackageFiles.h"

#include "SafeFile.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace {

QString HomeXmlEscaped(const QString &text)
{
    // Qt's escaping leaves the apostrophe alone, so it is replaced afterwards; done before, the
    // "&" of "&apos;" would itself be escaped.
    QString out = text.toHtmlEscaped(); // & < > "
    out.replace(u'\'', QLatin1String("&apos;"));
    return out;
}

} // namespace

QString HomeArchiveName(const QString &stagedName)
{
    QString name = stagedName;
    name.replace(u' ', u'_');
    // Four characters are cut whatever they are, so the name must end in a dot and three letters:
    // "My Trip.itn" becomes "My_Trip.zip".
    return name.left(name.size() - 4) + QStringLiteral(".zip");
}

QByteArray HomeTableOfContents(bool poi, const QString &id, const QString &archiveCopy, qint64 size)
{
    const QString kind = poi ? QStringLiteral("Poi") : QStringLiteral("Itinerary");
    const QString escapedId = HomeXmlEscaped(id);
    const QString location = HomeXmlEscaped(QUrl::fromLocalFile(archiveCopy).toString(QUrl::FullyEncoded));
    const QStringList rows = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><TomTomToc version='1.0'>"),
        QStringLiteral("\t<") + kind + u'>',
        QStringLiteral("\t\t<Id>") + escapedId + QStringLiteral("</Id>"),
        QStringLiteral("\t\t<Version>1</Version>"),
        QStringLiteral("\t\t<Name language=''>") + escapedId + QStringLiteral("</Name>"),
        QStringLiteral("\t\t<targetdevice models=\"all\"/>"),
        QStringLiteral("\t\t<Location>") + location + QStringLiteral("</Location>"),
        QStringLiteral("\t\t<Size>") + QString::number(size) + QStringLiteral("</Size>"),
        QStringLiteral("\t</") + kind + u'>',
        QStringLiteral("</TomTomToc>"),
    };
    return (rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool CopyFileReplacing(const QString &source, const QString &target)
{
    QByteArray bytes;
    if (platform::ReadWholeFile(source, &bytes) != platform::ReadResult::Read)
        return false;
    return platform::WriteFileAtomically(target, bytes);
}

HomePackage HomePackagePaths(const QString &stagingFolder, const QString &downloadFolder,
                             const QString &stagedName)
{
    HomePackage package;
    package.stagedName = stagedName;
    const QString archiveName = HomeArchiveName(stagedName);
    const QString base = archiveName.left(archiveName.size() - 4);
    package.archive = stagingFolder + archiveName;
    package.toc = stagingFolder + base + QStringLiteral(".toc");
    package.folder = downloadFolder + QStringLiteral("Vexa/") + base + u'/';
    package.archiveCopy = package.folder + archiveName;
    package.tocCopy = package.folder + base + QStringLiteral(".toc");
    return package;
}

bool BuildHomePackage(const HomePackage &package, bool poi, const QList<QPair<QString, QByteArray>> &entries,
                      qint64 size)
{
    // Taken from the staged name, so the Id keeps its blanks: "My Trip.itn" gives the Id "My Trip"
    // beside the archive "My_Trip.zip".
    const QString id = package.stagedName.left(package.stagedName.size() - 4);
    // Each step runs only when the one before it succeeded, so no table of contents is written for
    // an archive that failed.
    return WriteZipArchive(package.archive, entries) &&
           platform::MakeFolder(package.folder, platform::NewFile::Document) &&
           platform::WriteFileAtomically(package.toc,
                                         HomeTableOfContents(poi, id, package.archiveCopy, size));
}

bool PlaceHomePackage(const HomePackage &package)
{
    // Asked before copying: afterwards the archive's copy would exist in either case.
    const bool replacing = QFileInfo::exists(package.archiveCopy);
    if (CopyFileReplacing(package.archive, package.archiveCopy) &&
        CopyFileReplacing(package.toc, package.tocCopy))
        return true;
    if (!replacing)
        QFile::remove(package.archiveCopy);
    return false;
}
