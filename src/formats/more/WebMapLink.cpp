#include "WebMapLink.h"

#include "FormatFrame.h"
#include "WebMapPage.h"

#include "FormVexaState.h"
#include "NamesPage.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"
#include "TListView.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "InetFile.h"
#include "Language.h"
#include "ProcessMessages.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <system_error>

namespace {

constexpr DownloadLimit kPageLimit{20 * 1024 * 1024};
constexpr int kDefaultRouteLineWaitMs = 30000;

QString PointWord()
{
    if (GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("StartWithPOI"), 0) == 1)
        return GetText(QStringLiteral("Strings"), QStringLiteral("S69"), QStringLiteral("Point Of Interest"));
    return GetText(QStringLiteral("Strings"), QStringLiteral("S32"), QStringLiteral("WayPoint"));
}

// The busy cursor goes before a message (a program without a window has none).
void RestoreCursor()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TellNotFetched(const QString &link, const QString &why)
{
    RestoreCursor();
    myMessageBox(QStringLiteral("The web-map link could not be fetched:\r\n%1\r\n\r\n%2").arg(link, why),
                 MsgBox::IconInformation);
}

// The page behind the address, as text, fetched under the busy sign; false
// when it did not come whole, with why in *why for the user, or with *why
// empty when the user cancelled the wait. Redirections stay on http and https.
bool DownloadPage(const QString &address, QString *page, QString *why)
{
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        *why = QStringLiteral("Only web addresses (http and https) are fetched.");
        return false;
    }
    const CommandWait wait("WebMapLink");
    if (wait.Refused())
        return false;
    const QString staging = PadDocCaption + QStringLiteral("myPois.html");
    DownloadResult result;
    try {
        result = DownloadFile(address, staging, true, kPageLimit);
    } catch (const std::system_error &error) {
        *why = QStringLiteral("The page could not be stored: %1").arg(QString::fromLocal8Bit(error.what()));
    }
    bool fetched = result.ok() && !wait.Cancelled();
    if (fetched) {
        try {
            *page = OpenFileAsText(staging, false);
        } catch (const FileError &) {
            fetched = false;
            *why = QStringLiteral("The downloaded page could not be read.");
        }
    } else if (why->isEmpty() && result.outcome != DownloadOutcome::Cancelled && !wait.Cancelled()) {
        *why = WhyNotDownloaded(result, kPageLimit, QStringLiteral("page"));
    }
    QFile::remove(staging);
    return fetched;
}

// Waits with the events running until done() answers true; false when the
// clock passed the limit first or the wait was cancelled.
bool WaitForPage(const std::function<bool()> &done, const QElapsedTimer &clock, int limitMs)
{
    return WaitUntil(done, int(qMax<qint64>(0, limitMs - clock.elapsed())));
}

// Encoded route lines decoded by a names page, made at the first line.
class RouteLineDecoder
{
public:
    explicit RouteLineDecoder(Services &services) : services_(services) {}
    ~RouteLineDecoder()
    {
        // The page goes before the window that hosts its browser.
        page_.reset();
    }

    QString decode(const QString &encoded)
    {
        // A names page that did not answer once does not answer the next
        // line either: the others are not waited for again.
        if (timedOut_)
            return QString();
        if (!page_ && !made_) {
            made_ = true;
            page_ = CreateNamesPage(host());
        }
        if (!page_)
            return QString();
        int limit = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("RouteLineWait"),
                                    kDefaultRouteLineWaitMs);
        if (limit < 0)
            limit = kDefaultRouteLineWaitMs;
        QElapsedTimer clock;
        clock.start();
        NamesPage &page = *page_;
        auto result = [&page](int notANumber) {
            bool ok = false;
            const int value = page.myGetFieldValue(QStringLiteral("routeresult")).trimmed().toInt(&ok);
            return ok ? value : notANumber;
        };
        const bool decoded =
            WaitForPage([&] { return page.mySetFieldValue(QStringLiteral("routeline"), encoded); }, clock,
                        limit) &&
            WaitForPage(
                [&] { return page.mySetFieldValue(QStringLiteral("routeresult"), QStringLiteral("0")); },
                clock, limit) &&
            WaitForPage([&] { return result(1) == 0; }, clock, limit) &&
            WaitForPage(
                [&] { return page.mySetFieldValue(QStringLiteral("thisaction3"), QStringLiteral("1")); },
                clock, limit) &&
            WaitForPage([&] { return result(0) == 1; }, clock, limit);
        if (!decoded) {
            qWarning("The names page did not decode a route line in time; no further line is decoded");
            timedOut_ = true;
            return QString();
        }
        return page.myGetFieldValue(QStringLiteral("routeline"));
    }

private:
    // The main window keeps the page's browser; without one (a test without
    // windows) a hidden window of our own does.
    QWidget *host()
    {
        if (auto *window =
                qobject_cast<QWidget *>(services_.MainWindow->Component(QStringLiteral("FormVexa"))))
            return window;
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return nullptr;
        ownHost_ = std::make_unique<QWidget>();
        return ownHost_.get();
    }

    Services &services_;
    std::unique_ptr<QWidget> ownHost_;
    std::unique_ptr<NamesPage> page_;
    bool made_ = false;
    bool timedOut_ = false;
};

