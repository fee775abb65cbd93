#pragma once
// The Tourist Information Manager (TFormTIM): installs chosen tourist-
// information sets on a TomTom on a drive or on the handheld (itineraries to
// the itinerary folder, the rest to a map the user picks in TFormTIMMap, a
// 250 m warning for each POI file in that map's settings), removes installed
// sets, and downloads one set for a preview on the map. Sets are unpacked
// into "TIMtmp/<set>/" only (TouristInfo.h).

#include "DeviceKinds.h"

#include <QDialog>
#include <QStringList>

struct FormVexaState;
class Services;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTabWidget;

class TFormTIMMap : public QDialog
{
public:
    TFormTIMMap(const QStringList &maps, QWidget *parent = nullptr);

    QListWidget *ListBox1;
    QPushButton *Button1;
    // The map chosen (empty while none is selected).
    QString Map() const;

    void done(int result) override;
};

class TFormTIM : public QDialog
{
public:
    // files: the list of files a set left in the data folder
    // (ServicesPOIs::TIMBestanden), filled by Install and Preview.
    TFormTIM(FormVexaState &state, Services &services, QStringList &files, QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3;
    QListWidget *CheckListBox1, *CheckListBox2, *ListBox1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6;
    QProgressBar *ProgressBar1, *ProgressBar2;

    // The device token found (lblTomTom) and the map chosen (lblMap).
    QString lblTomTom;
    QString lblMap;

    void Button1Click(); // Install
    void TabSheet2Show();
    void Button3Click(); // Remove
    void Button5Click(); // Preview
    // Removes one installed set: the files its marker lists, then the marker.
    void RemoveThisSet(const QString &mapFolder, const QString &marker, QProgressBar *bar);

private:
    struct Installed
    {
        QString marker; // "<set>.tim"
        QString folder; // the map folder on the device, ending in "\"
    };
    bool Handheld() const { return DeviceKindOf(lblTomTom) == DeviceKind::Handheld; }
    QString FindNavigator();
    QStringList MapsOnNavigator();
    QString ItineraryFolder() const;
    QString Local(const QString &devicePath) const;
    bool DeviceFileExists(const QString &devicePath) const;
    bool CopyToDevice(const QString &file, const QString &devicePath) const;
    void DeleteOnDevice(const QString &devicePath) const;
    bool FetchFromDevice(const QString &devicePath, const QString &local) const;
    bool PutOnDevice(const QString &local, const QString &devicePath) const;
    QStringList CheckedSets() const;
    void InstallWarnings(const QString &mapFolder);
    bool Download(const QString &set) const;
    // The steps of Install.
    struct TimRun
    {
        bool failed = false;  // a set is not (fully) on the navigator
        bool stopped = false; // no further set was tried
        int downloaded = 0;
        QString summary; // the downloaded sets, for the closing message
    };
    QString ChooseMapFolder(const QString &firstSet);
    bool BackUpMapSettings(const QString &mapFolder, const QString &snapshot);
    bool InstallSets(const QStringList &sets, const QString &mapFolder, TimRun &run);
    bool RunCancelled();
    bool ExtractWithoutClash(const QString &set, const QString &mapFolder, QStringList *extracted);
    bool CopySetFiles(const QString &set, QListWidgetItem *item, const QStringList &extracted,
                      const QString &mapFolder);

    FormVexaState &state_;
    Services &services_;
    QStringList &files_;
    QList<Installed> installed_; // ListBox3: beside each entry of CheckListBox2
};
