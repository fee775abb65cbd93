#pragma once
// The road-book window (TFormPrintRoute): the route's road book, or the map
// picture, in a browser of its own, with the options of what the road book
// shows, opening in the user's browser and saving as CSV (or the picture as
// a bitmap). The options window (TFormPrintMapOptions) chooses those
// options.

#include "RoadBook.h"

#include <QDialog>

#include <memory>

class FieldPage;
class QCheckBox;
class QPrinter;
class QPushButton;
class QToolButton;
class Services;
struct FormVexaState;

class TFormPrintMapOptions : public QDialog
{
public:
    // tag 0: OK stores the options in the settings; tag 1: OK leaves them in
    // options() for the road-book window.
    explicit TFormPrintMapOptions(int tag, QWidget *parent = nullptr, const RoadBookOptions *start = nullptr);

    // CBox0 no waypoints, CBox1 no destinations, CBox2 no descriptions,
    // CBox3 waypoint totals, CBox4 destination totals, CBox5 route totals.
    QCheckBox *CBox[6];
    QPushButton *Button1, *Button2;

    RoadBookOptions options() const;
    void Button1Click();

private:
    void boxClicked(int box);
    void show(const RoadBookOptions &options);

    int tag_;
    bool adjusting_ = false;
};

class TFormPrintRoute : public QDialog
{
public:
    TFormPrintRoute(FormVexaState &state, Services &services, bool printBook, bool printMap,
                    QWidget *parent = nullptr);
    ~TFormPrintRoute() override;

    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3; // open in browser, save, options
    QPushButton *Button1;                                   // close

    // Writes the page with the options, reloading the browser when asked.
    void CheckBox2Click(bool reload);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    // Applies options as the options window's OK does.
    void ApplyOptions(const RoadBookOptions &options);

    const RoadBookOptions &options() const { return options_; }
    // The page as the browser shows it now.
    const QString &shownPage() const { return shown_; }
    FieldPage *page() const { return page_.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;

private:
    bool writePage();

    FormVexaState &state_;
    Services &services_;
    bool printMap_;
    QString full_, locationsOnly_, shown_;
    RoadBookOptions options_{};
    std::unique_ptr<FieldPage> page_;
    std::unique_ptr<QPrinter> printer_;
};
