#pragma once
// The POI set chooser ("Install POIs onto TomTom", TFormInstallPOI): the
// user browses the POI catalogues (catalogue, map, group, set), ticks the
// sets to install, keeps the catalogue list and the logins of catalogue
// sites, and starts the installation. Every choice is recorded at once in
// the chosen-sets file (ChosenSets.h); the complete selection shows the
// ticked sets of every catalogue. Logins go to "login.vxa" and the password
// store (SiteLogins.h).
//
// While it is open the window registers its lists, buttons and panels with
// the POI service, so that the main window switches them off while an
// installation started here runs; a 100 ms timer shows their state.

#include "Catalogue.h"

#include "ServicesPOIs.h"

#include <QDialog>
#include <QList>
#include <QMap>

#include <deque>
#include <initializer_list>

struct FormVexaState;
class Services;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTimer;

class TFormInstallPOI : public QDialog
{
public:
    TFormInstallPOI(FormVexaState &state, Services &services, QWidget *parent = nullptr);
    ~TFormInstallPOI() override;

    QFrame *Panel6;  // the information text
    QLabel *Label7;  // in Panel6: S57 or the note of the selected set
    QPushButton *Button2, *Button3, *Button4, *Button5, *Button6, *Button8;
    QListWidget *ListBox1, *ListBox2, *ListBox3; // catalogues, maps, groups
    QFrame *Panel5;                               // the sets and their maps
    QSplitter *Splitter1;
    QListWidget *CheckListBox1, *ListBox6;        // sets (ticks), map of each set
    QLabel *Label8, *Label9;                      // "Complete selection", its count
    QListWidget *CheckListBox2, *ListBox4;        // complete selection, its hidden twin
    QPushButton *Button7, *BitBtn1, *Button1;     // install, Clear all, Close
    QFrame *Panel1;                               // the busy panel
    QLabel *lblBusy;
    QProgressBar *ProgressBar1;
    QTimer *Timer1;

    // The local copy of the current catalogue and its lines.
    QString CurrentXML;
    POICatalogue MemoXMLContent;

    // Why the set step runs: it touches the complete selection only after a
    // click on a set (its selection) or a tick (a rebuild).
    enum class SetStep { RowClick, TickChange, MapColumnClick, ClearAll, Opening };

    // The steps, as the lists' clicks run them.
    void ListBox1Click(bool forceDownload = false); // the catalogue; Update forces a download
    void ListBox2Click();                           // the map
    void ListBox3Click();                           // the group
    void CheckListBox1Click(SetStep why);           // the set
    void CheckListBox1ClickCheck(int row);          // a tick changed
    void CheckListBox2Click(int row);               // a row of the complete selection
    void TotaleLijstWeergeven(bool rebuild);
    // The buttons.
    void Button2Click(); // Open site
    void Button3Click(); // login
    void Button4Click(); // Add
    void Button5Click(); // Remove
    void Button6Click(); // Show
    void Button7Click(); // install
    void BitBtn1Click(); // Clear all

    // The set address of a row of the sets list.
    QString SetAddressOfRow(int row) const;

    // Shows the state the main window gave the registered controls.
    void ApplyControlStates();

    void done(int result) override;

private:
    struct BusyStep;
    // The steps of building the window.
    void CreateInformationAndSiteButtons();
    void CreateChooserLists();
    void CreateSetsPanels();
    void CreateBottomButtons();
    void CreateBusyPanelAndTimer();
    void TrackInstallationControls();
    void ConnectControls();
    void FitInformationText();
    void ChooseLastChoices();
    // The text of the list's chosen row (its current one); empty without one.
    QString SelectedText(const QListWidget *list) const;
    QString Catalogue() const;
    QString ServerBase() const;
    void ResetInformation();
    void EnableCatalogueButtons(bool on);
    void SetEnabled(QWidget *widget, bool on);
    void FillCatalogues();
    void ShowBusy(const QString &text, int position, bool barVisible);
    bool SelectExact(QListWidget *list, const QString &text);
    void AlignScroll(QListWidget *moved);
    void ClearQuietly(std::initializer_list<QListWidget *> lists);
    // Unless the window is opening: selects the list's first row and runs
    // its step.
    void FollowWithFirst(QListWidget *list, void (TFormInstallPOI::*step)());
    // When the current catalogue's local copy has gone: the catalogue step
    // runs again (true).
    bool ObtainedAgain();

    FormVexaState &state_;
    Services &services_;
    bool opening_ = true;       // BezigMetStartenInstallPOI
    bool catalogueStep_ = false; // the hourglass of a catalogue step
    int catalogueTag_ = -1;      // the catalogue list's Tag: the last one selected
    GroupTable groups_;          // GroepA, GroepB
    QList<CatalogueSet> sets_;   // row for row with CheckListBox1
    POIInstallationControls controls_;
    QMap<StateControl *, QWidget *> controlWidgets_;
    std::deque<StateControl> controlStates_; // stable addresses
    bool aligning_ = false;
};
