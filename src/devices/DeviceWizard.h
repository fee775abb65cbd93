#pragma once
// The "My Navigation Device" wizard (TFormDeviceSelect): three pages (intro,
// brand, how the device is reached), a probe of the attached device on the
// last page, and the choice stored in the settings (Options/DefaultMode, the
// section Device, Main/Nav4Only, Main/Nav3Found, Options/UseGarminDrive).
// Device/Selected is written "1" whenever it closes. Shown through the
// dialog seam; ShowNextDevWin tells the caller that a choice was stored.

#include "DeviceDialogLanguage.h"

#include <QDialog>
#include <QString>

#include <functional>

struct FormVexaState;
class Services;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

class TFormDeviceSelect : public QDialog
{
public:
    // What the probes ask outside the navigator service; tests put their own in.
    struct Layers
    {
        std::function<bool(const QString &address)> urlValid;
        // Fetches a server file into a local file; false when it cannot.
        std::function<bool(const QString &address, const QString &localFile)> fetch;
        // Whether the intercom menu is shown now.
        std::function<bool()> interphoneMenuShown;
    };

    TFormDeviceSelect(FormVexaState &state, Services &services, QWidget *parent = nullptr);
    ~TFormDeviceSelect() override;

    Layers layers;

    QWidget *panelSelect1, *panelSelect2, *panelSelect3a, *panelSelect3b, *panelSelect3c;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QRadioButton *RadioButtonTomTom1, *RadioButtonTomTom2, *RadioButtonTomTom3;
    QRadioButton *RadioButtonGarmin1, *RadioButtonGarmin2, *RadioButtonGarmin3;
    QPushButton *Button1, *btnBack, *btnContinue;
    QLabel *lblBtnContinue, *lblBtnDone;
    int page() const;

    // Preselects the brand from Device/Type or the current state (after the
    // layers are set; the constructor does it with the default layers).
    void PreselectBrand();
    void btnContinueClick();
    void btnBackClick();

    // Whether the Garmin's display name occurs in one of the two
    // compatibility lists (fetched anew, the local copies kept otherwise).
    bool GarminListed();

protected:
    void done(int result) override;

private:
    void showPage(int page);
    void FitToPage();
    void tomTomPage();
    void garminPage();
    void otherPage();
    void finish(bool withMessage);
    void setProbing(bool on);
    int ask(const char *key, const char *englishDefault, bool garminWording);
    void inform(const char *section, const char *key, const char *englishDefault, bool garminWording);

    FormVexaState &state_;
    Services &services_;
    DeviceDialogLanguage language_;
    bool closed_ = false;
};

// Reads the compatibility list text of a local copy (lower-cased), its first
// Options/MaxDeviceListEntries lines (ServerLists.h); empty when there is
// none.
QString GarminCompatibilityText(const QString &localFile);
// Whether a display name occurs in a list text; an empty name never does.
bool GarminNameListed(const QString &displayName, const QString &listText);
