/*
 * Works out what the Help, TomTom and Interphone menus show as they drop down, and prepares and
 * finishes a reset of the installation. The click handlers gather facts from the window state,
 * settings and services, let a function without access to the menu build a MenuState, and hand
 * that to ApplyMenuState. A reset runs in two halves joined by state.CloseAndReset:
 * M_Help_ResetClick saves the modified documents, copies the kept files aside and sets the mark;
 * FinishResetOnClose acts on it while the window closes. The copying must come first, because the
 * second half renames the folder the files are read from.
 */
#include "HelpMenus.h"

#include "ControlState.h"
#include "FormBusy.h"
#include "FileFormats.h"
#include "FormVexaState.h"
#include "PointLine.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "Extra.h"
#include "InetFile.h"
#include "Language.h"
#include "NavigatorServices.h"
#include "OsWrappers.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "SafeFile.h"
#include "Settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QStorageInfo>
#include <QUrl>

namespace {

int HelpMenusAsk(const char *section, const char *key, const QString &text, int flags)
{
    return myMessageBox(GetText(QLatin1String(section), QLatin1String(key), text), flags);
}

// A free name beside path: path + ".reset-" + stamp, then "-2", "-3" ...
QString FreeResetName(const QString &path, const QDateTime &now)
{
    const QString base = path + QStringLiteral(".reset-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    // exists() follows a link and is false when its target is gone, so the link test keeps a
    // dangling link's name from counting as free. The number goes on the base each time, giving
    // "-2", then "-3", not "-2-3".
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + u'-' + QString::number(n);
    return name;
}

} // namespace

void ApplyMenuState(const MenuState &menu, ControlStateView &view)
{
    // A submenu is a QMenu, not a QAction; its entry in the parent menu is the action from
    // menuAction(). A component that is neither gives nullptr, and the loops below pass over it.
    auto item = [&view](const QString &name) -> QAction * {
        QObject *object = view.Component(name);
        if (auto *submenu = qobject_cast<QMenu *>(object))
            return submenu->menuAction();
        return qobject_cast<QAction *>(object);
    };
    for (auto it = menu.visible.cbegin(); it != menu.visible.cend(); ++it) {
        if (QAction *action = item(it.key()))
            action->setVisible(it.value());
    }
    for (auto it = menu.enabled.cbegin(); it != menu.enabled.cend(); ++it) {
        // Both must hold: a table value of true still leaves the item disabled when IsBuilt is
        // false.
        if (QAction *action = item(it.key()))
            action->setEnabled(it.value() && view.IsBuilt(it.key()));
    }
    for (auto it = menu.caption.cbegin(); it != menu.caption.cend(); ++it) {
        if (QAction *action = item(it.key()))
            action->setText(it.value());
    }
}

MenuState HelpMenuState(bool portable, bool usbStickInstallation)
{
    MenuState menu;
    menu.enabled[QStringLiteral("M_Help_Update")] = !portable || usbStickInstallation;
    // Outside portable mode Reset is not put in the table, so the item keeps the state it had.
    if (portable)
        menu.enabled[QStringLiteral("M_Help_Reset")] = false;
    menu.enabled[QStringLiteral("M_Help_Support")] = true;
    return menu;
}

TomTomMenuFacts TomTomFactsOf(const FormVexaState &state, int garminMode, int nav4Only)
{
    TomTomMenuFacts facts;
    facts.garminMode = garminMode;
    facts.nav4Only = nav4Only;
    facts.garminChosen = !lblGarminCaption.isEmpty();
    // Without a current document the three document facts keep their default of false.
    if (const TFormMaps *form = state.CurrentFormMaps) {
        facts.document = true;
        facts.poiDocument = IsDocumentOfPOI(*form);
        facts.preview = form->lblPreview.Tag == 1;
    }
    facts.pointsInList = state.ListView1.Count() > 0;
    return facts;
}

MenuState TomTomMenuState(const TomTomMenuFacts &facts)
{
    MenuState menu;
    const QString routeDelete = QStringLiteral("M_TomTom_RouteActive_Delete");
    // Three cases for any mode but 0: only the route delete item is hidden, and the HOME and
    // splash screen items are not named, so they keep their visibility. In mode 0, nav4Only 1
    // hides those three and shows route delete; another value does the reverse.
    if (facts.garminMode != 0) {
        menu.visible[routeDelete] = false;
    } else {
        const bool cloudOnly = facts.nav4Only == 1;
        for (const char *name : {"M_TomTom_CopyHOME", "M_TomTom_RunHOME", "M_TomTom_SplashScreen"})
            menu.visible[QLatin1String(name)] = !cloudOnly;
        menu.visible[routeDelete] = cloudOnly;
    }
    menu.enabled[QStringLiteral("M_TomTom_OpenFav")] = true;
    // Disabled only for a POI document; with no document at all it stays enabled.
    menu.enabled[QStringLiteral("M_TomTom_Tracks")] = !(facts.document && facts.poiDocument);
    // Tests for mode 1 exactly, unlike the test for 0 above: a mode of 2 would hide route delete
    // yet still show NavCloud.
    const bool garmin = facts.garminMode == 1;
    menu.visible[QStringLiteral("M_TomTom_NavCloud")] = !garmin;
    menu.visible[QStringLiteral("M_TomTom_GarminDrive")] = garmin;
    menu.enabled[QStringLiteral("M_TomTom_GarminSelect")] = !garmin || facts.garminChosen;
    menu.enabled[QStringLiteral("M_TomTom_RouteActive_Save")] =
        facts.document && facts.pointsInList && !facts.poiDocument && !facts.preview;
    return menu;
}

MenuState InterphoneMenuState(const QString &deviceSelectCaption, bool documentShown, bool poiDocument)
{
    MenuState menu;
    menu.caption[QStringLiteral("M_Interphone_DeviceSelect")] = deviceSelectCaption;
    // Looks up the TomTom menu's own text keys and passes the result through Text2Interphone, so
    // these captions need no entries of their own.
    auto text = [](const char *key, const char *english) {
        return Text2Interphone(GetText("Form1", key, english));
    };
    // Qt shows what follows a tab in a menu text as the shortcut column; it is display only and
    // binds no key.
    menu.caption[QStringLiteral("M_Interphone_Open")] =
        text("M_TomTom_Open", "&Open from TomTom...") + QStringLiteral("\t\tCtrl+Alt+O");
    menu.caption[QStringLiteral("M_Interphone_Delete")] = text("M_TomTom_Delete", "&Delete from TomTom...");
    menu.caption[QStringLiteral("M_Interphone_Copy")] = text("M_TomTom_Copy", "&Copy to TomTom...");
    menu.enabled[QStringLiteral("M_Interphone_Copy")] = documentShown && !poiDocument;
    return menu;
}

QString HelpPageAddress(const QString &websiteBase, const QString &language)
{
    const QString folded = StringZonderAccenten(language, false).toLower();
    // Percent-encoding leaves only ASCII, so fromLatin1 loses nothing. "English" gives base +
    // "help6/english/"; the base must bring its own closing slash.
    return websiteBase + QStringLiteral("help6/") + QString::fromLatin1(QUrl::toPercentEncoding(folded)) +
           QStringLiteral("/");
}

QString ConfiguredHelpAddress(const QString &link, const QString &languageCode)
{
    QString address = link;
    const qsizetype at = address.indexOf(QLatin1String("XXX"));
    // Replaces by position, so a second "XXX" stays: "a/XXX/XXX" with "nl" becomes "a/nl/XXX".
    if (at >= 0)
        address.replace(at, 3, languageCode);
    return address;
}

QStringList FilesKeptByReset(const QString &dataFolder)
{
    QStringList files;
    // Lists this folder alone, without subfolders, and takes in hidden files.
    const QFileInfoList entries = QDir(dataFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    const QStringList kept = EndingsKeptByReset();
    for (const QFileInfo &entry : entries) {
        // QDir::Files also lists links to files, so they are sorted out here.
        if (entry.isSymLink() || !entry.isFile())
            continue;
        const QString name = entry.fileName().toLower();
        for (const QString &extension : kept) {
            if (name.endsWith(extension)) {
                files << entry.absoluteFilePath();
                // One matching ending is enough; going on could list the file twice.
                break;
            }
        }
    }
    return files;
}

bool MoveAsideForReset(const QString &dataFolder, const QString &settingsFile, const QDateTime &now)
{
    bool moved = true;
    // cleanPath removes a closing slash; with it left on, the suffix would name something inside
    // the folder instead of beside it.
    QString folder = QDir::cleanPath(dataFolder);
    // An empty path, the root or a missing folder is skipped and does not count as a failure. The
    // rename stands before "&& moved", here and below, so that an earlier failure never keeps a
    // later rename from being tried.
    if (!folder.isEmpty() && folder != u"/" && QFileInfo(folder).isDir())
        moved = QDir().rename(folder, FreeResetName(folder, now)) && moved;
    if (!settingsFile.isEmpty() && QFileInfo::exists(settingsFile))
        moved = QFile::rename(settingsFile, FreeResetName(settingsFile, now)) && moved;
    return moved;
}

void FinishResetOnClose(const FormVexaState &state,
                        const std::function<bool(const QStringList &arguments)> &restart)
{
    if (state.CloseAndReset != 1)
        return;
    // A failed move is only logged; the program is started again all the same.
    if (!MoveAsideForReset(PadDocCaption, platform::Registry::DefaultFilePath(),
                           QDateTime::currentDateTime()))
        qWarning("The reset could not move the data folder or the settings aside.");
    // An empty restart function is allowed and means that nothing is started.
    if (restart && !restart({QStringLiteral("/GoOn")}))
        qWarning("The program could not start again after the reset.");
}

// Keeps references only: state, services and view must outlive this object.
HelpMenus::HelpMenus(FormVexaState &state, Services &services, ControlStateView &view)
    : state_(state), services_(services), view_(view)
{
}

void HelpMenus::M_HelpClick(QObject *)
{
    const bool portable = RemovableDevice == 1;
    bool usbStick = false;
    // The volume is looked up only in portable mode, since HelpMenuState ignores the answer
    // otherwise.
    if (portable) {
        const QString exe = executable.isEmpty() ? ExeName() : executable;
        usbStick = services_.Online->IsUSBStickVexa(QStorageInfo(QFileInfo(exe).absolutePath()).rootPath());
    }
    ApplyMenuState(HelpMenuState(portable, usbStick), view_);
    if (state_.lblNewMessage2NewUsers.Tag == 1)
        state_.lblNewMessage2NewUsers.Tag = 0;
}

void HelpMenus::M_Help_GoogleTomTomClick(QObject *)
{
    const QString page = HelpPageAddress(state_.lblInternetPagina.Caption, Taal);
    // The language's own page goes first; the configured address serves when IsUrlValid turns that
    // page down, with "en" as the code when no GMLang text is found.
    if (IsUrlValid(page)) {
        services_.MainWindow->OpenWebAddress(page);
        return;
    }
    const QString code = GetText(QStringLiteral("Main"), QStringLiteral("GMLang"), QStringLiteral("en"));
    services_.MainWindow->OpenWebAddress(ConfiguredHelpAddress(state_.LinkVoorHelp, code));
}

// Each return of false leaves CloseAndReset unset, so a later close is an ordinary one. Documents
// already saved by then stay saved.
bool HelpMenus::M_Help_ResetClick(QObject *)
{
    using namespace MsgBox;
    if (HelpMenusAsk(
            "Questions", "Q51",
            QStringLiteral("This action will reset Vexa to a fresh installation.____"
                           "With this action files with routes and POI (found in the Vexa working "
                           "folder) will be temporarily saved in another place. They will be put back "
                           "after the restart.____"
                           "Your favorite locations and other personal settings will be put aside.____"
                           "Do you want to continue?"),
            YesNo | IconQuestion) != IdYes)
        return false;
    if (HelpMenusAsk(
            "Questions", "Q52",
            QStringLiteral("Vexa will close all open files. You will be given the opportunity to save "
                           "modified files.____Do you want to continue?"),
            YesNo | IconQuestion) != IdYes)
        return false;

    if (state_.CurrentFormMaps && state_.CurrentFormMaps->SpeedButton2.Tag == 1)
        services_.RouteFiles->M_File_MaximizeClick(nullptr);

    PrepareProcessMessages(true);
    // A copy of the list, so the loop stays valid if showing or saving a tab changes the pages.
    const QList<TTabSheet> sheets = state_.PageControl1.Pages;
    for (const TTabSheet &sheet : sheets) {
        const int n = sheet.Tag;
        // The tag is the index into PerTab; a tab whose tag lies outside it, or whose document is
        // unmodified, needs no saving.
        if (n < 0 || n >= state_.PerTab.length() || state_.PerTab[n].myDataGewijzigd != 1)
            continue;
        services_.MainWindow->ShowTab(n);
        if (sheet.Form)
            state_.CurrentFormMaps = sheet.Form;
        // Only Cancel stops the reset; with any other answer the loop goes on to the next tab.
        // PrepareProcessMessages(true) must be undone on this way out too.
        if (services_.RouteFiles->SaveCurrentFile(state_.CurrentFormMaps) == IdCancel) {
            PrepareProcessMessages(false);
            return false;
        }
    }
    PrepareProcessMessages(false);

    HelpMenusAsk("Messages", "M82",
                 QStringLiteral("Now Vexa will save your files to the temporary location.____"
                                "Then Vexa will close and start again with fresh settings."),
                 Ok | IconInformation);

    const bool hideCancel = HideCancelButton;
    // The flag is global, so it is set just for the construction of the busy window and put back
    // at once for later ones.
    HideCancelButton = true;
    QPointer<TFormBusy> busy = new TFormBusy();
    HideCancelButton = hideCancel;
    if (busy->ProgressBar1)
        busy->ProgressBar1->setRange(0, 0); // a running bar
    busy->show();
    services_.MainWindow->ShowHourglass(true);
    // Called on both ways out from here, and before the error message, so that the message does
    // not come up under the busy sign. The QPointer is null if the window has been destroyed
    // meanwhile.
    auto endBusy = [&busy, this] {
        if (busy)
            busy->close();
        services_.MainWindow->ShowHourglass(false);
    };

    const QStringList files = FilesKeptByReset(PadDocCaption);
    QString data = QDir::cleanPath(PadDocCaption);
    // Cleaned first because absolutePath() of "/d/Vexa/" is "/d/Vexa", while that of "/d/Vexa" is
    // "/d". The result, "/d/VexaTmp/", must match the folder that ResetRestore in Housekeeping.cpp
    // computes.
    const QString folder = QFileInfo(data).absolutePath() + QStringLiteral("/VexaTmp/");
    if (!platform::MakeFolder(folder, platform::NewFile::Private)) {
        endBusy();
        HelpMenusAsk("Messages", "M83",
                     QStringLiteral("Could not create the temporary folder. Cannot continue."),
                     Ok | IconError);
        return false;
    }
    // A file that cannot be copied is logged and the rest go on; its original remains in the data
    // folder, which is later renamed, not deleted.
    for (const QString &file : files) {
        QByteArray bytes;
        if (platform::ReadWholeFile(file, &bytes) != platform::ReadResult::Read ||
            !platform::WriteFileAtomically(folder + QFileInfo(file).fileName(), bytes))
            qWarning("A file could not be kept for the reset: %s", qPrintable(file));
    }
    // The map key; the file is private to the user (written with mode 0600)
    // and deleted by the first start that reads it.
    const QString key = GetMyProfileString(QStringLiteral("Google"), QStringLiteral("APIKey"), QString());
    platform::WriteFileAtomically(folder + QStringLiteral("AdditionalInfo.txt"),
                                  QByteArray("\xEF\xBB\xBF") + key.toUtf8());

    endBusy();
    // Set last, once the copying is over; FinishResetOnClose does nothing without it.
    state_.CloseAndReset = 1;
    return true;
}

void HelpMenus::M_TomTomClick(QObject *)
{
    const int nav4Only = GetMyProfileInt(QStringLiteral("Main"), QStringLiteral("Nav4Only"), 0);
    const MenuState menu =
        TomTomMenuState(TomTomFactsOf(state_, services_.Navigator->CurrentGarminMode(), nav4Only));
    // The state's copy of the item takes the bare table value, while ApplyMenuState also asks
    // IsBuilt for the real item, so the two can differ.
    state_.M_TomTom_RouteActive_Save.Enabled =
        menu.enabled.value(QStringLiteral("M_TomTom_RouteActive_Save"));
    ApplyMenuState(menu, view_);
}

void HelpMenus::M_InterphoneClick(QObject *)
{
    QString deviceSelect;
    // Read from the live TomTom item at each drop-down, so the Interphone menu repeats the caption
    // it has now.
    if (auto *item = qobject_cast<QAction *>(view_.Component(QStringLiteral("M_TomTom_DeviceSelect"))))
        deviceSelect = item->text();
    const TFormMaps *form = state_.CurrentFormMaps;
    const bool poi = form && IsDocumentOfPOI(*form);
    // A visible page control counts as a shown document; with no current form poi is false, so
    // Copy then depends on that visibility alone.
    ApplyMenuState(InterphoneMenuState(deviceSelect, state_.PageControl1.Visible, poi), view_);
}
