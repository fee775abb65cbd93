// The elevation panel of a document window: closed it is one button at the
// bottom centre of the map; open it lies along the bottom of the window and
// shows the route's elevation profile with the display choices, the save
// button and a strip along its top edge that drags its height. The logic is
// ElevationPanel.h; the page draws nothing here, the page event pump hands
// the page's data to the profile drawing, which fills the document's pictures.
#include "FormMapsWindow.h"

#include "ElevationPanel.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Browser.h"
#include "PageChannel.h"

#include "Dialogs.h"
#include "Language.h"
#include "MenuIcons.h"
#include "Settings.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

// Where the left button last went down in the profile, in the picture label's pixels.
// imgElevationClick uses this place, not the one where the button was released. Being globals,
// they are shared by all document windows.
int myElevX = 0;
int myElevY = 0;

namespace {

// The arrow on the panel's button: up while closed (it opens upwards), down
// while open.
QPixmap ArrowPicture(bool up)
{
    QPixmap picture(32, 11);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x50, 0x50, 0x50));
    const QPolygonF arrow = up ? QPolygonF({QPointF(6, 10), QPointF(16, 1), QPointF(26, 10)})
                               : QPolygonF({QPointF(6, 1), QPointF(16, 10), QPointF(26, 1)});
    painter.drawPolygon(arrow);
    return picture;
}

// A filter of the language files ("Name (*.a)|*.a|…") as the file dialog
// takes it.
QString DialogFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Labels and patterns alternate, and a trailing "|" leaves an empty last part that the loop
    // bound skips. "JPG File (*.jpg)|*.jpg|" gives "JPG File (*.jpg)", and a label without
    // parentheses gets its pattern added in them.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            continue;
        filters.append(parts[i].contains(u'(') ? parts[i]
                                               : parts[i] + QStringLiteral(" (") + parts[i + 1] + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

// The page of the current document, which need not be this window's own; null when there is no
// current document.
ChromiumBrowser *CurrentPage(const FormVexaState &state)
{
    return state.CurrentFormMaps ? state.CurrentFormMaps->MapPage() : nullptr;
}

} // namespace

