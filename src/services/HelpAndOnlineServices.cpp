/*
 * Carries out the help, mail, printing, booking and update requests that reach the program's
 * services. Many methods are thin: they run a window built on the stack through the dialog seam,
 * or pass the shared state and services on to a free function. Booking is the longest path, from a
 * position through the country look-up and page probes to the browser. The splash, download and
 * support windows are held in members, because they stay open after the method that shows them
 * returns.
 */
#include "HelpAndOnlineServices.h"

#include "CountryLookup.h"
#include "HotelBooking.h"
#include "Mail.h"
#include "MailSenders.h"
#include "Messages.h"
#include "Printing.h"
#include "TipMail.h"
#include "UpdateCheck.h"
#include "ui/FormAbout.h"
#include "ui/FormDownload.h"
#include "ui/FormMail.h"
#include "ui/FormRecommendation.h"
#include "ui/FormSplashForm.h"
#include "ui/FormSupport.h"
#include "ui/FormUpdate.h"
#include "ui/FormVexaTips.h"
#include "ui/FormVideoInstructions.h"

#include "Dialogs.h"
#include "InetFile.h"
#include "Coordinates.h"
#include "FormVexaState.h"
#include "Language.h"
#include "PointLine.h"
#include "Services.h"
#include "Settings.h"
#include "TFormMaps.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

#include <QCoreApplication>

HelpAndOnlineServices::HelpAndOnlineServices(FormVexaState &state, Services &services)
    : state_(state), services_(services)
{
}

HelpAndOnlineServices::~HelpAndOnlineServices() = default;

void HelpAndOnlineServices::ShowFormVexaTips()
{
    TFormVexaTips browser(state_, services_);
    CurrentDialogSeam()->execModal(&browser, browser.objectName());
}

void HelpAndOnlineServices::ShowFormVexaTipsAt(const QString &location, const QString &shown)
{
    TFormVexaTips browser(state_, services_);
    browser.SearchAt(location, shown);
    CurrentDialogSeam()->execModal(&browser, browser.objectName());
}

void HelpAndOnlineServices::ShowFormRecommendation()
{
    TFormRecommendation window(state_, services_);
    window.ShowSuggestionAt(state_.myTPoint, state_.myLatLng);
    CurrentDialogSeam()->execModal(&window, window.objectName());
}

void HelpAndOnlineServices::ShowFormRecommendationAt(QPoint at, const QString &tip, const QString &title,
                                                     const QString &name)
{
    TFormRecommendation window(state_, services_);
    window.ShowTipAt(at, tip, title, name);
    CurrentDialogSeam()->execModal(&window, window.objectName());
}

// With an address it just opens that. With an empty one BookString goes in as a query and is
// replaced by the full address, so the caller must store a query there before each such call.
void HelpAndOnlineServices::BoekHotel(const QString &address)
{
    if (!address.isEmpty()) {
        services_.MainWindow->OpenWebAddress(address);
        return;
    }
    state_.BookString = HotelSearchAddress(state_.BookingComURL, state_.BookString);
    services_.MainWindow->OpenWebAddress(state_.BookString);
}

