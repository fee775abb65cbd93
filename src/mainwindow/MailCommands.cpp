/*
 * Turns the active document into files and sends them as attachments. Both commands check that the
 * list holds something, then open the mail dialog, which answers through fields of the shared
 * state; these are reset first and read afterwards, and that order must stay. Once the files are
 * written, the Email/Program setting picks ToMailProgram or ToBuiltInSender. The names in
 * MailBestand1 to MailBestand3 outlast the command so that the next mail can delete those files,
 * while the iPhone files are removed before their command ends.
 */
#include "MailCommands.h"

#include "FormVexaState.h"
#include "Mail.h"
#include "MyMail.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Coordinates.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "Language.h"
#include "OsWrappers.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

const QString kMailGoogleEarthPage = QStringLiteral("https://www.google.com/earth/versions/");
const QString kMailPhonePrefix = QStringLiteral("navigon://route/?target=coordinate//");

void MailInform(const char *key, const QString &text)
{
    myMessageBox(GetText(QStringLiteral("Messages"), QLatin1String(key), text),
                 MsgBox::Ok | MsgBox::IconInformation);
}

// Empty names are passed over because unused MailBestand fields are empty. The isFile test keeps
// folders untouched.
void MailDeleteFiles(const QStringList &files)
{
    for (const QString &file : files) {
        if (!file.isEmpty() && QFileInfo(file).isFile())
            DeleteFileIfExists(file);
    }
}

bool MailProgramChosen()
{
    // 1 is also the default, so without a setting the user's mail program is taken; any other
    // value means the built-in sender.
    return GetMyProfileInt(QStringLiteral("Email"), QStringLiteral("Program"), 1) == 1;
}

// The files a write to path may produce: the path itself and, for a TomTom
// POI file, its two icons.
QStringList MailFilesOf(const QString &path)
{
    QStringList files{path};
    if (path.endsWith(QLatin1String(".ov2"))) {
        // Cuts the four characters of the extension: "a/Shops.ov2" adds "a/Shops.bmp" and
        // "a/Shops_x2.bmp".
        const QString stem = path.left(path.size() - 4);
        files << stem + QStringLiteral(".bmp") << stem + QStringLiteral("_x2.bmp");
    }
    return files;
}

} // namespace

QString MailAttachmentName(MailFamily family, bool poiList, int kind, const QString &documentName)
{
    // Indexed by family, document and kind, in the order of f, d and k below. A TomTom route of
    // kind 2 reads [1][1][1], which is ".kmz".
    static const char *const extensions[2][2][3] = {
        // Garmin: POI list, route
        {{".gpi", ".kmz", ".vxp"}, {".gpx", ".kmz", ".vxr"}},
        // TomTom: POI list, route
        {{".ov2", ".kmz", ".vxp"}, {".itn", ".kmz", ".vxr"}},
    };
    const int f = family == MailFamily::Garmin ? 0 : 1;
    const int d = poiList ? 0 : 1;
    // Clamping keeps the index inside the table: kind 0 gives 0, kind 3 gives 2 and kind 7 also
    // gives 2.
    const int k = qBound(1, kind, 3) - 1;
    const QString extension = QLatin1String(extensions[f][d][k]);
    // fileName drops the folder but keeps dots in the name, so "/maps/Alps.v2" becomes
    // "Alps.v2.gpx" for a Garmin route.
    if (!documentName.isEmpty())
        return QFileInfo(documentName).fileName() + extension;
    if (poiList)
        return QStringLiteral("POIS_") + extension;
    // Unnamed routes become "Route.itn" for TomTom and "Route_.gpx" for Garmin.
    return (family == MailFamily::TomTom ? QStringLiteral("Route") : QStringLiteral("Route_")) + extension;
}

QString MailAttachmentPath(const QString &dataFolder, const QString &name, const QStringList &previous)
{
    // The folder name is simply appended, so dataFolder must end in a slash.
    const QString folder = dataFolder + QStringLiteral("TomTom/");
    const QString path = folder + name;
    // The icons are tested too: a user's own "Shops.bmp" sends "Shops.ov2" to the sub-folder even
    // when that name is free, since the write could replace the picture.
    for (const QString &file : MailFilesOf(path)) {
        // exists() follows a link and gives false when its target is missing, so the link itself
        // is asked for as well.
        const QFileInfo info(file);
        if ((info.exists() || info.isSymLink()) && !previous.contains(file))
            return folder + QStringLiteral("Mail/") + name;
    }
    return path;
}

