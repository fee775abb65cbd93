/*
 * Carries out the choices made in the cloud account dialogs: it checks the address, stores the
 * options under Main and drives the navigator, device and favourites services. AccountOk and
 * DeviceOk return a Result that tells the dialog whether it may close. Both also change syncTag: 1
 * means synchronisation was on at opening, a new synchronisation sets it to 0, and a 1 left at the
 * end brings back the default favourites set. The address functions build the account-creation
 * page from a checked https base.
 */
#include "CloudAccountFlow.h"

#include "DeviceFavourites.h"
#include "FavouritesStore.h"

#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "ControlTag.h"
#include "Dialogs.h"
#include "Extra.h"
#include "InetFile.h"
#include "Language.h"
#include "Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QUrl>
#include <QWidget>

namespace {

const QString kMain = QStringLiteral("Main");

void CloudWrite(const char *key, const QString &value)
{
    WriteMyProfileString(kMain, QLatin1String(key), value);
}

} // namespace

bool IsAcceptableEmail(const QString &typed)
{
    const QString text = typed.trimmed();
    const qsizetype at = text.indexOf(u'@');
    if (at < 1)
        return false;
    const QString domain = text.mid(at + 1);
    const qsizetype dot = domain.indexOf(u'.');
    return dot >= 0 && domain.size() - dot - 1 >= 2;
}

CloudOptions SelectCloudOptions()
{
    CloudOptions o;
    o.sync = GetMyProfileInt(kMain, QStringLiteral("SyncFavs"), 0) == 1;
    o.nav4 = GetMyProfileInt(kMain, QStringLiteral("Nav4Only"), 1) == 1;
    o.syncEnabled = o.nav4;
    // Needs both options: SyncFavs 1 with Nav4Only 0 shows a ticked but disabled box and gives 0
    // here.
    o.syncTag = o.nav4 && o.sync ? 1 : 0;
    return o;
}

QString AccountSiteBase()
{
    const QString fallback = QStringLiteral("https://www.tomtom.com/");
    QString base = GetMyProfileString(kMain, QStringLiteral("TomTomAccountSite"), fallback).trimmed();
    const QUrl url(base);
    // A setting that is not a valid https address with a host is replaced as a whole. The slash
    // added below lets callers append a path directly.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        base = fallback;
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}

// "en-GB" becomes "en_GB", then "en_gb", and gives base + "en_gb/account/create.html". Only the
// first dash turns into "_"; the filter drops later ones, so "zh-hans-cn" gives "zh_hanscn".
QString AccountCreationPage(const QString &base, const QString &languageCode)
{
    // The language layer reads "_" as a blank, so "en_gb" may come as "en gb".
    QString code = languageCode.trimmed();
    code.replace(u' ', u'_');
    const qsizetype dash = code.indexOf(u'-');
    if (dash >= 0)
        code[dash] = u'_';
    code = code.toLower();
    // The code names a folder of the site: nothing that leaves it.
    QString safe;
    for (QChar c : code) {
        if (c.isLetterOrNumber() || c == u'_')
            safe += c;
    }
    return base + safe + QStringLiteral("/account/create.html");
}

QString AccountCreationGeneralPage(const QString &base)
{
    return base + QStringLiteral("account/create.html");
}

CloudAccountFlow::CloudAccountFlow(FormVexaState &state, Services &services, FavouritesStore &store,
                                   DeviceFavourites &device)
    : state_(state), services_(services), store_(store), device_(device)
{
}

QString CloudAccountFlow::StoredPassword()
{
    return services_.Navigator->GetTTPW();
}

void CloudAccountFlow::Beep()
{
    services_.MainWindow->Beep();
}

bool CloudAccountFlow::PreferencesOpen() const
{
    return state_.BezigMetVoorkeuren == 1;
}

void CloudAccountFlow::SetFavButtons(bool enabled, bool withNotes)
{
    for (const char *name : {"FavButton0", "FavButton3", "FavButton4"}) {
        // Without withNotes, FavButton0 keeps the state it has.
        if (!withNotes && qstrcmp(name, "FavButton0") == 0)
            continue;
        if (QObject *button = services_.MainWindow->Component(QLatin1String(name)))
            button->setProperty("enabled", enabled);
    }
}

void CloudAccountFlow::SwitchBackToDefaultSet()
{
    // The setting and both tags are in place before the store is asked to reload.
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("MFavSet"), QStringLiteral("Default"));
    SetTag(services_.MainWindow->Component(QStringLiteral("FavButton3")), 1);
    state_.lblOptionsChanged.Tag = 1;
    store_.FavorietenBestand();
    store_.FavorietenOpnieuwInlezen();
}