void TFormMapsWindow::CreateElevationPanel()
{
    PanelElevation = Panel(this, "PanelElevation");
    PanelElevation->resize(kElevationButtonWidth, kElevationButtonHeight);
    PanelElevationCaption = new QLabel(QStringLiteral("Reading data. Please wait."), PanelElevation);
    PanelElevationCaption->setAlignment(Qt::AlignCenter);

    imgElevation = Label(PanelElevation, "imgElevation");
    // The label stretches the picture to the panel's size, which is why a click has to be scaled
    // back to drawn pixels.
    imgElevation->setScaledContents(true);
    imgElevation->setCursor(Qt::PointingHandCursor);
    imgElevation->hide();

    imgElevArrowUp = ArrowPicture(true);
    imgElevArrowDown = ArrowPicture(false);
    btnElevation = new QToolButton(PanelElevation);
    btnElevation->setObjectName(QStringLiteral("btnElevation"));
    btnElevation->setText(QStringLiteral("Elevation Data"));
    btnElevation->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnElevation->setAutoRaise(true);
    btnElevation->setIconSize(imgElevArrowUp.size());
    btnElevation->setIcon(imgElevArrowUp);
    btnElevation->setGeometry(0, 0, kElevationButtonWidth, kElevationButtonHeight);
    btnElevation->setEnabled(false);

    CheckBox1 = new QCheckBox(QStringLiteral("Display waypoints in the graph"), PanelElevation);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBox1a =
        new QCheckBox(QStringLiteral("&Distinct between waypoints and destinations"), PanelElevation);
    CheckBox1a->setObjectName(QStringLiteral("CheckBox1a"));
    CheckBox2 = new QCheckBox(QStringLiteral("Zoom in when clicking in the graph"), PanelElevation);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    for (QCheckBox *box : {CheckBox1, CheckBox1a, CheckBox2})
        box->hide();
    SpeedButtonSaveElevationImage =
        Button(PanelElevation, "SpeedButtonSaveElevationImage", QStringLiteral("Save"));
    SpeedButtonSaveElevationImage->setIcon(MenuPicture(3));

    lblSplitter = Label(PanelElevation, "lblSplitter");
    // A label does not fill its background by default, so the grey set below would not show
    // without this.
    lblSplitter->setAutoFillBackground(true);
    QPalette strip = lblSplitter->palette();
    strip.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    lblSplitter->setPalette(strip);
    lblSplitter->setCursor(Qt::SplitVCursor);
    lblSplitter->setGeometry(0, 0, PanelElevation->width(), 5);
    lblSplitter->hide();

    // Settles the height shortly after a drag ends, once the release event has been handled, and
    // fires once for each start.
    TimerSplitSafely = new QTimer(this);
    TimerSplitSafely->setObjectName(QStringLiteral("TimerSplitSafely"));
    TimerSplitSafely->setInterval(10);
    TimerSplitSafely->setSingleShot(true);
    connect(TimerSplitSafely, &QTimer::timeout, this, &TFormMapsWindow::TimerSplitSafelyTimer);

    connect(btnElevation, &QToolButton::clicked, this, &TFormMapsWindow::btnElevationClick);
    // The clicked signal comes from the user, not from setChecked, so ShowElevation can copy the
    // document's state into the boxes without running these handlers or writing settings.
    connect(CheckBox1, &QCheckBox::clicked, this, &TFormMapsWindow::CheckBox1Click);
    connect(CheckBox1a, &QCheckBox::clicked, this, &TFormMapsWindow::CheckBox1aClick);
    connect(CheckBox2, &QCheckBox::clicked, this, &TFormMapsWindow::CheckBox2Click);
    connect(SpeedButtonSaveElevationImage, &QToolButton::clicked, this,
            &TFormMapsWindow::SpeedButtonSaveElevationImageClick);
    // QLabel has no signal for a mouse press or drag, so the picture and the strip get theirs
    // through eventFilter.
    imgElevation->installEventFilter(this);
    lblSplitter->installEventFilter(this);
}

