#pragma once
// The language-file editor ("Edit Language"): a mode of the program rather
// than a dialog. It shows in place of the main window, which it hides 10 ms
// after it was made; every step saves the edited file; closing it saves and
// ends the program. Entry n of the paging is the n-th line holding "=" of the
// current language file, shown beside its translation in the edited file.

#include "LanguageFileText.h"

#include <QList>
#include <QString>
#include <QWidget>

class Services;
struct FormVexaState;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;

class TFormLangEdit : public QWidget
{
public:
    TFormLangEdit(FormVexaState &state, Services &services, QWidget *parent = nullptr);

    QListWidget *ListBox1 = nullptr;
    QPushButton *Button1 = nullptr; // Add new language file
    QPushButton *Button2 = nullptr; // Send to the makers
    QPushButton *Button3 = nullptr; // Close
    QScrollBar *ScrollBar1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // the example, read-only
    QPlainTextEdit *Memo2 = nullptr; // the translation
    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QTimer *Timer1 = nullptr;

    QString ThisFile;      // the file being edited
    QString Sectie;        // section and key of the entry shown
    QString Onderdeel;
    QString MemoVoorbeeld; // the whole current language file
    QString MemoNieuw;     // the whole file being edited
    int DezeActief = 0;    // the entry shown, 0 for none
    // The files of the list, row by row.
    QList<EditableLanguage> Languages;

    // The most characters a translation takes.
    static constexpr int kMaxTranslation = 1024;

    void Timer1Timer();
    void BestandenInlezen();
    void ListBox1Click();
    void ScrollBar1Change();
    // Stores the shown entry; false when the file could not be saved (the
    // translator was told, the buffer keeps the text).
    bool GegevensOpslaan();
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ShowNoEntry();
    void ReportNotSaved(const QString &path, const QString &reason);

    FormVexaState &state_;
    Services &services_;
    QList<LanguageEntry> entries_;
    QString currentFile_;
};