// Fills one link after the other: 50 points give links of 24, 24 and 2 points, and an empty list
// gives no link. inLink counts the points in the link being built.
QStringList NavigonLinks(const QList<QPair<QString, QString>> &points)
{
    QStringList links;
    QString link;
    int inLink = 0;
    for (const auto &point : points) {
        const QString place = TomTom2Google(point.first) + u'/' + TomTom2Google(point.second);
        if (inLink == 0) {
            link = kMailPhonePrefix + place;
        } else {
            link += QStringLiteral("&target=coordinate//") + place;
        }
        if (++inLink == 24) {
            links << link;
            inLink = 0;
        }
    }
    // Stores the last, partly filled link. After exactly 24 or 48 points inLink is 0, so no link
    // is stored twice.
    if (inLink > 0)
        links << link;
    return links;
}

MailCommands::MailCommands(FormVexaState &state, Services &services) : state_(state), services_(services) {}

// Passes the mail on as lines of the form name=value. numberedAttachments decides only what an
// empty file name does: with false the list ends there, with true the empty entry is passed on.
// The numbers start at 0 either way.
bool MailCommands::ToMailProgram(const QString &to, const QString &subject, const QString &body,
                                 const QStringList &files, bool numberedAttachments)
{
    QStringList list{QStringLiteral("to=") + to, QStringLiteral("subject=") + subject,
                     QStringLiteral("body=") + body};
    for (int i = 0; i < files.size(); ++i) {
        if (!numberedAttachments && files[i].isEmpty())
            break;
        // The file name is added after arg has run, so a percent sign in a path is left alone.
        list << QStringLiteral("attachment%1=").arg(i) + files[i];
    }
    return services_.Online->SendEMail(nullptr, list);
}

int MailCommands::ToBuiltInSender(const QString &to, const QString &subject, const QString &body,
                                  const QStringList &files)
{
    // The hourglass and the environment are switched here and switched back after sending. A new
    // return in between would have to undo both.
    ServicesMainWindow &window = *services_.MainWindow;
    window.ShowHourglass(true);
    window.EnableEnvironment(false, false);
    TMyMail mail;
    mail.Recipients = to;
    mail.Subject = subject;
    mail.Body = body;
    for (const QString &file : files) {
        // The first empty name ends the list; names after it are not attached.
        if (file.isEmpty())
            break;
        mail.AddFile << file;
    }
    const int result = services_.Online->SendMyMail(mail);
    window.EnableEnvironment(true, false);
    window.ShowHourglass(false);
    return result;
}

void MailCommands::ReportBuiltInSender(int result)
{
    ReportBuiltInResult(result, [this] { services_.Online->ShowFormMailSettings(); });
}

