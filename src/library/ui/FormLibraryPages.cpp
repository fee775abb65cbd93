// The library window's browser pages: the display and description commands
// of the "Local" list, the take-over of downloads started on the website and
// routes pages with their Open / Copy / Cancel panels, and the chain page's
// assembly and fields.
#include "FormLibrary.h"

#include "ChainPage.h"
#include "LibraryFiles.h"
#include "LibraryPages.h"

#include "FieldPage.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "Extra.h"
#include "InetFile.h"
#include "Language.h"
#include "OsWrappers.h"
#include "SafeFile.h"
#include "Settings.h"
#include "TextFiles.h"

#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <system_error>

namespace {

QString Profile(const char *section, const char *key, const char *defaultValue)
{
    return GetMyProfileString(QLatin1String(section), QLatin1String(key), QLatin1String(defaultValue));
}

void TellCannotDownload()
{
    myMessageBox(GetText(QStringLiteral("Strings"), QStringLiteral("S82"),
                         QStringLiteral("Cannot download data from internet!")),
                 MsgBox::IconInformation);
}

// Turns a std::system_error into false, so that callers test one result; other exceptions pass
// through. RouteFileLimit goes along with the request.
bool Fetch(const QString &address, const QString &file)
{
    try {
        return TFormOptionsBase::GetInetFile(address, file, true, RouteFileLimit);
    } catch (const std::system_error &) {
        return false;
    }
}

} // namespace

// --- Setting the pages up ---------------------------------------------------

void TFormLibrary::SetUpPages()
{
    const QString base = state_.lblInternetPagina.Caption;
    const QString language = Profile("Main", "GMLang", "en");

    // The website page is loaded although it is never shown.
    if (website_ && !base.isEmpty()) {
        MyWebRoutes = base + QStringLiteral("download/files/nl_germany.php");
        website_->load(MyWebRoutes);
        website_->setDownloadRequestedHandler(
            [this](const QString &address, const QString &name) { BeforeDownload(false, address, name); });
    }

    // The routes page, on the route named for this opening.
    const QString forcedName = Profile("Library", "RoutesPreviewForceName", "");
    // Cleared right after reading, so the name serves one opening and the next one starts without
    // it.
    WriteMyProfileString(QStringLiteral("Library"), QStringLiteral("RoutesPreviewForceName"), QString());
    if (routesPreview_ && !base.isEmpty()) {
        routesPreview_->load(RoutesPageAddress(base, language, forcedName));
        routesPreview_->setDownloadRequestedHandler(
            [this](const QString &address, const QString &name) { BeforeDownload(true, address, name); });
    }

    // The chain page, assembled anew at every opening.
    ChainChoices choices;
    choices.chainPath = state_.ChainPath;
    choices.chainPathCss = state_.ChainPathCSS;
    choices.waypointImages = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MWaypoints"), 0);
    choices.country = Profile("Google", "ChainCountry", "");
    // The checks run left to right, so the page is not assembled without both a folder to write to
    // and a chain path.
    const bool assembled = !PadDocCaption.isEmpty() && !state_.ChainPath.isEmpty() &&
                           CreateChainHTMLFileWithData(PadDocCaption, language, choices);
    if (assembled && chain_) {
        chain_->load(PadDocCaption + QStringLiteral("Vexa_chain.html"));
    } else {
        // Reached when assembling failed and also when there is no chain_ page to load it into,
        // hence the separate tests of chain_ below.
        LabelChainMissing->setText(GetText(objectName(), QStringLiteral("ChainMissing"),
                                           QStringLiteral("The chain-route page cannot be shown now: its server "
                                                          "does not answer. Try again later.")));
        if (chain_ && chain_->view())
            chain_->view()->hide();
        if (QLayout *layout = TabSheet3->layout())
            layout->addWidget(LabelChainMissing);
        LabelChainMissing->show();
    }
}

