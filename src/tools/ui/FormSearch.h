#pragma once
// The map search window (TFormSearch, modeless, one at a time) and its
// results window (TFormSearchResults, modal). The search window centres the
// current document's map on a typed place, post code or UTM reference, keeps
// the typed searches in the history the document windows' search panels
// share, and shows one of the itinerary overlays. The results window sends
// the hits the user chose back to the page. Everything reaches the page as
// field values through the page channel, never as script.

#include <QDialog>
#include <QStringList>

#include <functional>

struct FormVexaState;
struct TSearchResultsFill;
class Services;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class TFormSearch : public QDialog
{
public:
    TFormSearch(FormVexaState &state, Services &services, QWidget *parent = nullptr);
    ~TFormSearch() override;

    QLabel *Label1;
    QComboBox *SearchCombo;
    QToolButton *SpeedButton1;
    QPushButton *Button1, *Button2, *Button3;
    QGroupBox *GroupBox1;
    QListWidget *ListBox1;
    QFrame *Bevel1;

    // The texts the main window's language gives beyond the window's own.
    void ExtraTaal();

    void Button1Click();
    void Button3Click();
    void SpeedButton1Click();
    void SearchComboChange();
    void ListBox1Click();

    // Called before the window closes (it closes an open results window).
    std::function<void()> BeforeClose;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    FormVexaState &state_;
    Services &services_;
};

class TFormSearchResults : public QDialog
{
public:
    TFormSearchResults(FormVexaState &state, Services &services, const TSearchResultsFill &fill,
                       QWidget *parent = nullptr);

    QListWidget *CheckListBox1;
    QStringList ListBox2; // the hits' data, row-aligned with CheckListBox1
    QPushButton *Button1, *Button2, *Button3, *Button4;

    void CheckListBox1Click();
    void CheckListBox1ClickCheck();
    // Button1 (selected rows), Button3 (all rows), Button4 (checked rows).
    void DisplayClick(QPushButton *button);

private:
    FormVexaState &state_;
    Services &services_;
};
