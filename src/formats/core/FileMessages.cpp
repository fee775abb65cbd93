/*
 * Puts together the wording for files that cannot be used, or were read only in part, looking each
 * text up by section and key with the English wording beside it. The functions whose names end in
 * Text only return a string, so that a caller can pass it on as a reason, as CheckReadableFile
 * does with two of them; the others put up a box. Only AskSaveOverThinnedFile hands the user's
 * answer back.
 */
#include "FileMessages.h"

#include "Dialogs.h"
#include "Language.h"

void ShowFileNotFound(const QString &path)
{
    // The sentence comes in two keys, M7A before the quoted path and M7B after it, so a
    // translation has to fit both halves around the name.
    myMessageBox(
        GetText(QStringLiteral("Messages"), QStringLiteral("M7A"), QStringLiteral("The file")) +
            QStringLiteral(" \"") + path + QStringLiteral("\" ") +
            GetText(QStringLiteral("Messages"), QStringLiteral("M7B"), QStringLiteral("cannot be found.")),
        MsgBox::IconInformation);
}

void ShowOpenError(const QString &path, const QString &reason)
{
    // The reason brings its own line break, so an empty one leaves no blank line below the path.
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M47"),
                         QStringLiteral("An error has occurred trying to open the file:")) +
                     QStringLiteral("\r\n") + path +
                     (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason),
                 MsgBox::IconInformation);
}

QString NotOrdinaryFileText()
{
    return GetText(QStringLiteral("Messages"), QStringLiteral("NotOrdinaryFile"),
                   QStringLiteral("It is not an ordinary file (a device, a pipe or a folder)."));
}

QString RestoredThroughLinkText()
{
    return GetText(
        QStringLiteral("Messages"), QStringLiteral("RestoredThroughLink"),
        QStringLiteral("It is a link to another file: a document reopened after a crash is not saved "
                       "through a link."));
}

QString FileSizeDiffersText()
{
    return GetText(QStringLiteral("Messages"), QStringLiteral("FileSizeDiffers"),
                   QStringLiteral("It does not hold what its size says: a system file, or a file still "
                                  "being written."));
}

void ShowUnsupportedType()
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M20"),
                         QStringLiteral("This file type is not supported!")),
                 MsgBox::IconInformation);
}

void ShowGpxThinned(const QString &path, int inFile, int kept, int maximum)
{
    // The arguments fill the markers by number, path, inFile, kept and maximum for %1 to %4, so a
    // translation may move the markers about but has to keep their numbers. A marker used twice is
    // filled in both places: with inFile 900 and kept 500, the last sentence speaks of replacing
    // 900 points with these 500.
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("GpxThinned"),
                         QStringLiteral("The file \"%1\" holds %2 points; this document keeps %3 of them.__"
                                        "A GPX document keeps at most %4 points (Preferences, \"Set for "
                                        "Garmin...\"), and a track one point a kilometre.__"
                                        "Saving over the file would replace its %2 points with these %3."))
                     .arg(path)
                     .arg(inFile)
                     .arg(kept)
                     .arg(maximum),
                 MsgBox::IconInformation);
}

void ShowGpxIncomplete(const QString &path, int kept)
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("GpxIncomplete"),
                         QStringLiteral("The file \"%1\" is damaged or incomplete: it ends before its GPX "
                                        "text does.__The %2 points before the damage have been opened. "
                                        "Saving over the file would replace it with them."))
                     .arg(path)
                     .arg(kept),
                 MsgBox::IconWarning);
}

// Anything but Yes counts as No, so the file is replaced only on an explicit consent.
bool AskSaveOverThinnedFile(const QString &path, int inFile, int kept)
{
    return myMessageBox(GetText(QStringLiteral("Questions"), QStringLiteral("SaveOverThinnedGpx"),
                                QStringLiteral("The file \"%1\" holds %2 points, this document %3.__"
                                               "Replace the file's %2 points with these %3?__"
                                               "(No: save under another name.)"))
                            .arg(path)
                            .arg(inFile)
                            .arg(kept),
                        MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

QString NotAnItineraryText(bool ownFile)
{
    QString text = GetText(QStringLiteral("Messages"), QStringLiteral("M8"),
                           QStringLiteral("This is not a valid TomTom File!"));
    if (ownFile) {
        // The search runs on the translated text and ignores case; a translation without the word
        // stays as it is. The 6 is the length of "tomtom", and only the first occurrence changes:
        // in the English text it is found at 20, which gives "This is not a valid Vexa File!".
        const qsizetype at = text.indexOf(u"tomtom", 0, Qt::CaseInsensitive);
        if (at >= 0)
            text.replace(at, 6, QStringLiteral("Vexa"));
    }
    return text;
}

// A count of 1 has a text of its own, without a number marker, and so takes the path alone. Every
// other count gets the plural text, 0 included, so call this only when points were left out.
void ShowPointsOffTheEarth(const QString &path, int count)
{
    // One pass over the text, so that a "%2" in the path stays as it is.
    const QString text =
        count == 1 ? GetText(QStringLiteral("Messages"), QStringLiteral("PointOffTheEarth"),
                             QStringLiteral("One point of the file \"%1\" lies off the earth (a latitude beyond "
                                            "90 degrees or a longitude beyond 180) and has been left out.__"
                                            "Saving over the file writes the file without it."))
                         .arg(path)
                   : GetText(QStringLiteral("Messages"), QStringLiteral("PointsOffTheEarth"),
                             QStringLiteral("%2 points of the file \"%1\" lie off the earth (a latitude beyond "
                                            "90 degrees or a longitude beyond 180) and have been left out.__"
                                            "Saving over the file writes the file without them."))
                         .arg(path, QString::number(count));
    myMessageBox(text, MsgBox::IconWarning);
}

void ShowNotAValidPoiFile()
{
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M39"),
                         QStringLiteral("This is not a valid POI file or the file is encrypted!")),
                 MsgBox::IconInformation);
}