// --- Display and description ------------------------------------------------

void TFormLibrary::SpeedButton4Click()
{
    // Works on exactly one selected row. The list stays disabled while Display runs, so the user
    // cannot change the selection under it.
    const QList<int> selected = SelectedRows();
    if (selected.size() != 1)
        return;
    const int index = selected.first();
    ListView1->setEnabled(false);
    Panel2->hide();
    if (preview.Display(index)) {
        // The tree's items and library.rows share one index. The cell is filled again from the row
        // after Display; column 2 holds sub-item 1, as column 0 is not counted among the
        // sub-items.
        if (QTreeWidgetItem *item = ListView1->topLevelItem(index))
            item->setText(2, library.SubItem(library.rows.at(index), 1));
        Label1->setText(preview.shownName);
    }
    ListView1->setEnabled(true);
    routeShown_ = true;
    // Disabling a widget takes the keyboard focus from it, so it is given back once the list is
    // enabled.
    ListView1->setFocus();
}

void TFormLibrary::SpeedButton5Click()
{
    const QList<int> selected = SelectedRows();
    if (selected.size() != 1 || library.rows.at(selected.first()).layer != LibraryLayer::Website)
        return;
    // A copy, so that row.name below does not depend on library.rows staying unchanged during
    // Describe.
    const LibraryRow row = library.rows.at(selected.first());
    ListView1->setEnabled(false);
    const QString page = preview.Describe(row);
    if (!page.isEmpty() && description_) {
        description_->load(page);
        Label2->setText(row.name);
        // Takes the full size of Panel1 and is raised, so the description covers the preview until
        // Panel2 is hidden, as SpeedButton4Click does.
        Panel2->setGeometry(Panel1->rect());
        Panel2->show();
        Panel2->raise();
    }
    ListView1->setEnabled(true);
}

// --- Downloads started on a page --------------------------------------------

void TFormLibrary::BeforeDownload(bool routesPage, const QString &address, const QString &suggestedName)
{
    // An empty result means the download is not taken over; a question still open about an earlier
    // one is then withdrawn.
    const QString taken = TakenOverDownload(address, suggestedName);
    if (taken.isEmpty()) {
        HideDownloadPanels();
        return;
    }
    // The address is probed once the engine's event is over.
    pendingDownload_ = taken;
    (routesPage ? Timer4 : Timer3)->start();
}

void TFormLibrary::Timer3Timer()
{
    ProbeDownload(Timer3);
}

void TFormLibrary::Timer4Timer()
{
    ProbeDownload(Timer4);
}

// Second half of BeforeDownload, shared by both timers; the timer passed in decides which page's
// panel asks the question.
void TFormLibrary::ProbeDownload(QTimer *timer)
{
    timer->stop();
    // Taking the address out also empties the field, so a tick without a new download ends at the
    // check below.
    const QString address = std::exchange(pendingDownload_, QString());
    if (address.isEmpty())
        return;
    if (!IsUrlValid(address)) {
        TellCannotDownload();
        return;
    }
    // Set only after the probe succeeded. The panel's question and later FetchDownload both read
    // the address from here, so it must be in place before the panel is shown.
    lblDownloadFile = address;
    if (timer == Timer4)
        ShowDownloadPanel(PanelDownload2, TabSheet4);
    else
        ShowDownloadPanel(PanelDownload, TabSheet1);
}

