#pragma once
// The alpine passes window (TFormAlpinePasses): which passes of the data
// server's archive the maps draw, one by one or by country. OK unpacks the
// chosen passes into DPTracks/, deletes the others' files and stores the
// choices; Cancel stores nothing. Update fetches the archive anew.

#include <QDialog>

struct FormVexaState;
class Services;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TFormAlpinePasses : public QDialog
{
public:
    // fromTracksWindow: opened by the itineraries window, which has the
    // display switch itself (hidden here, and never stored).
    TFormAlpinePasses(FormVexaState &state, Services &services, bool fromTracksWindow, QWidget *parent = nullptr);

    QLabel *Label1, *Label2;
    QListWidget *CheckListBox1, *CheckListBox2;
    QPushButton *Button1, *Button2, *Button3, *Button4;
    QCheckBox *CheckBox34;

    // The passes that are checked, in list order.
    QStringList CheckedPasses() const;
    QStringList CheckedCountries() const;
    // Checks or unchecks as the user does, with what follows.
    void CheckPass(const QString &pass, bool on);
    void CheckCountry(const QString &country, bool on);

    // Whether OK changed the passes' itineraries.
    bool RoutesChanged() const { return routesChanged_; }

    void Button1Click(); // OK
    bool Button3Click(); // Update: true when a new archive came
    void Button4Click(); // All / None

private:
    void FillPasses();
    void SetAllNone(bool none);
    void CheckListBox1ClickCheck();
    void CheckListBox2ClickCheck();
    static void SetChecked(QListWidgetItem *item, bool on);

    FormVexaState &state_;
    Services &services_;
    bool filling_ = false;
    bool routesChanged_ = false;
};