// The route-line question of a page that also holds other positions:
// favourites (the positions) or track points (the route lines); the window
// cannot be cancelled, and closing it reads the route lines.
bool AskForRouteLines(FormatFrame &frame)
{
    FormVexaState &s = frame.FormVexa;
    TImportChoice choice;
    choice.layout = 4;
    choice.favourites = true;
    choice.trackPoints = true;
    choice.preselected = TImportChoice::TrackPoints;
    frame.services.RouteFiles->ShowFormImportGPX(choice);
    if (s.ImportFavorites == 0 && s.ImportTrackPoints == 0)
        s.ImportTrackPoints = 1;
    return s.ImportTrackPoints == 1;
}

// The decoded route lines are thinned by the reduce command (as from the
// main window: no question, no undo step) and named by their number again.
void ThinRouteLines(FormatFrame &frame, TListView &L1, TListView &L2, const QString &word)
{
    FormVexaState &s = frame.FormVexa;
    s.ListView1.Clear();
    for (int i = 0; i < L2.Count(); ++i)
        s.ListView1.Add() = L2.Items(i);
    QObject mainWindow;
    mainWindow.setObjectName(QStringLiteral("FormVexa"));
    frame.services.RouteFiles->M_File_ReduceClick(&mainWindow);

    const int numbering = s.AutoNumbering.Tag;
    s.AutoNumbering.Tag = 0;
    frame.services.Editing->DoAutoNumbering(true, true);
    for (int i = 0; i < L1.Count(); ++i) {
        const QString name = word + u' ' + QString::number(i + 1);
        if (i < L2.Count())
            L2.Items(i).Caption = name;
        if (i < s.ListView1.Count())
            s.ListView1.Items(i).Caption = name;
        TListItem &line = L1.Items(i);
        TPointLine point;
        if (ReadPointLine(line.Caption, &point))
            line.Caption = MakePointLine(point.Lon, point.Lat, name, 0);
        line.ImageIndex = 0;
    }
    s.AutoNumbering.Tag = numbering;
    frame.services.Editing->DoAutoNumbering(true, true);
    s.ListView1.Clear();
    L2.Clear();
}

} // namespace

void GetWayPointsFromLink(FormatFrame &frame, TListView &L1, TListView &L2, TFormMaps *FormIndex)
{
    FormVexaState &s = frame.FormVexa;
    const QString link = WebMapLinkOfKml(frame.OnthoudInhoud);
    if (link.trimmed().isEmpty()) {
        RefuseFile(FormatMessage::M22);
        return;
    }
    L1.Clear();
    L2.Clear();
    const QString plain = PlainWebMapLink(link);
    frame.ImportWeb = 0;
    // The busy sign shows while the page comes and while its route lines are
    // decoded; its Cancel gives up without a word and reads nothing.
    QString page;
    QString why;
    if (!DownloadPage(FetchWebMapLink(link), &page, &why)) {
        if (why.isEmpty())
            RestoreCursor();
        else
            TellNotFetched(plain, why);
        return;
    }
    const QString word = PointWord();

    WebMapPageResult result;
    {
        const CommandWait wait("WebMapLink");
        ProcessMessagesPause pause;
        RouteLineDecoder decoder(frame.services);
        WebMapPageHooks hooks;
        hooks.decodeRouteLine = [&decoder](const QString &encoded) { return decoder.decode(encoded); };
        hooks.readRouteLines = [&frame] { return AskForRouteLines(frame); };
        hooks.pass = [] { QCoreApplication::processEvents(); };
        s.ImportTrackPoints = 1;
        result = ReadWebMapPage(page, plain, word, hooks);
        if (wait.Cancelled()) {
            L1.Clear();
            L2.Clear();
            RestoreCursor();
            return;
        }
        if (result.recognised) {
            for (const WebMapPoint &p : std::as_const(result.points))
                AddImportedPoint(frame, L1, L2, FormIndex, p.lon, p.lat, p.name, QString::number(p.type), p.type);
            TFormMaps *document = s.CurrentFormMaps;
            if (result.routeLines && L1.Count() > 0 && document && &document->ListView1 == &L1)
                ThinRouteLines(frame, L1, L2, word);
            MakeLastPointDestination(L1, L2);
            if (result.done) {
                frame.ImportWeb = 1;
                s.DataGewijzigd = 1;
                TFormMaps *tab = FormIndex ? FormIndex : document;
                if (tab) {
                    s.growPerTabArrays(tab->Tag);
                    s.PerTab[tab->Tag].myDataGewijzigd = 1;
                }
                ForgetRoadGeometry(s, tab);
                L2.Clear();
                for (int i = 0; i < L1.Count(); ++i) {
                    TListItem &name = L2.Add();
                    name.Caption = L1.Items(i).Caption.section(u'|', 2, 2);
                    name.ImageIndex = i == L1.Count() - 1 ? 2 : 0;
                }
                if (L2.Count() > 0)
                    L2.setItemFocused(0);
            }
        }
    }
    // A page read without a single point is as useless as one not read.
    if (!result.recognised || L1.Count() == 0) {
        RestoreCursor();
        RefuseFile(FormatMessage::M22);
    }
}