// Fills and places one of the two panels. The open and copy captions are borrowed from
// SpeedButton1 and SpeedButton2, by tooltip or else by text, so they read the same as on the local
// page.
void TFormLibrary::ShowDownloadPanel(QFrame *panel, QWidget *area)
{
    const QString cancel = GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button2"), QStringLiteral("Cancel"));
    const auto hint = [](QToolButton *b) { return b->toolTip().isEmpty() ? b->text() : b->toolTip(); };
    const bool routes = panel == PanelDownload2;
    (routes ? LabelDownload2 : LabelDownload)
        ->setText(GetText(objectName(), QStringLiteral("DownloadAsk"),
                          QStringLiteral("Download the route \"%s\": open it, or copy it to your GPS device?"))
                      .replace(QStringLiteral("%s"), DownloadFileName(lblDownloadFile)));
    (routes ? SpeedButton9 : SpeedButton6)->setText(hint(SpeedButton1));
    (routes ? SpeedButton10 : SpeedButton7)->setText(hint(SpeedButton2));
    (routes ? SpeedButton11 : SpeedButton8)->setText(cancel);
    // The size must follow the new texts before the panel is placed, since PlaceDownloadPanel
    // works with it. The cursor position is mapped into the area's own coordinates first.
    panel->adjustSize();
    panel->move(PlaceDownloadPanel(area->mapFromGlobal(QCursor::pos()), panel->size(), area->size()));
    panel->show();
    panel->raise();
}

void TFormLibrary::HideDownloadPanels()
{
    PanelDownload->hide();
    PanelDownload2->hide();
}

// Saves the address in lblDownloadFile under its own file name in the internet cache folder. *file
// is filled in before the transfer, so it may hold a path even when the result is false; callers
// must test the result.
bool TFormLibrary::FetchDownload(QString *file)
{
    const QString name = DownloadFileName(lblDownloadFile);
    const QString folder = SpecialDirectory(Csidl::InternetCache);
    if (name.isEmpty() || folder.isEmpty() || !platform::MakeFolder(folder, platform::NewFile::Private))
        return false;
    *file = QDir(folder).filePath(name);
    return Fetch(lblDownloadFile, *file);
}

void TFormLibrary::SpeedButton6Click()
{
    HideDownloadPanels();
    QString file;
    if (!FetchDownload(&file)) {
        TellCannotDownload();
        return;
    }
    // The library closes only when the route really opened; otherwise it stays for another choice.
    if (services_.RouteFiles->BestandOpenenInTab(file))
        accept();
}

void TFormLibrary::SpeedButton7Click()
{
    HideDownloadPanels();
    // Checked before fetching, so nothing is downloaded when there is no known navigator family to
    // copy to.
    if (!library.NavigatorFamilyKnown())
        return;
    QString file;
    if (!FetchDownload(&file)) {
        TellCannotDownload();
        return;
    }
    // The flag is up only while the copy runs and must be lowered again after it.
    state_.LibActiveCopy = 1;
    library.CopyFileToNavigator(file, false);
    state_.LibActiveCopy = 0;
}

void TFormLibrary::SpeedButton8Click()
{
    HideDownloadPanels();
}

