#pragma once
// The window "Display POI files" (TFormPOIsDisplay): the list of POI files
// that every map shows (add, update from their sources, remove) and the map's
// clustering of POIs. Opened from the overlay menu and from the Preferences
// dialog (there in the language being chosen, its display switch kept in
// step with the dialog's own).

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>

struct FormVexaState;
class Services;
class QCheckBox;
class QListWidget;
class QPushButton;
class QScrollBar;

class TFormPOIsDisplay : public QDialog
{
public:
    // readPoiFile: ReadMyPOIS of the POI service (file, add to list); gives
    // the name read, empty on failure. preferencesSwitch: the Preferences
    // dialog's own display switch when it opened this window.
    using Reader = std::function<QString(const QString &file, bool addToList)>;
    TFormPOIsDisplay(FormVexaState &state, Services &services, Reader readPoiFile,
                     QCheckBox *preferencesSwitch, QWidget *parent = nullptr);

    QListWidget *ListBox1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6;
    QCheckBox *CheckBox25, *CheckBox1, *CheckBox2;
    QScrollBar *ScrollBar1;

    QStringList Names() const;

    void Button2Click(); // Add...
    void Button4Click(); // Update
    void Button3Click(); // Remove
    void Button1Click(); // Close
    void Button5Click(); // Reset
    void Button6Click(); // Default

    void done(int result) override;
    // Escape and the window's close act as Close.
    void reject() override { Button1Click(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OverlaysChanged();
    void LoadClusterSettings();

    FormVexaState &state_;
    Services &services_;
    Reader read_;
    QPointer<QCheckBox> preferencesSwitch_;
    bool fromPreferences_;
};
