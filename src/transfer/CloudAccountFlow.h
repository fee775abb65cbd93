#pragma once
// What the cloud account dialogs do, apart from their windows: the e-mail
// test, the option boxes as the settings give them, the OK steps of the
// account dialog and of the device explanation, the switch back to the
// default favourites set, the account-creation page and the language
// preview of a dialog opened from the Preferences.

#include <QString>

#include <functional>

struct FormVexaState;
class DeviceFavourites;
class FavouritesStore;
class Services;

// The address passes when its first "@" stands at position 2 or later, the
// text after it holds a ".", and at least two characters follow that ".".
// The text is tested trimmed.
bool IsAcceptableEmail(const QString &typed);

// The option boxes as the settings give them on opening.
struct CloudOptions
{
    bool nav4 = false;        // CheckBox1: Main/Nav4Only (default 1)
    bool sync = false;        // CheckBox2: Main/SyncFavs (default 0)
    bool syncEnabled = false; // CheckBox2 only while CheckBox1 is ticked
    int syncTag = 0;          // 1: synchronisation was on at opening
};
CloudOptions SelectCloudOptions();

// The account-creation page for a language code of the language file
// ("en-GB" or "en_gb"): base + code + "/account/create.html", and the general
// page base + "account/create.html". base ends in "/".
QString AccountCreationPage(const QString &base, const QString &languageCode);
QString AccountCreationGeneralPage(const QString &base);
// The account site's base address: Main/TomTomAccountSite, https only.
QString AccountSiteBase();

class CloudAccountFlow
{
public:
    CloudAccountFlow(FormVexaState &state, Services &services, FavouritesStore &store, DeviceFavourites &device);

    enum class Result { Closed, BadAddress, StayOpen };

    // The account dialog's OK. independent: shown on its own (Tag 0).
    // password is what was typed: empty keeps a stored password. syncTag is
    // the Tag of CheckBox2, updated as the steps say.
    Result AccountOk(bool independent, const QString &email, const QString &password, bool nav4, bool sync,
                     int &syncTag);

    // The device dialog's OK. openAccount shows the account dialog inside a
    // flow when the account check fails; the dialog then stays open.
    Result DeviceOk(bool nav4, bool sync, int &syncTag, const std::function<void()> &openAccount);

    // Options/MFavSet back to "Default", the favourites reloaded everywhere.
    void SwitchBackToDefaultSet();

    // Opens the account-creation page in the user's language, or the general
    // page when that one does not answer.
    void OpenAccountCreation(const std::function<bool(const QString &)> &answers);

    // The stored password of the account (only whether there is one is
    // shown); the default beep of a refused input.
    QString StoredPassword();
    void Beep();
    // The Preferences dialog is open (its language is previewed).
    bool PreferencesOpen() const;

private:
    void SetFavButtons(bool enabled, bool withNotes);

    FormVexaState &state_;
    Services &services_;
    FavouritesStore &store_;
    DeviceFavourites &device_;
};