void TFormLibrary::keyPressEvent(QKeyEvent *event)
{
    // Handled here because QDialog's own handler would reject the dialog at once on Escape.
    if (event->key() == Qt::Key_Escape) {
        EscapePressed();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Escape takes away what stands in front: the search field, a download
// question; else it closes the library as Cancel does.
void TFormLibrary::EscapePressed()
{
    if (Edit1->hasFocus() && !SearchPanel->isHidden()) {
        // The list takes the focus before the field goes, so Qt does not pick another widget when
        // the focused one is hidden.
        ListView1->setFocus();
        HideSearch();
    } else if (PanelDownload->isVisible() || PanelDownload2->isVisible()) {
        HideDownloadPanels();
    } else {
        reject();
    }
}

// --- The chain page's fields ------------------------------------------------

bool TFormLibrary::FetchChainRoute(const QString &name, const QString &folder, const QString &ending,
                                   QString *file)
{
    // The name is used in two forms: made safe for the local file, and percent-encoded as given
    // for the address. "Rhine tour" is requested as "Rhine%20tour.itn", while the local file gets
    // the safe name plus the caller's ending. The ending changes only the local name; the server
    // is asked for .itn in either case.
    const QString base = state_.lblInternetPagina.Caption;
    const QString safe = LibrarySafeFileName(MakeValidFileName(name));
    if (base.isEmpty() || safe.isEmpty() || folder.isEmpty() ||
        !platform::MakeFolder(folder, platform::NewFile::Private))
        return false;
    *file = QDir(folder).filePath(safe + ending);
    return Fetch(base + QStringLiteral("chainroute/files/") + QString::fromLatin1(QUrl::toPercentEncoding(name)) +
                     QStringLiteral(".itn"),
                 *file);
}

// Opening and editing a chain route both open it in a tab and close the
// library, which would stand in front of that tab. The same route again
// brings its tab back.
void TFormLibrary::OpenChainRoute(const QString &name)
{
    // Keeps the user from starting something else in the window during the fetch; it is lifted
    // below whether or not the route opened.
    setEnabled(false);
    QList<const TFormMaps *> openBefore;
    // Remembers which forms had a tab before opening, to tell a new tab from an existing one
    // afterwards.
    for (const TTabSheet &page : std::as_const(state_.PageControl1.Pages))
        openBefore.append(page.Form);
    QString file;
    bool opened = FetchChainRoute(name, PrivateRunFolder(), QStringLiteral(".itn"), &file) &&
                  services_.RouteFiles->BestandOpenenInTab(file);
    // Only a form that was not there before is marked as modified. If the route was already open,
    // its form is in openBefore and its state is left as it was.
    if (opened && state_.CurrentFormMaps && !openBefore.contains(state_.CurrentFormMaps)) {
        // The route lives in the temporary folder: closing its tab asks to
        // save it.
        SetModified(state_, *state_.CurrentFormMaps);
        state_.SpeedButton15.Enabled = true;
        state_.M_TomTom_Copy.Enabled = true;
        state_.M_TomTom_Tracks_Copy.Enabled = true;
    }
    setEnabled(true);
    activateWindow();
    if (opened)
        accept();
}

// The page makes a request by filling a field. A poll reads the field, clears it and then acts, so
// one request is carried out once, even if the fetch fails.
void TFormLibrary::ChainPoll()
{
    if (!chain_)
        return;
    FieldPage &page = *chain_;
    const QString selected = page.myGetFieldValue(QStringLiteral("myselectedfile"));
    if (!selected.isEmpty()) {
        Timer2Tag = 1;
        page.mySetFieldValue(QStringLiteral("myselectedfile"), QString());
        setEnabled(false);
        QString file;
        // Kept as .txt in the PadDocCaption folder, since here the route is only read as text and
        // not opened in a tab.
        if (FetchChainRoute(selected, PadDocCaption, QStringLiteral(".txt"), &file)) {
            // The text goes in before the action, so the page already has it when it sees
            // "readThisFile".
            page.mySetFieldValue(QStringLiteral("frmContent_1"), OpenFileForText(file));
            page.mySetFieldValue(QStringLiteral("thisaction"), QStringLiteral("readThisFile"));
        }
        setEnabled(true);
        Timer2Tag = 0;
    }
    // The country chosen is kept before a route opened closes the window.
    const QString country = page.myGetFieldValue(QStringLiteral("mynewcountry"));
    if (!country.isEmpty()) {
        page.mySetFieldValue(QStringLiteral("mynewcountry"), QString());
        WriteMyProfileString(QStringLiteral("Google"), QStringLiteral("ChainCountry"), country);
    }
    // Both fields lead to the same opening. An empty one means no request, and the other is still
    // looked at.
    for (const char *field : {"mydownloadfile", "myeditfile"}) {
        const QString name = page.myGetFieldValue(QLatin1String(field));
        if (name.isEmpty())
            continue;
        page.mySetFieldValue(QLatin1String(field), QString());
        OpenChainRoute(name);
        // A route that opened has closed the window through accept, so the page's remaining field
        // is no longer touched.
        if (closed_)
            return;
    }
}
