#pragma once
// The Optimise dialog (TFormOptimize): an optimised route from a chosen start
// or an optimised round trip from a start to an end, and the fast option.
// The caller fills the three point lists and shows it modally; the first
// point starts selected as the start, and a framed row counts as chosen. OK
// hands the choice over in the optimiser's settings (mode, start, end, fast
// option), or says what is missing; Cancel, Escape and the window's close
// button leave the mode at 0.

#include <QDialog>

struct FormVexaState;
struct TOptimizeSettings;
class Services;
class QCheckBox;
class QGroupBox;
class QIcon;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class TFormOptimize : public QDialog
{
public:
    TFormOptimize(const FormVexaState &state, Services &services, TOptimizeSettings &settings,
                  QWidget *parent = nullptr);

    QLabel *Label4;
    QRadioButton *RadioButton1, *RadioButton2;
    QGroupBox *GroupBox1, *GroupBox2;
    QLabel *Label1, *Label2, *Label3;
    QTreeWidget *ListView1, *ListView2, *ListView3;
    QCheckBox *CheckBox1;
    QPushButton *Button1, *Button2;

    // One point, added to the three lists; then FitLists once all are in.
    void AddPoint(const QString &name, const QIcon &icon);
    void FitLists();

    void RadioButton1Click();
    void RadioButton2Click();
    void ListView1SelectItem();
    void ListView2SelectItem();
    void Button1Click();

    void reject() override;

private:
    // Without a chosen row in list: a beep, the focus on it and a box that
    // says what is missing (label: the list's caption).
    bool Refuse(QTreeWidget *list, const QLabel *label);

    Services &services_;
    TOptimizeSettings &settings_;
};