// Tries the hotel's own page first and falls back to a search built from the position. Both ways
// end in BoekHotel: a found page as an address, the search through BookString.
void HelpAndOnlineServices::BookThisHotel(const QString &position, const QString &name)
{
    // Without a booking site there is nothing to look for: the user is told
    // at once, before the country look-up and the page probes.
    if (QUrl(state_.BookingComURL).host().isEmpty()) {
        SayWebPageNotOpened(state_.BookingComURL);
        return;
    }
    // A country code is a folder of the site: letters only.
    QString code = GetMyCountryCode(position);
    if (!QRegularExpression(QStringLiteral("^[a-z]{2,3}$")).match(code).hasMatch())
        code.clear();
    // Without a code the site's root is used; with "nl" the base becomes the site address followed
    // by "nl/", so BookingComURL is expected to end in a slash.
    const QString base = state_.BookingComURL + (code.isEmpty() ? QString() : code + u'/');
    // Two limits, each at least one second: ProbeSeconds (default 10) for one page and
    // ProbingSeconds (default 60) for the probing as a whole. The second clock starts here, after
    // the country look-up, which has its own LookupSeconds limit.
    const int probeMs = 1000 * qMax(1, GetMyProfileInt(QStringLiteral("Booking"), QStringLiteral("ProbeSeconds"), 10));
    const QDeadlineTimer deadline(
        1000 * qMax(1, GetMyProfileInt(QStringLiteral("Booking"), QStringLiteral("ProbingSeconds"), 60)));
    HotelPageProbe probe;
    probe.pageExists = [probeMs](const QString &address) { return IsUrlValid(address, probeMs); };
    // The probe borrows deadline by reference, so it must not outlive this method. Escape or the
    // deadline asks the probing to stop; an empty page, for whatever reason, leads on to the
    // search below.
    probe.stop = [this, &deadline] { return deadline.hasExpired() || services_.MainWindow->EscapePressed(); };
    const QString page = FindHotelPage(base, name, probe);
    if (!page.isEmpty()) {
        BoekHotel(page + QStringLiteral("?aid=") + state_.BookingComAID);
        return;
    }
    // A position that is no pair of numbers gives no search.
    const QString query = HotelSearchQuery(state_.BookingComAID, position);
    if (query.isEmpty())
        return;
    state_.BookString = query;
    BoekHotel(QString());
}

// Lower case, because BookThisHotel accepts nothing but a to z: an answer "NL" becomes "nl". No
// answer in time gives an empty text, which it treats as no country folder.
QString HelpAndOnlineServices::GetMyCountryCode(const QString &position)
{
    QWidget host; // the hidden page lives for this lookup only
    return LookupPlace(&host, position, QStringLiteral("result_code")).toLower();
}

QString HelpAndOnlineServices::GetMyCountryName(const QString &position)
{
    QWidget host;
    return LookupPlace(&host, position, QStringLiteral("result"));
}

void HelpAndOnlineServices::GoToGoogleSite(TListView *pointList)
{
    // A null list counts as an empty one. The message speaks of POIs or waypoints according to the
    // current document, and of waypoints when there is none.
    if (!pointList || pointList->Count() == 0) {
        const bool poi = state_.CurrentFormMaps && IsDocumentOfPOI(*state_.CurrentFormMaps);
        myMessageBox(poi ? GetText(QStringLiteral("Messages"), QStringLiteral("M12_"),
                                   QStringLiteral("You must have at least one POI in the list to be shown!"))
                         : GetText(QStringLiteral("Messages"), QStringLiteral("M12"),
                                   QStringLiteral("You must have at least one waypoint in the list to be shown!")),
                     MsgBox::Ok | MsgBox::IconInformation);
        return;
    }
    const bool avoidHighways = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MAvoidHighways"), 1) == 1;
    services_.MainWindow->OpenWebAddress(WebMapDirectionsAddress(
        *pointList, avoidHighways, GetText(QStringLiteral("Main"), QStringLiteral("GMLang"), QStringLiteral("en"))));
}

void HelpAndOnlineServices::ShowFormMail()
{
    TFormMail dialog(state_, services_);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}

void HelpAndOnlineServices::ShowFormMailSettings()
{
    ShowMailSettings();
}

bool HelpAndOnlineServices::SendEMail(QWidget *, const QStringList &nameValues)
{
    return SendMailList(state_, services_, nameValues);
}

int HelpAndOnlineServices::SendMyMail(const TMyMail &mail)
{
    return SendMailRecord(state_, services_, mail);
}

// Reading clears the kept reason, so it is handed out once and an old failure isn't taken for that
// of a later mail.
QString HelpAndOnlineServices::TakeMailFailure()
{
    const QString reason = LastMailFailure();
    KeepMailFailure(QString());
    return reason;
}

