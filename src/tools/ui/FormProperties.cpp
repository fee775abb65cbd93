/*
 * Shows a document's file name, folder, creator and point counts, and lets the user change its
 * read-only mark. The constructor places every control, after which Layout fills in the values and
 * hides, moves or resizes controls to suit the file type. While the window is open the mark lives
 * in readOnly_; the checkbox changes only that copy. FormClose compares the copy with the document
 * and applies a difference. The class does not call FormClose itself, so the code that shows the
 * window has to do so once it closes, or a changed mark is lost.
 */
#include "FormProperties.h"

#include "PlaceSearch.h"

#include "ToolWindows.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlaceChild.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The fields end at 160 + 245 = 405, in line with GroupBox1 (8 + 397) and Button1 (330 + 75). A
// margin of 8 gives the width of 413 used in Layout, so these numbers change together.
constexpr int kRowLeft = 48, kEditLeft = 160, kEditWidth = 245;

QLineEdit *PlaceValue(QWidget *parent, const char *name, int top)
{
    auto *edit = PlaceChild<QLineEdit>(parent, name, kEditLeft, top, kEditWidth, 21);
    // Read-only and not disabled, so that the user can still select and copy the text.
    edit->setReadOnly(true);
    return edit;
}

// "Waypoints:" becomes "Waypoints (Shaping Points):".
QString WithGarminWording(QString caption, const QString &addition)
{
    // The addition brings its own colon, so the old one has to go first; a caption without a colon
    // is simply extended.
    if (caption.endsWith(u':'))
        caption.chop(1);
    return caption + addition;
}

} // namespace

