#pragma once
// The cloud account dialog (TFormNavCloud, "TomTom Account") and the cloud
// device explanation (TFormDevice, "My TomTom Device"). Both are thin
// windows over CloudAccountFlow; they are shown through the dialog seam.

#include "CloudAccountFlow.h"

#include "Language.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFormNavCloud : public QDialog
{
public:
    TFormNavCloud(CloudAccountFlow &flow, QWidget *parent = nullptr);

    // Independent true: the designed layout (Tag 0); false: inside a flow,
    // without the option boxes and "More about this feature", 91 pixels
    // shorter (Tag 1).
    void FormNavCloudUsage(bool independent);
    // Loads the option boxes from the settings.
    void SelectOptions();

    void Button1Click(); // OK
    void Button2Click(); // Cancel
    void Button3Click(); // More about this feature
    void BitBtn1Click(); // show or hide the typed password
    void CheckBox1Click();
    void Label7Click();

    int Tag = 0;
    int CheckBox2Tag = 0;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QLineEdit *Edit1, *Edit2;
    QToolButton *BitBtn1;
    QCheckBox *CheckBox1, *CheckBox2;
    QPushButton *Button1, *Button2, *Button3;

private:
    CloudAccountFlow &flow_;
};

class TFormDevice : public QDialog
{
public:
    TFormDevice(CloudAccountFlow &flow, bool preferencesOpen, const QString &preferencesLanguage,
                QWidget *parent = nullptr);
    ~TFormDevice() override;

    void Button1Click(); // OK
    void Button2Click(); // Cancel
    void CheckBox1Click();

    int CheckBox2Tag = 0;
    QCheckBox *CheckBox1, *CheckBox2;
    QPushButton *Button1, *Button2;

protected:
    void done(int result) override;

private:
    CloudAccountFlow &flow_;
    LanguagePreview preview_;
};

// Shows the dialogs modally through the dialog seam.
void ShowFormNavCloud(CloudAccountFlow &flow, bool independent);
void ShowFormDevice(CloudAccountFlow &flow, bool preferencesOpen, const QString &preferencesLanguage);
