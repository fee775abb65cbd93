#pragma once
// "Copy POI file to TomTom" (TFormCopyPOI): a TomTom keeps POI files in the
// folder of each map it carries (a folder holding "cline.dat"). The window
// lists those folders on the drive or the handheld's storage card, shows the
// document's icon (which the user may replace, reset or edit in the
// desktop's picture editor) and copies the POI file with its two icons
// (22 x 22 ".bmp" and the icon as it is, "_x2.bmp") into every chosen map
// folder. The document then keeps the icon beside its file.

#include <QDateTime>
#include <QDialog>
#include <QImage>

#include <functional>

struct FormVexaState;
class Services;
class QFileSystemWatcher;
class QLabel;
class QListWidget;
class QPushButton;

class TFormCopyPOI : public QDialog
{
public:
    // poiFile: the staging file to copy; handheld: to the handheld's storage
    // card, else to the drive of the last navigator search (MijnTomTom).
    TFormCopyPOI(FormVexaState &state, Services &services, const QString &poiFile, bool handheld,
                 QWidget *parent = nullptr);
    ~TFormCopyPOI() override;

    QLabel *Label1, *Label2, *Label3, *BitmapPOI;
    QListWidget *ListBox1;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;

    // Starts the picture editor on a file; the desktop's opener (xdg-open,
    // as a program with an argument list) unless replaced.
    std::function<bool(const QString &)> openEditor;

    // True once the POI file went into at least one map folder.
    bool Copied() const { return copied_; }
    // The icon as it will be used.
    const QImage &Picture() const { return picture_; }
    // The file handed to the picture editor: the data folder's "BitmapPOI.bmp".
    static QString EditedImageFile();

    void ListBox1Click();
    void Button1Click(); // OK: copy
    void Button3Click(); // Other image
    void Button4Click(); // Reset to default image
    void Button5Click(); // Edit image
    // The edited icon file changed: taken when it was saved since last seen.
    void EditedImageChanged();

protected:
    void done(int result) override;

private:
    void ListMapFolders();
    void ShowPicture(const QImage &picture);
    QString TargetOf(const QString &folder) const;
    bool TargetExists(const QString &target) const;
    bool CopyTo(const QString &target);

    FormVexaState &state_;
    Services &services_;
    QString poiFile_;   // TommyNaam
    QString disk_;      // Disk: the drive ("E:") or "PDA"
    QImage picture_;    // BitmapPOI's picture
    QImage original_;   // Image1: the icon the window started with
    QFileSystemWatcher *watcher_ = nullptr;
    QDateTime seen_;    // the edited file's modification time last taken
    bool copied_ = false;
};
