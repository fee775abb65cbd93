#pragma once
// The information window (TFormRouteInfo): edits the free information text
// that travels with the current route or POI file. Read-only, with OK
// disabled, while the document is marked read-only or previews a set. OK and
// Ctrl+S store the text (one undo step) and close; Cancel, Escape and the
// close box close, asking first whether a changed text is to be saved.

#include <QDialog>

struct FormVexaState;
class Services;
class TFormMaps;
class QPlainTextEdit;
class QPushButton;

class TFormRouteInfo : public QDialog
{
public:
    TFormRouteInfo(FormVexaState &state, Services &services, TFormMaps &document, QWidget *parent = nullptr);

    QPlainTextEdit *MemoFileInfo;
    QPushButton *Button1, *Button2;

    // Stores the edited text into the document; 1 when it stored, 0 when the
    // text is read-only or unchanged.
    int SaveThisText();
    // The changed flag (the window's Tag): 1 after an edit not yet stored.
    int Changed() const { return changed_; }

    void Button1Click();
    void Button2Click();
    // The close query: a changed text asks whether to save it; false keeps
    // the window open.
    bool FormCloseQuery();

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormVexaState &state_;
    Services &services_;
    TFormMaps &document_;
    bool readOnly_ = false;
    int changed_ = 0;
};
