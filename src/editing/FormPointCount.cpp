/*
 * Implements two small dialogs that ask for a number of waypoints, one for enlarging a route and
 * one for reducing it, plus the calculation of the counts the first one offers. That calculation,
 * MaxWaypointsChoices, uses only its arguments; the TFormMaxWaypoints constructor collects these
 * from the state and the settings and fills the combo box. Both dialogs leave their number in the
 * shared FormVexaState when OK is clicked, and the first also stores it as the next preselection.
 */
#include "FormPointCount.h"

#include "FormVexaState.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "FormInTaal.h"
#include "Language.h"
#include "Settings.h"
#include "WindowPlacement.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

namespace {

constexpr int kPointCountServerDefault = 255;
// Serves both as the value of a missing setting and as the replacement for one below 1.
constexpr int kPointCountGpxDefault = 250;

void PlacePointCountWidget(QWidget *w, const char *name, int x, int y, int width, int height)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(x, y, width, height);
}

QLabel *PointCountPicture(QWidget *parent)
{
    auto *image = new QLabel(parent);
    PlacePointCountWidget(image, "Image1", 8, 8, 32, 32);
    image->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    return image;
}

} // namespace

// For a route with count 20, maxRoute 25 and serverLimit 0, the server limit becomes 255, most is
// 25 and the choices are 21 to 25. With entered 23 the preselected index is 2; with entered 30 it
// is 4, the last. The extension is compared as given, so the caller has to pass it in lower case.
MaxWaypointChoices MaxWaypointsChoices(const QString &extension, int count, int maxRoute, int maxGpx,
                                       int entered, int serverLimit)
{
    MaxWaypointChoices choices;
    if (extension == u".gpx") {
        int most = maxGpx < 1 ? kPointCountGpxDefault : std::min(maxGpx, kMaxGpxChoice);
        // The division drops the remainder: 255 gives 25 rounds and ends at 250, and a limit below
        // 10 gives no choice. With count 37 the first choice is 40.
        for (int i = 1; i <= most / 10; ++i) {
            if (i * 10 > count)
                choices.counts.append(i * 10);
        }
    } else {
        const int server = serverLimit >= 1 ? serverLimit : kPointCountServerDefault;
        const int most = maxRoute < 1 || maxRoute > server ? server : maxRoute;
        // A negative count starts at 1, and a count at or above the limit leaves the list empty.
        for (int i = std::max(count, 0) + 1; i <= most; ++i)
            choices.counts.append(i);
    }
    if (choices.counts.isEmpty())
        return choices;
    choices.preselected = int(choices.counts.size()) - 1;
    if (entered > 0) {
        const qsizetype at = choices.counts.indexOf(entered);
        if (at >= 0)
            choices.preselected = int(at);
    }
    return choices;
}

// --- TFormMaxWaypoints ------------------------------------------------------------

TFormMaxWaypoints::TFormMaxWaypoints(FormVexaState &state, QWidget *parent) : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FormMaxWaypoints"));
    setWindowTitle(GetText(QStringLiteral("Strings"), QStringLiteral("S30"), QStringLiteral("Waypoints")));
    resize(290, 110);
    Image1 = PointCountPicture(this);
    Label1 = new QLabel(GetText(QStringLiteral("FormOptions"), QStringLiteral("Label17"),
                                QStringLiteral("&Max. number of waypoints:")),
                        this);
    PlacePointCountWidget(Label1, "Label1", 48, 8, 234, 16);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(false);
    PlacePointCountWidget(ComboBox1, "ComboBox1", 48, 28, 120, 24);
    Label1->setBuddy(ComboBox1);
    Button1 = new QPushButton(
        GetText(QStringLiteral("FormOptions"), QStringLiteral("Button1"), QStringLiteral("OK")), this);
    PlacePointCountWidget(Button1, "Button1", 126, 72, 75, 28);
    Button1->setDefault(true);
    Button2 = new QPushButton(
        GetText(QStringLiteral("FormOptions"), QStringLiteral("Button2"), QStringLiteral("Cancel")), this);
    PlacePointCountWidget(Button2, "Button2", 207, 72, 75, 28);

    const TFormMaps *form = state.CurrentFormMaps;
    const int count = form ? form->ListView1.Count() : 0;
    // CurrentMaxWayPoints goes in twice, as the value of a missing MaxWayPoints setting and as the
    // server's limit, so without that setting the choices run up to the limit.
    const MaxWaypointChoices choices = MaxWaypointsChoices(
        state.ActiveEnding().toLower(), count,
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPoints"), state.CurrentMaxWayPoints),
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPointsG"), kPointCountGpxDefault),
        GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MaxWayPoints_Entered"), 0),
        state.CurrentMaxWayPoints);
    QStringList texts;
    texts.reserve(choices.counts.size());
    for (int n : choices.counts)
        texts.append(QString::number(n));
    ComboBox1->addItems(texts);
    // Comes after addItems, which makes the first entry current when the box was empty; an index
    // of -1 leaves nothing chosen.
    ComboBox1->setCurrentIndex(choices.preselected);

    connect(Button1, &QPushButton::clicked, this, &TFormMaxWaypoints::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    CenterOnMainForm(this);
}

void TFormMaxWaypoints::Button1Click()
{
    bool ok = false;
    const int chosen = ComboBox1->currentText().toInt(&ok);
    // Without a choice there is no count: OK closes as Cancel does.
    if (!ok || chosen <= 0) {
        reject();
        return;
    }
    state_.MyMaxWayPoints = chosen;
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("MaxWayPoints_Entered"),
                         QString::number(chosen));
    accept();
}

// --- TFormReduceWaypoints ---------------------------------------------------------

TFormReduceWaypoints::TFormReduceWaypoints(FormVexaState &state, QWidget *parent)
    : QDialog(parent), state_(state)
{
    setObjectName(QStringLiteral("FormReduceWaypoints"));
    setWindowTitle(QStringLiteral("Reduce Waypoints"));
    resize(290, 110);
    Image1 = PointCountPicture(this);
    Label1 = new QLabel(QStringLiteral("&Reduce the number of waypoints to:"), this);
    PlacePointCountWidget(Label1, "Label1", 48, 8, 234, 16);
    UpDown1 = new QSpinBox(this);
    PlacePointCountWidget(UpDown1, "UpDown1", 48, 28, 80, 24);
    UpDown1->setMinimum(2);
    UpDown1->setValue(2);
    // The line edit belongs to the spin box, so Edit1 is a second way to reach it and not a widget
    // to delete.
    Edit1 = UpDown1->findChild<QLineEdit *>();
    if (Edit1)
        Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(UpDown1);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    PlacePointCountWidget(Button1, "Button1", 126, 72, 75, 28);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    PlacePointCountWidget(Button2, "Button2", 207, 72, 75, 28);

    connect(Button1, &QPushButton::clicked, this, &TFormReduceWaypoints::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    FormInTaal(this, false);
    CenterOnMainForm(this);
}

void TFormReduceWaypoints::Button1Click()
{
    // Typed text may not have become the value yet; this takes it over within the box's range
    // before value() is read.
    UpDown1->interpretText();
    const int position = UpDown1->value();
    // accept() follows in either case, so the dialog's result does not tell whether the number
    // differs; the Tag does.
    if (position != state_.ListView1.Count())
        state_.M_File_Reduce.Tag = position;
    accept();
}