bool TFormMapsWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Everything else is passed on first, since the cast below is valid only for these mouse
    // events.
    if ((watched != imgElevation && watched != lblSplitter) ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            break;
        if (watched == imgElevation) {
            imgElevationMouseDown(mouse->position().toPoint().x(), mouse->position().toPoint().y());
            elevationPressed_ = true;
        } else {
            lblSplitterMouseDown();
        }
        return true;
    case QEvent::MouseMove:
        if (watched == lblSplitter) {
            lblSplitterMouseMove(mouse->position().toPoint().y());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton)
            break;
        if (watched == imgElevation) {
            // A click: released over the picture it was pressed on.
            const bool click =
                elevationPressed_ && imgElevation->rect().contains(mouse->position().toPoint());
            // Cleared on every left release over the picture, so one press gives at most one
            // click.
            elevationPressed_ = false;
            if (click)
                imgElevationClick();
        } else {
            lblSplitterMouseUp();
        }
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormMapsWindow::PlaceElevationPanel()
{
    if (document_.PanelElevation.Tag == 1) {
        const int shared = height() - Panel1->height();
        // The upper bound is kept at 0 or more because std::clamp needs its bounds in order. Only
        // the local height is limited: with 750 shared, an elevationHeight_ of 900 is laid out as
        // 750 but stays 900 until the drag is settled.
        const int h = std::clamp(elevationHeight_, 0, std::max(shared, 0));
        PanelElevation->setGeometry(0, height() - h, width(), h);
        lblSplitter->setGeometry(0, 0, PanelElevation->width(), 5);
    } else {
        // Closed, the panel is as large as its button and centred on the map's bottom edge: on a
        // map 1000 wide it starts (1000 - 178) / 2 = 411 pixels from the left.
        const QRect map = CEFWindowParent1->geometry();
        PanelElevation->setGeometry(map.left() + (map.width() - kElevationButtonWidth) / 2,
                                    map.top() + map.height() - kElevationButtonHeight, kElevationButtonWidth,
                                    kElevationButtonHeight);
    }
    btnElevation->move((PanelElevation->width() - btnElevation->width()) / 2, 0);
    // Picture and waiting text both fill the whole panel, behind the button and the boxes;
    // ShowElevation shows one of them at a time.
    imgElevation->setGeometry(PanelElevation->rect());
    PanelElevationCaption->setGeometry(PanelElevation->rect());
    // The boxes are only moved here. Their widths depend on the captions, and callers that may
    // have changed those ask for a full row themselves.
    ElevationBoxRow(false);
}

void TFormMapsWindow::ElevationBoxRow(bool full)
{
    const QFontMetrics metrics(font());
    const int top = PanelElevation->height() - CheckBox1->height() - 4;
    // The row starts at the same twenty-fifth of the width that the click test uses as its side
    // margin.
    int left = PanelElevation->width() / 25;
    for (QCheckBox *box : {CheckBox1, CheckBox1a, CheckBox2}) {
        box->move(left, top);
        // The caption's width and 20 pixels, and never less than Qt needs for
        // the box and its caption.
        if (full)
            box->resize(std::max(metrics.horizontalAdvance(box->text()) + 20, box->sizeHint().width()),
                        box->height());
        // Each box starts 20 pixels after the one before it, so a wider caption pushes the rest of
        // the row and the save button to the right. Hidden boxes keep their place.
        left = box->x() + box->width() + 20;
    }
    SpeedButtonSaveElevationImage->move(left, top - 4);
}

// Copies the document's state to the widgets and never the other way, so it can be called after
// any change of state. Handlers must store a box's new check in the document first, or this would
// set the box back.
void TFormMapsWindow::ShowElevation()
{
    const TFormMaps &form = document_;
    const bool open = form.PanelElevation.Tag == 1;
    // Hidden by a change of provider or preferences, the open panel gives
    // the map its height back (and takes it again when shown).
    if (elevationLaidOut_ != (open && form.PanelElevation.Visible))
        FormResize();
    btnElevation->setEnabled(form.btnElevation.Enabled);
    // The property remembers which arrow is shown. Unset, it reads as false, which matches the up
    // arrow given at creation.
    if (btnElevation->property("arrowDown").toBool() != open) {
        btnElevation->setIcon(open ? imgElevArrowDown : imgElevArrowUp);
        btnElevation->setProperty("arrowDown", open);
    }
    // The cache key tells whether another picture was put in or its pixels were changed, so the
    // conversion to a pixmap runs only then.
    if (form.ElevationPicture.cacheKey() != shownElevationPicture_) {
        shownElevationPicture_ = form.ElevationPicture.cacheKey();
        imgElevation->setPixmap(QPixmap::fromImage(form.ElevationPicture));
    }
    // While the panel is open, either the profile or the waiting text shows, depending on whether
    // the document marks its picture visible.
    imgElevation->setVisible(open && form.imgElevation.Visible);
    PanelElevationCaption->setVisible(open && !form.imgElevation.Visible);
    const struct
    {
        QCheckBox *box;
        const StateControl &state;
    } boxes[] = {{CheckBox1, form.CheckBox1}, {CheckBox1a, form.CheckBox1a}, {CheckBox2, form.CheckBox2}};
    for (const auto &b : boxes) {
        b.box->setChecked(b.state.Checked);
        b.box->setEnabled(b.state.Enabled);
        b.box->setVisible(open && b.state.Visible);
    }
    SpeedButtonSaveElevationImage->setVisible(open && form.imgElevation.Visible);
    lblSplitter->setVisible(open);
    // The strip was created after the button and overlaps its top 5 pixels; raising the button
    // keeps it clickable there.
    btnElevation->raise();
    // The profile is drawn: the hourglass of the opening is over.
    if (open && form.imgElevation.Visible)
        RestoreElevationCursor();
}

// Can be called at any time: without an hourglass set by this window it does nothing. Qt stacks
// override cursors, so each one set needs exactly one restore, and the flag keeps that count.
void TFormMapsWindow::RestoreElevationCursor()
{
    if (!elevationHourglass_)
        return;
    elevationHourglass_ = false;
    // The drawing may have restored the cursor itself; never take another
    // operation's cursor away.
    const QCursor *cursor = QGuiApplication::overrideCursor();
    if (cursor && cursor->shape() == Qt::WaitCursor)
        QGuiApplication::restoreOverrideCursor();
}

int TFormMapsWindow::WorkAreaHeight() const
{
    // Looks upwards for the ancestor named Splitter1, whose height is the work area. Without one,
    // the screen's available height serves, and without a screen the top-level window's.
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (w->objectName() == u"Splitter1")
            return w->height();
    }
    const QScreen *display = screen();
    return display ? display->availableGeometry().height() : window()->height();
}