void MailCommands::M_Extra_SendClick(QObject *)
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (!form)
        return;
    const bool poi = IsDocumentOfPOI(*form);
    if (state_.ListView1.Count() == 0) {
        if (poi)
            MailInform("M15_",
                       QStringLiteral("There must at least be one point of interest in the list to be "
                                      "sent by email!"));
        else
            MailInform("M15", QStringLiteral(
                                  "There must at least be one waypoint in the list to be sent by email!"));
        return;
    }

    // Clearing the answer fields keeps the last choice from being taken again: an empty
    // Email.Caption after the dialog means that no recipient was chosen.
    state_.Email.Caption.clear();
    state_.lbliPhone.Tag = 0;
    state_.lblReadOnly.Tag = 0;
    state_.MailToFriends.clear();
    services_.Online->ShowFormMail();
    const QString recipient = state_.Email.Caption;
    if (recipient.isEmpty())
        return;
    const int kind = state_.Email.Tag;

    // The names are kept after the deletion because MailAttachmentPath needs them: an old
    // attachment that could not be deleted is then still known as the program's own and not taken
    // for a user's file.
    const QStringList previous{state_.MailBestand1, state_.MailBestand2, state_.MailBestand3};
    MailDeleteFiles(previous);
    platform::MakeFolder(PadDocCaption + QStringLiteral("TomTom"), platform::NewFile::Private);

    MailFamily family =
        services_.Navigator->CurrentGarminMode() == 1 ? MailFamily::Garmin : MailFamily::TomTom;
    if (family == MailFamily::Garmin && recipient == u"1" && kind == 1)
        family = MailFamily::TomTom; // the makers always receive a TomTom file
    const bool garmin = family == MailFamily::Garmin;

    const QString name = MailAttachmentName(family, poi, kind, form->Identity.baseName);
    const QString path = MailAttachmentPath(PadDocCaption, name, previous);
    // Four characters hold the whole extension, as each one in the table has three letters after
    // the dot. A refusal leaves before anything is written, but the previous attachments are
    // already gone.
    if (!AskBeforeNamesChange(state_, *form, path, path.right(4).toLower()))
        return;
    // Needed as well as the folder made above, because the path may lie in "TomTom/Mail/".
    platform::MakeFolder(QFileInfo(path).path(), platform::NewFile::Private);
    // Noted before the write, so that a file left half written is also deleted by the next mail.
    state_.MailBestand1 = path;
    state_.MailBestand2.clear();
    state_.MailBestand3.clear();

    // The form carries the dialog's read-only value only while the file is written. Its own value
    // is put back afterwards, so no return may come in between.
    const int ownReadOnly = form->lblReadOnly.Tag;
    form->lblReadOnly.Tag = state_.lblReadOnly.Tag;
    ServicesRouteFiles &files = *services_.RouteFiles;
    if (kind == 2) {
        services_.Formats->Write(FileFormatRow(".kmz"), path);
    } else if (kind == 3) {
        if (poi)
            files.SaveVXP(path);
        else
            files.SaveVXR(path, true, false);
    } else if (poi && garmin) {
        services_.Formats->Write(FileFormatRow(".gpi"), path, {.points = &form->ListView1});
    } else if (poi) {
        files.SavePOI(path, true);
        const QString stem = path.left(path.size() - 4);
        state_.MailBestand2 = stem + QStringLiteral(".bmp");
        state_.MailBestand3 = stem + QStringLiteral("_x2.bmp");
        // The POI file may have been written without icons; clearing the name keeps a missing one
        // out of the attachments.
        if (!QFileInfo(state_.MailBestand2).isFile())
            state_.MailBestand2.clear();
        if (!QFileInfo(state_.MailBestand3).isFile())
            state_.MailBestand3.clear();
    } else if (garmin) {
        files.SaveGPX(path, true, false);
    } else {
        files.SaveITN(path, true, false);
    }
    form->lblReadOnly.Tag = ownReadOnly;

    // The website (and Google Earth's download page) stand in the texts as
    // place holders, so the language file holds each text whole.
    const QString site = state_.WebsitePagina.Caption;
    QString body;
    if (kind == 2) {
        body = FileMailText(
            QStringLiteral("S14"),
            QStringLiteral("You have been sent a Google Earth Route File.\r\n\r\n"
                           "If you have Google Earth installed, you can double-click on the attached "
                           "file and it will fly you to a location. If not, you will need to install "
                           "Google Earth first (available from %1).\r\n\r\nYou can use this file in "
                           "combination with Vexa to plan your routes for your TomTom, if you have Vexa "
                           "installed. If not, you will need to install Vexa first (available from "
                           "%2).\r\n\r\nHave a nice ride!"),
            {kMailGoogleEarthPage, site});
    } else if (poi) {
        body = FileMailText(
            QStringLiteral("S13_"),
            QStringLiteral("You have been sent a TomTom POI File.\r\n\r\n"
                           "If you have Vexa installed, you can double-click on the attached file and "
                           "you will be able to see, edit, save and use the contents of the file. If "
                           "not, you will need to install Vexa first (available from %1).\r\n\r\n"
                           "Have a nice ride!"),
            {site});
    } else {
        body = RouteFileMailText(site);
    }
    // Only a TomTom route of kind 1 keeps its text as built. Kind 3 goes through Text2Vexa and
    // everything else, the Google Earth text included, through Text2Garmin.
    if (kind == 3)
        body = Text2Vexa(body);
    else if (!(kind == 1 && !poi && !garmin))
        body = Text2Garmin(body, false);

    // One test for all the writers above: the file must be there before anything is sent.
    if (!QFileInfo(path).isFile()) {
        MailInform("M16",
                   QStringLiteral("An error occurred creating your email.__Your email has been cancelled."));
        return;
    }

    QString subject =
        poi ? GetText(QStringLiteral("Strings"), QStringLiteral("S15_"), QStringLiteral("TomTom POI File"))
            : GetText(QStringLiteral("Strings"), QStringLiteral("S15"), QStringLiteral("TomTom Route"));
    if (kind == 3)
        subject = Text2Vexa(subject);
    else if (garmin)
        subject = Text2Garmin(subject, false);

    // "1" stands for the makers, whose address is in MailToMe; any other answer goes to the
    // addresses in MailToFriends.
    const QString to = recipient == u"1" ? state_.MailToMe : state_.MailToFriends;
    QStringList attachments{path};
    if (!state_.MailBestand2.isEmpty()) {
        attachments << state_.MailBestand2;
        if (!state_.MailBestand3.isEmpty())
            attachments << state_.MailBestand3;
    }
    // With the mail program only a failure is reported here, while M_Extra_iPhoneClick also
    // confirms success.
    if (MailProgramChosen()) {
        if (!ToMailProgram(to, subject, body, attachments, false))
            ReportMailProgramFailure();
        return;
    }
    ReportBuiltInSender(ToBuiltInSender(to, subject, body, attachments));
}

