#pragma once
// The recommendation window (TFormRecommendation, "Recommendation"): three
// panels of one size at one place, shown one at a time: reading a tip
// (lblPanelRec1), commenting on it (lblPanelRec2) and suggesting a new tip
// (lblPanelRec3). Comments and suggestions are mailed to the makers
// (TipMail.h). Closing hides the light marker of the current map.

#include <QDialog>

struct FormVexaState;
class Services;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

class TFormRecommendation : public QDialog
{
public:
    TFormRecommendation(FormVexaState &state, Services &services, QWidget *parent = nullptr);
    ~TFormRecommendation() override;

    QWidget *lblPanelRec1 = nullptr, *lblPanelRec2 = nullptr, *lblPanelRec3 = nullptr;
    QPlainTextEdit *Memo1 = nullptr, *Memo2 = nullptr, *Memo3 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr; // comment, Close, translation
    QLabel *lblTipTitle = nullptr, *lblTipName = nullptr;
    QPushButton *Button4 = nullptr, *Button5 = nullptr; // Cancel, Send (comment)
    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;
    QLabel *Label2 = nullptr; // the new tip's position
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QPushButton *Button6 = nullptr, *Button7 = nullptr; // Cancel, Send (suggestion)

    // A tip's text (already decoded) with its kind and name, the window's top
    // left corner at the screen position and then kept on the map.
    void ShowTipAt(QPoint at, const QString &tip, const QString &title, const QString &name);
    // The suggestion panel for a new tip at the map position.
    void ShowSuggestionAt(QPoint at, const QString &position);

    void Button1Click(); // to the comment panel
    void Button4Click(); // back to the tip
    void Button3Click(); // translation
    void Button5Click(); // send the comment; closes once it went out
    void Button7Click(); // send the suggestion; closes once it went out

protected:
    // Esc presses the cancel button of the panel in front.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowPanel(QWidget *panel, QPushButton *cancel, QPushButton *fallback);
    void PlaceAt(QPoint at);
    void Refuse(QWidget *field);

    FormVexaState &state_;
    Services &services_;
    QPushButton *cancel_ = nullptr;
};