void TFormMapsWindow::btnElevationClick()
{
    TFormMaps &form = document_;
    // Renewed at each click because the Garmin mode decides the wording, and done before
    // ElevationBoxRow(true) below, which measures the text.
    CheckBox1a->setText(CheckBox1aCaption(services_.Navigator->CurrentGarminMode()));
    // Hidden for both directions: closing removes the profile, and opening shows the waiting text
    // unless the last profile is found to still hold.
    form.imgElevation.Visible = false;
    ChromiumBrowser *current = CurrentPage(state_);
    if (form.PanelElevation.Tag == 1) {
        for (StateControl *box : {&form.CheckBox1, &form.CheckBox1a, &form.CheckBox2})
            box->Visible = false;
        form.PanelElevation.Tag = 0;
        FormResize();
        mySetFieldValue(current, QStringLiteral("panel_elevation_tag"), QStringLiteral("0"));
        // A page that never answered would leave the hourglass for good.
        RestoreElevationCursor();
    } else {
        // The tag has to change before anything is laid out, because PlaceElevationPanel chooses
        // between button and open panel by it.
        form.PanelElevation.Tag = 1;
        PanelElevationCaption->setText(LabelWait->text());
        const double share = ElevSplitterPercentage(
            GetMyProfileString(QStringLiteral("Options"), QStringLiteral("ElevSplitter"), QString()));
        // A share of 31.567 percent of 750 pixels is 236.75, so the panel opens 237 high.
        elevationHeight_ = ElevationOpenHeight(share, height() - Panel1->height());
        FormResize();
        const QString request =
            ElevationRequest(myGetFieldValue(form.MapPage(), QStringLiteral("elevation_shown")),
                             myGetFieldValue(current, QStringLiteral("separatedtracks")));
        if (request.isEmpty()) {
            // The last drawn profile still holds.
            for (StateControl *control :
                 {&form.imgElevation, &form.CheckBox1, &form.CheckBox1a, &form.CheckBox2})
                control->Visible = true;
            ShowElevationPicture(form);
        } else {
            // The flag prevents a second override cursor on top of this window's own, which a
            // single restore would not remove.
            if (!elevationHourglass_) {
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                elevationHourglass_ = true;
            }
            // The profile does not come back from this call. The waiting text and the hourglass
            // stay until a later ShowElevation finds the picture visible, or until the panel is
            // closed.
            mySetFieldValue(current, QStringLiteral("thisaction"), request);
        }
        mySetFieldValue(current, QStringLiteral("panel_elevation_tag"), QStringLiteral("1"));
    }
    // The order counts: the box row is measured from the panel's new size, and the widgets are
    // shown only when they are in place.
    PlaceElevationPanel();
    ElevationBoxRow(true);
    ShowElevation();
}

void TFormMapsWindow::CheckBox1Click()
{
    // The free function works on the document, so the new check goes there first. The leading "::"
    // is needed because the member of the same name would otherwise hide it.
    document_.CheckBox1.Checked = CheckBox1->isChecked();
    ::CheckBox1Click(document_);
    ShowElevation();
}

void TFormMapsWindow::CheckBox1aClick()
{
    document_.CheckBox1a.Checked = CheckBox1a->isChecked();
    ::CheckBox1aClick(document_);
    ShowElevation();
}

