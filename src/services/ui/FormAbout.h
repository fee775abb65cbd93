#pragma once
// The about window (TFormAbout, "About"): the logo for the user's way of
// travelling, the version and build, the website link and the legal texts.
// A double-click on the version, while no document is shown, closes it and
// asks for the language-file editor (OpenEditorAsked), which the caller opens
// once the window is gone.

#include <QDialog>

struct FormVexaState;
class Services;
class QLabel;
class QPushButton;
class QWidget;

class TFormAbout : public QDialog
{
public:
    TFormAbout(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QWidget *Panel1 = nullptr;     // the top part
    QWidget *Panel2 = nullptr;     // the bottom part
    QLabel *Image2 = nullptr;      // the logo
    QLabel *Label2 = nullptr;      // the version
    QLabel *LabelBuild = nullptr;  // the build
    QLabel *Label3 = nullptr;      // the logo caption
    QPushButton *Button1 = nullptr; // Close
    QLabel *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr; // legal texts
    QLabel *Label4 = nullptr;      // "Visit the Vexa page:"
    QLabel *Label1 = nullptr;      // the website link

    void Label1Click();
    void Label2DblClick();
    bool OpenEditorAsked() const { return openEditor_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormVexaState &state_;
    Services &services_;
    bool openEditor_ = false;
};
