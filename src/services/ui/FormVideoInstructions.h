#pragma once
// The instruction videos (TFormVideoInstructions, "Instruction Videos"): the
// videos of the chosen language from the server's index; Watch, a double
// click or Enter opens the chosen one in the web browser. Shown modally.

#include "SupportAndVideos.h"

#include <QDialog>

struct FormVexaState;
class Services;
class QListWidget;
class QPushButton;
class QRadioButton;

class TFormVideoInstructions : public QDialog
{
public:
    TFormVideoInstructions(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QListWidget *ListBox1 = nullptr; // the titles
    QStringList ListBox2;            // the addresses at the same rows
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr; // EN, DE, NL
    QPushButton *Button1 = nullptr; // Watch
    QPushButton *Button2 = nullptr; // Close

    // Shows the index of a language ("EN", "DE", "NL").
    void ChooseLanguage(const QString &language);
    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    const FormVexaState &state_;
    Services &services_;
};