void TFormMapsWindow::CheckBox2Click()
{
    // The display does not depend on this box, so nothing is shown again; the next click in the
    // profile reads its state.
    document_.CheckBox2.Checked = CheckBox2->isChecked();
    ::CheckBox2Click(document_);
}

void TFormMapsWindow::imgElevationMouseDown(int x, int y)
{
    myElevX = x;
    myElevY = y;
}

void TFormMapsWindow::imgElevationClick()
{
    ElevationClick click;
    click.x = myElevX;
    click.y = myElevY;
    click.width = imgElevation->width();
    click.height = imgElevation->height();
    // Without a drawn picture the width keeps its default, the design width of 1500.
    if (!document_.ImgElevBase1.Picture.isNull())
        click.pictureWidth = document_.ImgElevBase1.Picture.width();
    click.axisTag = document_.lblGrafiekBreedte.Tag;
    // ElevationClickPlace makes the same test, but doing it here first spares a click in the
    // margins the reading of the page field.
    if (!ElevationClickInside(click))
        return;
    ChromiumBrowser *current = CurrentPage(state_);
    // Any text in this field makes the click search the profile points; an empty field makes it
    // search the route points of ListView1 instead.
    click.trackProfile = !myGetFieldValue(current, QStringLiteral("separatedtracks")).isEmpty();
    const std::optional<QString> place =
        ElevationClickPlace(click, state_.PointsWithElev, document_.ListView1.Captions());
    if (place)
        mySetFieldValue(current, QStringLiteral("thisaction"),
                        ElevationZoomCommand(*place, document_.CheckBox2.Checked));
}

void TFormMapsWindow::lblSplitterMouseDown()
{
    lblSplitterTag_ = 1;
}

void TFormMapsWindow::lblSplitterMouseMove(int y)
{
    if (lblSplitterTag_ != 1)
        return;
    // y is measured from the strip, which moves along with the panel's top edge, so each move is a
    // step from the last layout. A y of -12 turns a height of 240 into 252, and the layout must
    // follow at once or the next step would count this distance again.
    elevationHeight_ -= y;
    FormResize();
    ElevationBoxRow(true);
}

void TFormMapsWindow::lblSplitterMouseUp()
{
    lblSplitterTag_ = 0;
    // During the drag the height is free; the limits and the stored setting wait for the timer.
    TimerSplitSafely->start();
}

void TFormMapsWindow::TimerSplitSafelyTimer()
{
    TimerSplitSafely->stop();
    const SettledElevation settled = SettleElevationHeight(height() - Panel1->height(), elevationHeight_,
                                                           WorkAreaHeight(), PanelButtonsOnTop->height());
    // The settled height replaces the dragged one before the layout, so the panel and the stored
    // share agree. The share is written after every drag, even if no rule changed the height.
    elevationHeight_ = settled.height;
    WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("ElevSplitter"), settled.setting);
    FormResize();
    if (settled.changed)
        ElevationBoxRow(true);
}

void TFormMapsWindow::SpeedButtonSaveElevationImageClick()
{
    const QString filter =
        GetText(QStringLiteral("Strings"), QStringLiteral("S157"), QStringLiteral("JPG File (*.jpg)|*.jpg|"));
    const QString chosen = CurrentDialogSeam()->saveFileName(
        QString(), ElevationSaveFolder(state_.VexaDocLocatie), DialogFilter(filter));
    if (chosen.isEmpty())
        return;
    // absolutePath ends in a slash only for a root folder, so the check avoids a double one. The
    // folder is remembered before saving, and so also when the saving fails.
    QString folder = QFileInfo(chosen).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    WriteMyProfileString(QStringLiteral("Dialog"), QStringLiteral("JPGSavePath"), folder);
    const QString file = ElevationSaveName(chosen);
    QString error;
    // The picture saved is the one the check boxes currently select. In the message, arg() with
    // two arguments fills both places in one pass, so a "%2" in the file name is left alone.
    if (!SaveElevationPicture(document_.ElevationPicture, file, &error))
        myMessageBox(
            QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(file), error),
            MsgBox::IconError);
}