void HelpAndOnlineServices::SendThisMail(const QString &address, const QString &subject, const QString &content)
{
    ::SendThisMail(services_, address, subject, content);
}

bool HelpAndOnlineServices::CopyFile2GarminDrive(const QString &file)
{
    return ::CopyFile2GarminDrive(state_, services_, file);
}

bool HelpAndOnlineServices::GetMyInetFile(const QString &address, const QString &localFile)
{
    // The :: matters: the member has the same name and parameters, so without it the method would
    // call itself endlessly.
    return ::GetMyInetFile(address, localFile);
}

void HelpAndOnlineServices::PrintAndSaveDoc(int kind)
{
    ::PrintAndSaveDoc(state_, services_, kind);
}

bool HelpAndOnlineServices::PrintWindowAvailable(PrintCommand)
{
    return true;
}

void HelpAndOnlineServices::ShowFormPrintRoute(bool printBook, bool printMap)
{
    ::ShowFormPrintRoute(state_, services_, printBook, printMap);
}

void HelpAndOnlineServices::ShowFormAbout()
{
    // The answer is copied out and the block destroys the about window before the editor opens, so
    // the two aren't on screen together.
    bool openEditor = false;
    {
        TFormAbout dialog(state_, services_);
        CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
        openEditor = dialog.OpenEditorAsked();
    }
    if (openEditor)
        services_.Preferences->ShowFormLangEdit();
}

void HelpAndOnlineServices::ShowFormSplashForm()
{
    if (!splash_)
        splash_ = std::make_unique<TFormSplashForm>(state_, services_);
    splash_->show();
    splash_->activateWindow();
    // Draws at once instead of waiting for the event loop, which may not get a turn during
    // start-up work.
    splash_->repaint();
}

// Steps reported before the splash exists or after it is freed are ignored.
void HelpAndOnlineServices::FormSplashFormProgress(int step)
{
    if (splash_)
        splash_->Progress(step);
}

void HelpAndOnlineServices::FreeFormSplashForm()
{
    splash_.reset();
}

QString HelpAndOnlineServices::GetMyVersion(bool capitalised, bool complete)
{
    return ::GetMyVersion(capitalised, complete);
}

void HelpAndOnlineServices::CheckForUpdates(QObject *sender)
{
    // The timer is recognised by its object name; a null sender or an object of another name gives
    // false.
    const bool fromTimer = sender && sender->objectName() == QLatin1String("TimerCheckUpdate");
    ::CheckForUpdates(
        state_, services_, fromTimer,
        [this] {
            TFormUpdate dialog(state_, services_);
            CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
        },
        QCoreApplication::applicationFilePath());
}

bool HelpAndOnlineServices::IsUSBStickVexa(const QString &drivePath)
{
    return ::IsUSBStickVexa(drivePath);
}

void HelpAndOnlineServices::ShowFormDownload()
{
    // One window at a time: the old one gives the download back first.
    download_.reset();
    download_ = std::make_unique<TFormDownload>();
    download_->show();
}

void HelpAndOnlineServices::CloseFormDownload()
{
    download_.reset();
}

bool HelpAndOnlineServices::IsNewMessageAvailable()
{
    return ::IsNewMessageAvailable(state_);
}

void HelpAndOnlineServices::DisplayMessage()
{
    ::DisplayMessage(state_, services_);
}

void HelpAndOnlineServices::btnAdvertizeCaption()
{
    ::btnAdvertizeCaption(services_);
}

void HelpAndOnlineServices::ShowFormSupport()
{
    // Reused while support_ is set; raise and activateWindow bring forward a window that is
    // already open behind others.
    if (!support_)
        support_ = new TFormSupport(state_, services_);
    support_->show();
    support_->raise();
    support_->activateWindow();
}

void HelpAndOnlineServices::ShowFormVideoInstructions()
{
    TFormVideoInstructions dialog(state_, services_);
    CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
}
