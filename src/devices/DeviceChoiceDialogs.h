#pragma once
// The two small choice dialogs of the navigator search: which navigator
// (TFormTTSelect) and which map (TFormMapSelect). Both are shown through the
// dialog seam; their answers go into the main-window state.

#include <QDialog>
#include <QString>

struct FormVexaState;
class QListWidget;
class QPushButton;
class QLabel;

// The choice a line of the navigator dialog stands for: its drive ("E:"),
// "PDA", a portable device identifier from the hidden line (a memory card
// "…[CARD]" chosen writes WPD_SD/<identifier> "1", the device itself "0"),
// "NAV" or "NA4" for the network navigator's lines (one or two trailing
// no-break spaces), "N4A" for the motorcycle navigator, "AND" for the phone.
QString DeviceLineChoice(const QString &line, const QString &hiddenLine, const QString &rememFriendlyName);

class TFormTTSelect : public QDialog
{
public:
    TFormTTSelect(FormVexaState &state, const QString &rememFriendlyName, QWidget *parent = nullptr);

    // Shown through the dialog seam; the choice is left in SelDezeTomTomGarmin.
    void ShowModal();

    QListWidget *ListBox1;
    QListWidget *ListBox2; // hidden: the device behind each line of ListBox1
    QPushButton *Button1;
    int Tag = 0; // 1 once a choice was made

    void Button1Click();
    // Escape: refused like the close button until a line is chosen.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool mayClose() const;
    FormVexaState &state_;
    QString rememFriendlyName_;
};

class TFormMapSelect : public QDialog
{
public:
    explicit TFormMapSelect(FormVexaState &state, QWidget *parent = nullptr);

    // Shown through the dialog seam; the chosen map is left in MyMapResult.
    void ShowModal();

    QLabel *Label1;
    QListWidget *ListBox1;
    QPushButton *Button1;

    void Button1Click();

private:
    FormVexaState &state_;
};