// With nav4 off, neither the address nor the account is looked at. With it on, a bad address
// returns before anything is written, while a failed Java or connection check wipes the account
// and password just stored.
CloudAccountFlow::Result CloudAccountFlow::AccountOk(bool independent, const QString &email,
                                                     const QString &password, bool nav4, bool sync, int &syncTag)
{
    if (!nav4) {
        CloudWrite("Nav4Only", QStringLiteral("0"));
        if (independent && syncTag == 1) {
            SwitchBackToDefaultSet();
            SetFavButtons(true, false);
        }
        return Result::Closed;
    }
    if (!IsAcceptableEmail(email))
        return Result::BadAddress;

    const auto forget = [&] {
        services_.Navigator->SaveTTPW(QString());
        CloudWrite("TomTomAccount", QString());
    };
    // Must be read before the new address overwrites it below. The comparison is exact, so a
    // difference in case alone already counts as another account.
    const QString previous = GetMyProfileString(kMain, QStringLiteral("TomTomAccount"), QString());
    // An empty field keeps the stored password, as long as it belongs to
    // this account.
    const QString kept = password.isEmpty() && previous == email ? services_.Navigator->GetTTPW() : QString();
    CloudWrite("TomTomAccount", email);
    services_.Navigator->SaveTTPW(password.isEmpty() ? kept : password);

    if (!services_.Navigator->CheckJava(true)) {
        forget();
        return Result::StayOpen;
    }
    state_.TestConnectionNow = 1;
    if (!services_.Navigator->Nav4_IsConnected(true)) {
        SetFavButtons(true, true);
        forget();
        return Result::StayOpen;
    }
    device_.ReadHomeAndWork();
    // Looks at the stored settings, not at the nav4 and sync arguments, which are written further
    // down. A missing Nav4Only counts as off here, whereas SelectCloudOptions takes it as on.
    if (GetMyProfileInt(kMain, QStringLiteral("SyncFavs"), 0) == 1) {
        if (GetMyProfileInt(kMain, QStringLiteral("Nav4Only"), 0) == 1) {
            SetFavButtons(false, true);
            device_.SyncFavsNow(true);
        } else {
            SetFavButtons(true, false);
        }
    }
    // Only a dialog shown on its own stores the options; inside the device flow DeviceOk does
    // that.
    if (independent) {
        CloudWrite("Nav4Only", QStringLiteral("1"));
        if (sync) {
            device_.SyncFavsNow(false);
            syncTag = 0;
        }
        if (sync) {
            CloudWrite("SyncFavs", QStringLiteral("1"));
            SetFavButtons(false, true);
        } else {
            CloudWrite("SyncFavs", QStringLiteral("0"));
            SetFavButtons(true, false);
        }
        // Still 1 only when synchronisation was on at opening and is now unticked, since the run
        // above sets it to 0.
        if (syncTag == 1)
            SwitchBackToDefaultSet();
    }
    myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("M64"),
                         QStringLiteral("Vexa is now connected to MyDrive.__From now on, routes, favorites and "
                                        "POIs can be copied to your TomTom.")),
                 MsgBox::IconInformation);
    state_.LoginCheck = 1;
    return Result::Closed;
}

CloudAccountFlow::Result CloudAccountFlow::DeviceOk(bool nav4, bool sync, int &syncTag,
                                                    const std::function<void()> &openAccount)
{
    // Nothing has been stored yet at this point, so after the account dialog the user can press OK
    // again and the check is repeated.
    if (nav4 && !services_.Navigator->Nav4_IsConnected(false)) {
        if (openAccount)
            openAccount();
        return Result::StayOpen;
    }
    if (nav4) {
        CloudWrite("Nav4Only", QStringLiteral("1"));
        if (sync) {
            SetFavButtons(false, true);
            device_.SyncFavsNow(false);
            syncTag = 0;
        } else {
            SetFavButtons(true, true);
        }
    } else {
        CloudWrite("Nav4Only", QStringLiteral("0"));
        SetFavButtons(true, true);
    }
    CloudWrite("SyncFavs", sync ? QStringLiteral("1") : QStringLiteral("0"));
    // With nav4 off no synchronisation clears the tag, so the default set returns even when sync
    // is ticked.
    if (syncTag == 1)
        SwitchBackToDefaultSet();
    state_.startUsingMyDrive = 1;
    return Result::Closed;
}

void CloudAccountFlow::OpenAccountCreation(const std::function<bool(const QString &)> &answers)
{
    const QString base = AccountSiteBase();
    QString address =
        AccountCreationPage(base, GetText(QStringLiteral("Main"), QStringLiteral("TTLang"), QStringLiteral("en_gb")));
    // A caller can supply its own test of the address; without one IsUrlValid decides.
    const bool answered = answers ? answers(address) : IsUrlValid(address);
    if (!answered)
        address = AccountCreationGeneralPage(base);
    services_.MainWindow->OpenWebAddress(address);
}
