#pragma once
// The Preferences dialog (TFormOptions, "Preferences"). General mode shows
// seven pages with every user setting (OptionsTable.h): read when it opens,
// written on OK, after which the main window applies them (it reads
// lblOptionsChanged). Per-route mode (VexaFileOpts 1) shows only the Route
// page and edits the options line of the current document
// (RouteOptionsLine.h); it never writes the settings store.
//
// On the first run (Main/OptionsDone not 1) only OK closes the dialog: it
// shows the first-run values and the country of the system's locale chooses
// the units and the language.

#include "InetFile.h"
#include "OptionsRules.h"
#include "OptionsTable.h"
#include "Colours.h"

#include <QDialog>
#include <QHash>

#include <memory>

struct FormVexaState;
class Services;
class OptionsPages;
class FieldPage;
class QStackedLayout;
class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;
class QWidget;

class TFormOptions : public QDialog, public TFormOptionsBase
{
public:
    TFormOptions(FormVexaState &state, Services &services, OptionsPages &pages, QWidget *parent = nullptr);
    ~TFormOptions() override;

    // Every control by its component name (the table's and the others).
    template <typename W>
    W *Control(const char *name) const
    {
        return qobject_cast<W *>(controls_.value(QLatin1String(name)));
    }

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet[kOptionsPages] = {};
    QPushButton *BitBtn1 = nullptr, *Button1 = nullptr, *Button2 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBoxMapType = nullptr, *ComboBoxMap = nullptr;
    QSpinBox *UpDown3 = nullptr, *UpDown4 = nullptr, *UpDown5 = nullptr, *UpDown6 = nullptr, *UpDown7 = nullptr;
    QSlider *TrackBar1 = nullptr;
    QScrollBar *ScrollBar1 = nullptr, *ScrollBar2 = nullptr;
    QLabel *Label9 = nullptr, *Label18 = nullptr, *Label29 = nullptr, *lblHome = nullptr, *Image1 = nullptr,
           *Panel2 = nullptr, *Panel4 = nullptr;
    QLineEdit *Edit4 = nullptr, *Edit6 = nullptr;
    // The services the program asks (Map page): the address search and the
    // names of places (Options/GeocoderAddress), and the position of this
    // computer for the map's GPS button without a navigator
    // (Options/GeolocationAddress).
    QLineEdit *EditGeocoder = nullptr, *EditGeolocation = nullptr;
    QWidget *PanelPrefsVXR = nullptr;
    QLabel *Label30 = nullptr, *Label31 = nullptr;
    // The map page: the options of the "OSM Google Map" family, the preview
    // button and the two preview pages (tile maps, Google maps) beside the
    // pages.
    QWidget *PanelOSMGoogleOptions = nullptr;
    QPushButton *btnMap = nullptr;
    QWidget *PreviewHost = nullptr;
    std::unique_ptr<FieldPage> Chromium1, Chromium2;

    bool firstRun() const { return firstRun_; }
    TColor baseColour() const { return baseColour_; }

    // --- Handlers
    void Button1Click(); // OK
    void RadioButtonSelectClick(bool garmin);
    void CheckBox13Click();
    void CheckBox44Click(QCheckBox *clicked);
    void CheckBox50Click();
    void ComboBox2Click();
    void Image1Click();
    void Label30Click();
    void Button10Click();
    void Button4Click();
    // The general Garmin limit as the limits dialog sets it.
    void SetGarminLimit(int value);
    void ComboBox1Change();
    void ComboBoxMapTypeClick();
    void ComboBoxMapClick();
    void RadioButton12Click(); // SaveGoogleOSMOptions, then the preview
    void btnMapClick();
    bool PreviewOpen() const { return previewOpen_; }
    // The provider chosen in the dialog (useOSM_tmp).
    bool OsmChosen() const { return useOsmTmp_; }
    void TabSheetShow(int index);

    void done(int result) override;
    // The close query of a close request: false on the first run for the
    // window's close box (fromWindowSystem); a close asked for by the program
    // itself (the session ending) is accepted without storing anything.
    bool AcceptsClose(bool fromWindowSystem);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Ctrl+Tab and Ctrl+PageDown turn to the next page, Ctrl+Shift+Tab and
    // Ctrl+PageUp back, wherever the keyboard stands in the window (also
    // right after it opened, before it stands in a page).
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *MakePage(OptionsPage page, const char *name, const QString &caption);
    void BuildRow(const OptionSetting &row, QBoxLayout *layout);
    void BuildCustom(const OptionSetting &row, QBoxLayout *layout);
    // The larger lines BuildCustom builds.
    void BuildPointLimits(const QStringList &captions, QHBoxLayout *line);
    void BuildMapChoice(const QStringList &captions, QHBoxLayout *line, QBoxLayout *layout);
    void BuildHomePlace(const QStringList &captions, QHBoxLayout *line, QBoxLayout *layout);
    QHBoxLayout *BuildServiceAddresses(const QStringList &names, const QStringList &captions, QHBoxLayout *line,
                                       QBoxLayout *layout);
    void BuildSpeedChoice(const QStringList &captions, QHBoxLayout *line);
    void BuildRouteColour(const OptionSetting &row, const QStringList &captions, QHBoxLayout *line);
    QAbstractButton *Button(const QString &name) const;
    template <typename W>
    W *Add(QBoxLayout *layout, const char *name, const QString &caption = QString());
    QPushButton *Ellipsis(QBoxLayout *row, const char *name);

    void CreateGeneral();
    void CreatePerRoute();
    void ReadTable();
    void ReadCustom();
    void ReadServiceAddresses();
    // OK: a service address that cannot be used is told, and its field gets
    // the focus; false then.
    bool ServiceAddressesUsable();
    void FirstRunValues();
    void ShowHome();
    void RedrawColour();
    void SetSpeed(int speed);
    void SetChoice(const OptionSetting &row, int value);
    int Choice(const OptionSetting &row) const;
    QString Placeholder() const;
    QString ActiveTabCaption() const;
    void OkGeneral();
    void OkPerRoute();
    void CloseGeneral();
    void MapTypeNotice();
    void StoreMapChoice();
    void ProviderControls(bool google);
    void FillMaps(bool google, const QString &choose);
    void ShowOsmGoogleOptions();
    void ClosePreview();
    FieldPage *FrontPreview() const;
    void BringPreviewToFront(bool osm);

    FormVexaState &state_;
    Services &services_;
    OptionsPages &pages_;
    QHash<QString, QWidget *> controls_;
    bool firstRun_ = false;
    bool filling_ = true; // AanHetInstellen
    bool perRoute_ = false;
    bool okPressed_ = false;
    bool closedByProgram_ = false;
    int numbering_ = 0; // CheckBox13's three states
    TColor baseColour_ = 0xFF0000;
    HomeField home_;
    QTimer *TimerDialog = nullptr;
    // The map page.
    QStringList mapLines_;       // MemoMaps
    bool useOsmTmp_ = true;      // useOSM_tmp
    int mapTypeTag_ = 0;         // ComboBoxMapType's tag: 0 creating, 1 created, 2 noticed
    bool previewOpen_ = false;   // btnMap's tag
    bool previewShown_ = false;  // the preview was shown once (its pages stay)
    bool osmInFront_ = true;
    QStackedLayout *previewStack_ = nullptr;
    int narrowWidth_ = 0;
};