TFormProperties::TFormProperties(FormVexaState &state, Services &services, TFormMaps &document, QWidget *parent)
    : QDialog(parent), state_(state), services_(services), document_(document)
{
    setObjectName(QStringLiteral("FormProperties"));
    setWindowTitle(QStringLiteral("Properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    Label1 = PlaceLabel(this, "Label1", QStringLiteral("File Name:"), kRowLeft, 10, 110);
    Edit1 = PlaceValue(this, "Edit1", 8);
    Label2 = PlaceLabel(this, "Label2", QStringLiteral("File Path:"), kRowLeft, 36, 110);
    Edit2 = PlaceValue(this, "Edit2", 34);
    Label3 = PlaceLabel(this, "Label3", QStringLiteral("Waypoints:"), kRowLeft, 62, 110);
    Edit3 = PlaceValue(this, "Edit3", 60);
    Label4 = PlaceLabel(this, "Label4", QStringLiteral("Destinations:"), kRowLeft, 88, 110);
    Edit4 = PlaceValue(this, "Edit4", 86);
    Label5 = PlaceLabel(this, "Label5", QStringLiteral("Created by:"), kRowLeft, 114, 110);
    Edit5 = PlaceValue(this, "Edit5", 112);
    Image1 = PlaceChild<QLabel>(this, "Image1", 8, 138, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    PanelFavs = PlaceChild<QWidget>(this, "PanelFavs", kRowLeft, 143, 270, 21);
    LabelFavs = PlaceLabel(PanelFavs, "LabelFavs", QString(), 0, 2, 270);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("Close"), 330, 142, 75, 25);
    Button1->setDefault(true);

    GroupBox1 = PlaceChild<QGroupBox>(this, "GroupBox1", 8, 178, 397, 84);
    // Never visible: it only carries a copy of readOnly_ in its "Tag" property, which must be set
    // each time readOnly_ changes.
    lblReadOnly = PlaceChild<QLabel>(GroupBox1, "lblReadOnly", 0, 0, 0, 0);
    lblReadOnly->hide();
    Button2 = PlaceCaptioned<QPushButton>(GroupBox1, "Button2", QStringLiteral("&Preferences..."), 8, 20, 150, 25);
    CheckBox1 = PlaceCaptioned<QCheckBox>(GroupBox1, "CheckBox1", QStringLiteral("&Mark file as 'read only'"), 8,
                                          54, 300, 17);
    SpeedButton1 = PlaceChild<QToolButton>(GroupBox1, "SpeedButton1", 365, 30, 24, 24);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    SpeedButton1->setToolTip(QStringLiteral("Additional information for this file"));

    FormInTaal(this, false);
    // Comes after all controls are placed, since it moves them relative to each other and builds
    // on the captions they have by then.
    Layout();

    // Connected to clicked, which setChecked does not emit, so only a user's click changes the
    // copy of the mark.
    connect(CheckBox1, &QCheckBox::clicked, this, &TFormProperties::CheckBox1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormProperties::SpeedButton1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormProperties::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

// Meant to run once per window. It extends captions in place and moves controls from their current
// positions, so a second run would add the Garmin wording twice.
void TFormProperties::Layout()
{
    // Name, folder and creator.
    if (const DocumentIdentity &identity = document_.Identity; !identity.unnamed()) {
        // QFileInfo splits the joined name: "/maps/tour" with ".vxr" shows "tour.vxr" as the name
        // and "/maps/" as the folder.
        const QFileInfo file(identity.baseName + identity.ending);
        Edit5->setText(document_.Auteur.Caption);
        Edit1->setText(file.fileName());
        Edit2->setText(file.path() + u'/');
    } else {
        // An unnamed document has no file yet, so name and folder stay empty and the creator comes
        // from the program's state.
        Edit5->setText(state_.CurrentCreator.Caption);
    }

    const PointKindCounts counts = CountPointKinds(document_.ListView1);
    Edit3->setText(QString::number(counts.waypoints));
    Edit4->setText(QString::number(counts.destinations));
    // Placed after both branches, so an empty creator gets the fallback text whether or not the
    // document has a name.
    if (Edit5->text().isEmpty())
        Edit5->setText(GetText(QStringLiteral("Strings"), QStringLiteral("S29"), QStringLiteral("[unknown]")));
    Button2->setText(GetText(QStringLiteral("Form1"), QStringLiteral("M_Extra_Options"),
                             QStringLiteral("&Preferences...")));

    readOnly_ = document_.lblReadOnly.Tag == 1 ? 1 : 0;
    lblReadOnly->setProperty("Tag", readOnly_);
    CheckBox1->setChecked(readOnly_ == 1);

    QString file = GetText(QStringLiteral("Strings"), QStringLiteral("S65"), QStringLiteral("File"));
    // The translated word may carry a colon that does not belong in a box title: "File:" becomes "
    // File ".
    const int colon = file.indexOf(u':');
    if (colon >= 0)
        file.remove(colon, 1);
    GroupBox1->setTitle(u' ' + file + u' ');

    const QString extension = document_.Identity.ending.toLower();
    if (extension == u".vxr") {
        setFixedSize(413, BottomOf(GroupBox1) + 8);
    } else if (extension == u".vxp") {
        Button2->hide();
        // Without Preferences the checkbox moves up into the button's place. The order matters:
        // the box height follows from the checkbox's new position, and the information button is
        // centred in the new height.
        CheckBox1->move(CheckBox1->x(), Button2->y());
        GroupBox1->resize(GroupBox1->width(), BottomOf(CheckBox1) + 8);
        SpeedButton1->move(SpeedButton1->x(), (GroupBox1->height() - SpeedButton1->height()) / 2 + 4);
        setFixedSize(413, BottomOf(GroupBox1) + 8);
    } else {
        // Other file types get neither the read-only mark nor the information button, so the
        // window ends just below the Close button.
        GroupBox1->hide();
        Button2->hide();
        setFixedSize(413, BottomOf(Button1) + 8);
    }

    // The favourites, as the main window's list shows them.
    QString favourites;
    // qobject_cast gives null when the component is absent or of another type; the text then stays
    // empty and the count 0.
    if (auto *label = qobject_cast<QLabel *>(services_.MainWindow->Component(QStringLiteral("Label2"))))
        favourites = label->text();
    int favouriteCount = 0;
    if (auto *list = qobject_cast<QTreeWidget *>(services_.MainWindow->Component(QStringLiteral("ListView2"))))
        favouriteCount = list->topLevelItemCount();
    favourites += u' ' + QString::number(favouriteCount);
    // The ampersand marks a shortcut in the main window and would only be clutter here:
    // "Fa&vourites" with 12 rows gives "Favourites 12".
    const int amp = favourites.indexOf(u'&');
    if (amp >= 0)
        favourites.remove(amp, 1);
    LabelFavs->setText(favourites);

    if (services_.Editing->IsFileOfPOI(document_.Identity.ending)) {
        // These files hold one kind of point, so the destinations row goes and the waypoint count
        // appears under the points-of-interest caption.
        Label4->hide();
        Edit4->hide();
        Label3->setText(GetText(QStringLiteral("Strings"), QStringLiteral("S36"), QStringLiteral("Points Of Interest"))
                            .trimmed() +
                        u':');
        if (extension != u".vxp") {
            Label5->hide();
            Edit5->hide();
            // The row with the icon moves up into the place of the hidden creator row. Image1 goes
            // first because the other two take their position from it: tops of 112, 116 and 117 as
            // placed. The size set earlier is then replaced.
            Image1->move(Image1->x(), Edit5->y());
            Button1->move(Button1->x(), Image1->y() + 4);
            PanelFavs->move(PanelFavs->x(), Image1->y() + 5);
            setFixedSize(413, BottomOf(PanelFavs) + 8);
        }
    } else if (services_.Navigator->CurrentGarminMode() == 1) {
        Label3->setText(WithGarminWording(Label3->text(), QStringLiteral(" (Shaping Points):")));
        Label4->setText(WithGarminWording(Label4->text(), QStringLiteral(" (Via Points):")));
    }
}

void TFormProperties::CheckBox1Click()
{
    readOnly_ = CheckBox1->isChecked() ? 1 : 0;
    lblReadOnly->setProperty("Tag", readOnly_);
}

void TFormProperties::SpeedButton1Click()
{
    services_.Planning->ShowFormRouteInfo();
}

void TFormProperties::Button2Click()
{
    // Button2Tag is the answer from the preferences window: cleared first so that an old 1 cannot
    // count, then tested afterwards. VexaFileOpts is 1 only during the call, so ShowFormOptions
    // has to return after its window has closed and not before.
    state_.Button2Tag = 0;
    state_.VexaFileOpts = 1;
    services_.Preferences->ShowFormOptions();
    state_.VexaFileOpts = 0;
    if (state_.Button2Tag != 1)
        return;
    state_.Button2Tag = 0;
    services_.MapPage->OpenMap(&document_, -1);
    MarkDocumentModified(state_, document_);
}

void TFormProperties::FormClose()
{
    // Compares the end state and not the clicks: ticking the box and clearing it again leaves the
    // document unmodified.
    if (readOnly_ == document_.lblReadOnly.Tag)
        return;
    document_.lblReadOnly.Tag = readOnly_;
    const bool marked = readOnly_ == 1;
    // Saving an own-format file stays possible while it is marked.
    services_.MapPage->EnableMapEnvironment(!marked, marked);
    // These settings all follow from marked, so the same lines switch searching and clicking on
    // the map off when the mark is set and on again when it is removed.
    document_.lblClickOnMap.Visible = !marked;
    document_.SpeedButtonSearch.Enabled = !marked;
    state_.M_Waypoint_SearchOnMap.Enabled = !marked;
    services_.MapPage->OpenMap(&document_, -1);
    // The mark itself is a change to the document, so removing it counts as a modification just as
    // setting it does.
    MarkDocumentModified(state_, document_);
}
