/*
 * Writes the current document to a staging file, packs it into an archive and places that archive
 * in HOME's download folder; a second command starts HOME. In the copy each step runs only if the
 * one before worked, and most failures end in a message with nothing placed. The commands share
 * one profile value, TTHOME/Added: placing a new archive sets it to 1, and a start that works sets
 * it back to 0.
 */
#include "HomePackage.h"

#include "FormVexaState.h"
#include "PointLine.h"
#include "PoiIconCopies.h"
#include "BusyScope.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Extra.h"
#include "Language.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

QString HomeMessage(const char *key, const char *english)
{
    return GetText("Messages", key, english);
}

} // namespace

QString HomeStagedName(bool poi, const QString &documentPath, const QString &extension, const QString &tabCaption)
{
    // A blank caption would leave no name at all, so "Vexa" stands in for it.
    const QString unnamed = MakeValidFileName(tabCaption.trimmed().isEmpty() ? QStringLiteral("Vexa") : tabCaption);
    // The ending is added to the path and nothing is cut, so a list at "Tour 1.5" becomes "Tour
    // 1.5.ov2".
    if (poi)
        return documentPath.isEmpty() ? unnamed + QStringLiteral(".ov2")
                                      : QFileInfo(documentPath + QStringLiteral(".ov2")).fileName();
    if (documentPath.isEmpty())
        return unnamed + QStringLiteral(".itn");
    // "Alps" with ".gpx" becomes "Alps.itn", while "Alps.ITN" keeps its own spelling.
    const QString name = QFileInfo(documentPath + extension).fileName();
    if (name.endsWith(QLatin1String(".itn"), Qt::CaseInsensitive))
        return name;
    return ExtractFileNameWithoutExt(name) + QStringLiteral(".itn");
}

