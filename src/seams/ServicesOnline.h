#pragma once
// What the main window asks of printing, help, mail and the online services.

#include "OnlineServices.h"
#include "ServiceCalls.h"
#include "ServiceTypes.h"

#include <QPoint>

// The questions the foundation itself asks are its OnlineServices; this
// interface extends them.
class ServicesOnline : public ServiceCalls, public OnlineServices
{
public:
    ~ServicesOnline() override;

    // The update download window, shown by the update timer around the
    // installer download.
    virtual void ShowFormDownload() { record("ShowFormDownload"); }
    virtual void CloseFormDownload() { record("CloseFormDownload"); }
    // Looks for a newer version; quiet about "no update" for the update timer.
    virtual void CheckForUpdates(QObject *sender) { record("CheckForUpdates", sender); }
    // Mails the file to the address the Garmin phone app reads
    // (Email/TO_Address); true when the mail went out.
    virtual bool CopyFile2GarminDrive(const QString &file)
    {
        record("CopyFile2GarminDrive", file);
        return ReportFeatureNotAvailable(QStringLiteral("Send to the Garmin app"));
    }
    virtual bool GetMyInetFile(const QString &address, const QString &localFile)
    {
        record("GetMyInetFile", address, localFile);
        return false;
    }
    // The program's version text; empty without version information.
    QString GetMyVersion(bool capitalised, bool complete) override
    {
        record("GetMyVersion", capitalised, complete);
        return {};
    }
    virtual bool IsNewMessageAvailable()
    {
        record("IsNewMessageAvailable");
        return false;
    }
    virtual void DisplayMessage() { record("DisplayMessage"); }
    // True when the folder holds an installation of the system on a USB stick.
    virtual bool IsUSBStickVexa(const QString &drivePath)
    {
        record("IsUSBStickVexa", drivePath);
        return false;
    }
    void btnAdvertizeCaption() override { record("btnAdvertizeCaption"); }
    // The start-up splash window.
    virtual void ShowFormSplashForm() { record("ShowFormSplashForm"); }
    virtual void FormSplashFormProgress(int step) { record("FormSplashFormProgress", step); }
    virtual void FreeFormSplashForm() { record("FreeFormSplashForm"); }
    // Mail: the dialogs, the user's mail program and the built-in sender.
    // SendEMail takes a list of name=value entries (to, subject, body,
    // attachment0, attachment1, …) and is true when the mail was handed
    // over; SendMyMail gives 1 when the mail went out. Both send by the
    // route Email/Program chooses, asking for one when none is chosen.
    virtual void ShowFormMail() { record("ShowFormMail"); }
    virtual void ShowFormMailSettings() { record("ShowFormMailSettings"); }
    virtual bool SendEMail(QWidget *window, const QStringList &nameValues)
    {
        record("SendEMail", window, nameValues);
        return false;
    }
    virtual int SendMyMail(const TMyMail &mail)
    {
        record("SendMyMail", &mail);
        return 0;
    }
    // Why the last mail of the built-in sender did not leave, in plain words
    // (no server set, say), once: a caller that tells the failure with its
    // own message puts it below; empty when there is nothing to add.
    virtual QString TakeMailFailure()
    {
        record("TakeMailFailure");
        return {};
    }
    // A text for the user's mail program as a "mailto:" link; a failure is
    // reported to the user.
    virtual void SendThisMail(const QString &address, const QString &subject, const QString &content)
    {
        record("SendThisMail", address, subject, content);
    }
    // Opens the public web map with the first points of the list.
    virtual void GoToGoogleSite(TListView *pointList) { record("GoToGoogleSite", pointList); }
    virtual void ShowFormRecommendation() { record("ShowFormRecommendation"); }
    // The tip-suggestion window with its text, title and place name, its
    // top left corner at the screen position and then moved inside the map
    // area; shown modally.
    virtual void ShowFormRecommendationAt(QPoint at, const QString &tip, const QString &title,
                                          const QString &name)
    {
        record("ShowFormRecommendationAt", at.x(), at.y(), tip, title, name);
    }
    // The commands of a document that lead to the print window: its road
    // book (the route list), the printed road book and the printed map.
    enum class PrintCommand { RoadBook, Print, PrintMap };
    // Whether the print window exists: those commands ask before they
    // prepare anything for it. The do-nothing implementation says the
    // command is not available and answers false.
    virtual bool PrintWindowAvailable(PrintCommand command)
    {
        record("PrintWindowAvailable", int(command));
        return ReportFeatureNotAvailable(command == PrintCommand::RoadBook ? QStringLiteral("Road book")
                                         : command == PrintCommand::Print  ? QStringLiteral("Print")
                                                                           : QStringLiteral("Print map"));
    }
    // The print window for the current document: the road book (printBook)
    // or the map picture "VexaPrintRoute.bmp" of the data folder (printMap),
    // or else the route list; shown modally.
    virtual void ShowFormPrintRoute(bool printBook, bool printMap)
    {
        record("ShowFormPrintRoute", printBook, printMap);
    }
    // Opens the booking site's page of a hotel address, or its search when
    // empty.
    virtual void BoekHotel(const QString &address) { record("BoekHotel", address); }
    // Opens the booking page of the hotel at the position ("lat, lng") and of
    // that name, or a search near the position.
    virtual void BookThisHotel(const QString &position, const QString &name)
    {
        record("BookThisHotel", position, name);
    }
    // The country lookups of the hidden lookup page, for a position as text
    // (latitude, "," and longitude). GetMyCountryCode gives the lower-case
    // country code; GetMyCountryName the place text the page found (its
    // last comma-separated part names the country; "fout" when the page
    // found no place). Both are empty offline or when the page does not
    // answer in time.
    virtual QString GetMyCountryCode(const QString &position)
    {
        record("GetMyCountryCode", position);
        return {};
    }
    virtual QString GetMyCountryName(const QString &position)
    {
        record("GetMyCountryName", position);
        return {};
    }
    // The tips window for a place: its location text, the place as the
    // window shows it (degrees, minutes and seconds where the main window
    // shows them so), the range "1"; shown modally.
    virtual void ShowFormVexaTipsAt(const QString &location, const QString &shown)
    {
        record("ShowFormVexaTipsAt", location, shown);
    }
    // File > Print (kind 0) and File > Save as document (kind 1).
    virtual void PrintAndSaveDoc(int kind)
    {
        record("PrintAndSaveDoc", kind);
        ReportFeatureNotAvailable(kind == 1 ? QStringLiteral("Save as document") : QStringLiteral("Print"));
    }
    // Help windows: about, tips and videos modally, support without waiting.
    virtual void ShowFormAbout() { record("ShowFormAbout"); }
    virtual void ShowFormVexaTips() { record("ShowFormVexaTips"); }
    virtual void ShowFormVideoInstructions() { record("ShowFormVideoInstructions"); }
    virtual void ShowFormSupport() { record("ShowFormSupport"); }
};