void MailCommands::M_Extra_iPhoneClick(QObject *)
{
    TFormMaps *form = state_.CurrentFormMaps;
    if (state_.ListView1.Count() == 0 || !form) {
        if (form && IsDocumentOfPOI(*form))
            MailInform("M15_",
                       QStringLiteral("There should at least be one point of interest in the list to be "
                                      "sent by email!"));
        else
            MailInform("M15",
                       QStringLiteral("There should at least be one waypoint in the list to be sent by "
                                      "email!"));
        return;
    }
    // Set beforehand so that a dialog closed without a choice leaves a value that can be
    // recognised.
    state_.lbliPhone.Tag = -1;
    services_.Online->ShowFormMail();
    if (state_.lbliPhone.Tag == -1)
        return;
    if (state_.lbliPhone.Tag != 2)
        return; // only the Navigon app is served

    QList<QPair<QString, QString>> points;
    for (int i = 0; i < form->ListView1.Count(); ++i) {
        const QStringList fields = form->ListView1.Items(i).Caption.split(u'|');
        // value() gives empty text for a missing field, so a caption without a "|" does not fail
        // here.
        points.append({fields.value(0), fields.value(1)});
    }
    const QStringList links = NavigonLinks(points);
    const QString subject = form->Identity.unnamed() ? QStringLiteral("Vexa") : form->Identity.baseName;
    const QString address = state_.lbliPhone.Caption;

    // One file per link, each holding the link's anchor; gone on every way out.
    QStringList files;
    // The list is captured by reference, so the guard also sees the names added after this line.
    const auto removeFiles = qScopeGuard([&files] { MailDeleteFiles(files); });
    for (int n = 1; n <= links.size(); ++n) {
        const QString file = PadDocCaption + QStringLiteral("iPhone_%1.html").arg(n);
        // arg applies to the last piece of text only, so percent signs in the link stay untouched.
        const QString anchor =
            QStringLiteral("<a href=\"") + links[n - 1] + QStringLiteral("\">Vexa_>_iPhone_(%1)</a>").arg(n);
        // Listed before it is written, so that a failed write is cleaned up too.
        files << file;
        if (!SaveFileInProperFormat(file, anchor, 1)) {
            MailInform("M16", QStringLiteral(
                                  "An error occurred creating your email.__Your email has been cancelled."));
            return;
        }
    }
    const QString body = QStringLiteral("Vexa > iPhone");
    if (MailProgramChosen()) {
        if (!ToMailProgram(address, subject, body, files, true)) {
            ReportMailProgramFailure();
            return;
        }
        MailInform("M61", QStringLiteral("Your e-mail has been sent!"));
        return;
    }
    const int result = ToBuiltInSender(address, subject, body, files);
    // Deletes the files before the result is shown, so they do not wait for the user to close a
    // message. The guard then finds nothing left to delete.
    MailDeleteFiles(files);
    ReportBuiltInSender(result);
}