void M_TomTom_CopyHOMEClick(FormVexaState &state, Services &services)
{
    TFormMaps *form = state.CurrentFormMaps;
    if (!form)
        return;
    const QString staging = PadDocCaption + QStringLiteral("TomTom/");
    platform::MakeFolder(staging, platform::NewFile::Private);
    if (state.ListView1.Count() == 0) {
        myMessageBox(HomeMessage("M51", "You cannot copy an empty file to your TomTom HOME!"), MsgBox::IconError);
        return;
    }
    const bool poi = IsDocumentOfPOI(*form);
    const bool unnamed = form->Identity.unnamed();
    const int page = state.PageControl1.IndexOfTab(form->Tag);
    // A form without a tab gives an empty caption, which HomeStagedName can handle.
    const QString stagedName = HomeStagedName(poi, form->Identity.baseName, form->Identity.ending,
                                              page < 0 ? QString() : state.PageControl1.Pages[page].Caption);
    const QString staged = staging + stagedName;
    const QString copyFailed =
        HomeMessage("M52", "An error occurred copying the file to your TomTom HOME!__"
                           "The file could not be copied to your TomTom HOME.");

    // A false answer ends the command without a message, before the earlier staged file is
    // touched.
    if (!AskBeforeNamesChange(state, *form, staged, poi ? QStringLiteral(".ov2") : QStringLiteral(".itn")))
        return;
    // A staged file left from an earlier run must not pass for this one.
    QFile::remove(staged);
    if (poi)
        services.RouteFiles->SavePOI(staged, true);
    else
        services.RouteFiles->SaveITN(staged, unnamed, false);
    // Neither save call hands a result back here, so the presence of the file decides whether the
    // write worked.
    if (!QFileInfo(staged).isFile()) {
        myMessageBox(copyFailed, MsgBox::IconError);
        return;
    }

    QString download = services.POIs->GetHOMEDownLoadLocatie();
    if (download.isEmpty() || !QFileInfo(download).isDir()) {
        myMessageBox(HomeMessage("M50", "An error has occurred trying to run TomTom HOME!"), MsgBox::IconError);
        return;
    }
    if (!download.endsWith(u'/'))
        download += u'/';

    // The hourglass, off again before any message and on every way out.
    std::optional<BusyScope> cursor(std::in_place, *services.MainWindow);
    const HomePackage package = HomePackagePaths(PadDocCaption, download, stagedName);
    // The archive and the table of contents in the data folder go on every
    // way out.
    struct HomeCleanUp
    {
        QStringList files;
        ~HomeCleanUp()
        {
            for (const QString &file : files)
                QFile::remove(file);
        }
    } cleanUp;
    // Listed before anything is built, so a partly written archive is removed as well. The staged
    // file itself is not on the list.
    cleanUp.files << package.archive << package.toc;

    QList<QPair<QString, QByteArray>> entries;
    QByteArray stagedBytes;
    if (platform::ReadWholeFile(staged, &stagedBytes) != platform::ReadResult::Read) {
        // The hourglass is taken off by hand before each message, because the scope would
        // otherwise hold it until the function returns.
        cursor.reset();
        myMessageBox(copyFailed, MsgBox::IconError);
        return;
    }
    // The document comes first in the package, any icons follow it.
    entries.append({stagedName, stagedBytes});
    if (poi) {
        const QString base = ExtractFileNameWithoutExt(stagedName);
        // For "Paris.ov2" these are "Paris.bmp" and "Paris_x2.bmp".
        for (const QString &suffix : {QStringLiteral(".bmp"), QStringLiteral("_x2.bmp")}) {
            // Icons beside the staged file (the POI writer may have made
            // them) leave the staging folder with the package.
            cleanUp.files << staging + base + suffix;
            // An unnamed document has no path to look beside, so an empty one goes along with the
            // form's picture. An icon without bytes is left out and the package is built all the
            // same.
            const QString beside = unnamed ? QString() : form->Identity.baseName + suffix;
            const QByteArray icon = PoiIconFileBytes(beside, form->ImagePOI.Picture);
            if (!icon.isEmpty())
                entries.append({base + suffix, icon});
        }
    }
    // The size passed is that of the staged document alone, without the icons.
    if (!BuildHomePackage(package, poi, entries, stagedBytes.size())) {
        cursor.reset();
        myMessageBox(copyFailed, MsgBox::IconError);
        return;
    }

    // Has to be read before the package is placed, since afterwards the archive is there in either
    // case; the answer is used again for the profile value below.
    const bool replacing = QFileInfo::exists(package.archiveCopy);
    if (replacing) {
        cursor.reset();
        // Any answer but Yes leaves quietly: the archive already in HOME's folder stays, and
        // cleanUp removes the one just built.
        if (myMessageBox(GetText(QStringLiteral("Questions"), QStringLiteral("Q25"),
                                 QStringLiteral("This file name already exists on your TomTom HOME.__"
                                                "Do you want to replace the file?")),
                         MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
            return;
    }
    const bool copied = PlaceHomePackage(package);
    // After the replace question the scope is already empty, and this second reset does nothing.
    cursor.reset();
    if (!copied) {
        myMessageBox(copyFailed, MsgBox::IconError);
        return;
    }
    // Only an archive that was not there before sets the value; a replaced one leaves it as it is.
    if (!replacing)
        WriteMyProfileString(QStringLiteral("TTHOME"), QStringLiteral("Added"), QStringLiteral("1"));
    myMessageBox(HomeMessage("M53", "The file has been copied to your TomTom HOME!"), MsgBox::IconInformation);
}

void M_TomTom_RunHOMEClick(Services &services)
{
    // TTHOME/Reload asks to close a running HOME before the import start;
    // other programs' windows cannot be found here, so there is never one to
    // close and the start is the same.
    const bool added = GetMyProfileInt(QStringLiteral("TTHOME"), QStringLiteral("Added"), 0) == 1;
    if (!services.POIs->RunTTHOME(added ? QStringLiteral("-i") : QString())) {
        // The package waits for the next start that works.
        myMessageBox(HomeMessage("M50", "An error has occurred trying to run TomTom HOME!"), MsgBox::IconError);
        return;
    }
    // Reached only after a start that worked, so the next start goes without "-i" until another
    // new archive is placed.
    WriteMyProfileString(QStringLiteral("TTHOME"), QStringLiteral("Added"), QStringLiteral("0"));
}
