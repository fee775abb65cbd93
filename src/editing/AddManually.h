#pragma once
// Adding typed locations ("Manually..." of the Waypoint menu's Add submenu,
// and a ".txt" file opened from the File menu): one location a line, an
// address, a post code or coordinates. UTM references are converted here;
// every other line is geocoded by the names page in the dialog's own hidden
// browser. The ticked results go through the shared insertion of the
// transfer list (PointInsertion.h) with icon 0.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct FormVexaState;
class Services;
class NamesPage;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

// The text of a typed line that is looked up: without a leading "PC:" or
// "PC :" (any case), trimmed.
QString TypedLocationQuery(const QString &entry);

// The result line of one typed line (trimmed): "lon|lat|entry|0|" in
// 1/100000 degree, or "LEEG" when it was not found. A UTM reference is
// converted without asking; any other text goes, tidied by ProperDMS, to
// getLocation, whose answer is "LEEG" or "(lat, lon)". An answer whose two
// values are not coordinates counts as not found.
QString TypedLocationResult(const QString &entry, const std::function<QString(const QString &)> &getLocation);

class TFormAddManually : public QDialog
{
public:
    // OK appends the ticked entries' result lines to transfer.
    explicit TFormAddManually(QStringList &transfer, QWidget *parent = nullptr);
    ~TFormAddManually() override;

    QLabel *Label1 = nullptr;
    QWidget *Panel1 = nullptr; // the text view
    QLabel *Label2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr; // Search
    QPushButton *Button2 = nullptr; // Cancel of the text view
    QWidget *Panel2 = nullptr;      // the results view
    QLabel *Label3 = nullptr;
    QListWidget *CheckListBox1 = nullptr;
    QPushButton *Button3 = nullptr; // OK
    QPushButton *Button4 = nullptr; // Cancel of the results view
    QPushButton *Button5 = nullptr; // Edit
    QProgressBar *ProgressBar1 = nullptr;
    QStringList ListBox1; // the result line of each entry
    QWidget *CEFWindowParent1 = nullptr;
    QTimer *TimerData = nullptr;
    QTimer *TimerFocus = nullptr;

    // How long one line waits for the names page before it counts as not
    // found.
    int LocationTimeoutMs = 20000;

    void Button1Click();
    void Button3Click();
    void Button5Click();
    // Geocodes one text through the names page: "LEEG" or "(lat, lon)".
    QString GetLocation(const QString &query, int index);

protected:
    void done(int result) override;

private:
    void TimerDataTimer();
    void ShowResults(bool results);
    void SetButtonsEnabled(bool enabled);

    QStringList &transfer_;
    std::unique_ptr<NamesPage> Chromium1;
    QString MijnLocatie;
    bool closed_ = false;
};

// The command: S127 without a connection, else the dialog (with FileContent
// in its memo when withFileContent) and the insertion of what it returned.
// False when nothing was added.
bool AddManually(FormVexaState &FormVexa, Services &services, bool withFileContent);
