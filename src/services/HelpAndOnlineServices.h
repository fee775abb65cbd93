#pragma once
// Printing, help and the online services as the main window and the other
// subsystems reach them (Services::Online). The main window registers it:
//     services.Online.replace(std::make_unique<HelpAndOnlineServices>(state, services));
// What is not built yet keeps the answers of the seam.

#include "ServicesOnline.h"

#include <QPointer>
#include <QWidget>

#include <memory>

struct FormVexaState;
class Services;
class TFormDownload;
class TFormSplashForm;

class HelpAndOnlineServices : public ServicesOnline
{
public:
    HelpAndOnlineServices(FormVexaState &state, Services &services);
    ~HelpAndOnlineServices() override;

    // Mail (MailSenders.h) and its windows (ui/).
    void ShowFormMail() override;
    void ShowFormMailSettings() override;
    bool SendEMail(QWidget *window, const QStringList &nameValues) override;
    int SendMyMail(const TMyMail &mail) override;
    QString TakeMailFailure() override;
    void SendThisMail(const QString &address, const QString &subject, const QString &content) override;
    bool CopyFile2GarminDrive(const QString &file) override;
    // The foundation's download routine (InetFile.h).
    bool GetMyInetFile(const QString &address, const QString &localFile) override;
    // Printing and saving the route document, the road book (Printing.h).
    void PrintAndSaveDoc(int kind) override;
    bool PrintWindowAvailable(PrintCommand command) override;
    void ShowFormPrintRoute(bool printBook, bool printMap) override;
    // The about window (ui/FormAbout.h), modal; the language-file editor
    // after it when its version was double-clicked.
    void ShowFormAbout() override;
    // The start-up splash (ui/FormSplashForm.h).
    void ShowFormSplashForm() override;
    void FormSplashFormProgress(int step) override;
    void FreeFormSplashForm() override;
    TFormSplashForm *SplashForm() const { return splash_.get(); }
    // Tips: the browser, the recommendation window (ui/FormVexaTips.h,
    // ui/FormRecommendation.h).
    void ShowFormVexaTips() override;
    void ShowFormVexaTipsAt(const QString &location, const QString &shown) override;
    void ShowFormRecommendation() override;
    void ShowFormRecommendationAt(QPoint at, const QString &tip, const QString &title,
                                  const QString &name) override;
    // Hotel pages, the country lookups and the web map's directions
    // (HotelBooking.h, CountryLookup.h).
    void BoekHotel(const QString &address) override;
    void BookThisHotel(const QString &position, const QString &name) override;
    QString GetMyCountryCode(const QString &position) override;
    QString GetMyCountryName(const QString &position) override;
    void GoToGoogleSite(TListView *pointList) override;

    // The update check (UpdateCheck.h) and its windows (ui/FormUpdate.h,
    // ui/FormDownload.h).
    QString GetMyVersion(bool capitalised, bool complete) override;
    void CheckForUpdates(QObject *sender) override;
    bool IsUSBStickVexa(const QString &drivePath) override;
    void ShowFormDownload() override;
    void CloseFormDownload() override;
    TFormDownload *DownloadForm() const { return download_.get(); }
    // Messages to users and the video-routes button (Messages.h).
    bool IsNewMessageAvailable() override;
    void DisplayMessage() override;
    void btnAdvertizeCaption() override;
    // Support and instruction videos (ui/FormSupport.h,
    // ui/FormVideoInstructions.h).
    void ShowFormSupport() override;
    void ShowFormVideoInstructions() override;
    // The support window while it is open.
    QWidget *SupportForm() const { return support_; }

private:
    FormVexaState &state_;
    Services &services_;
    std::unique_ptr<TFormSplashForm> splash_;
    std::unique_ptr<TFormDownload> download_;
    QPointer<QWidget> support_;
};
