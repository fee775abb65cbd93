#pragma once
// The Tools menu's mail commands: "Send current route by email" writes the
// active document as an attachment (the navigator's format, a Google Earth
// file or the program's own format) and mails it to the makers or to friends;
// "iPhone" turns the route into links of the phone navigation app and mails
// them to the user's phone. Both ask in the mail dialog and send through the
// user's mail program (Email/Program 1) or the built-in sender.
//
// The attachments live in the data folder's "TomTom/" sub-folder until the
// next mail or the end of the program. A file there that is not one of this
// command's attachments (a user's own route, say) is never overwritten or
// deleted: the attachment then goes into "TomTom/Mail/" under the same name.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QObject;
class Services;
struct FormVexaState;

enum class MailFamily { Garmin, TomTom };

// The attachment's file name (no folder) by the table of families, document
// kinds and mail kinds (1 the navigator's format, 2 Google Earth, 3 the own
// format); documentName is the document's path without extension, empty for
// an unnamed document.
QString MailAttachmentName(MailFamily family, bool poiList, int kind, const QString &documentName);

// The path the attachment is written to: "TomTom/" + name in the data
// folder, or "TomTom/Mail/" + name when the first holds a file that is not
// one of the previous mail's attachments (previous).
QString MailAttachmentPath(const QString &dataFolder, const QString &name, const QStringList &previous);

// The phone app's links: 24 points a link, no point in two links. Each point
// is its integer longitude and latitude text.
QStringList NavigonLinks(const QList<QPair<QString, QString>> &points);

class MailCommands
{
public:
    MailCommands(FormVexaState &state, Services &services);

    void M_Extra_SendClick(QObject *sender);
    void M_Extra_iPhoneClick(QObject *sender);

private:
    // The mail program (true when it took the message) or the built-in
    // sender with M61 or Q35; files are the attachments.
    bool ToMailProgram(const QString &to, const QString &subject, const QString &body,
                       const QStringList &files, bool numberedAttachments);
    int ToBuiltInSender(const QString &to, const QString &subject, const QString &body,
                        const QStringList &files);
    void ReportBuiltInSender(int result);

    FormVexaState &state_;
    Services &services_;
};
