/*
 * Shows a small fixed-size window that paints its own picture, takes dragged URLs and passes them
 * to the main window. The drag events decide whether a drop is offered, and a drop then goes
 * through FileDropped to the main window's FilesDropped. The Tag in the shared state is raised by
 * the constructor and lowered on closing and again in the destructor. The window deletes itself
 * when closed, so it has to be created with new.
 */
#include "FormDragDrop.h"

#include "FormVexaState.h"
#include "Services.h"

#include "Language.h"
#include "Settings.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kDropPictureWidth = 149, kDropPictureHeight = 135;

} // namespace

QPixmap TFormDragDrop::Picture()
{
    QPixmap picture(kDropPictureWidth, kDropPictureHeight);
    picture.fill(QColor(240, 244, 250));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet of paper with a folded corner, and an arrow pointing into it.
    QPainterPath sheet;
    sheet.moveTo(45, 30);
    sheet.lineTo(90, 30);
    sheet.lineTo(105, 45);
    sheet.lineTo(105, 105);
    sheet.lineTo(45, 105);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(70, 90, 120), 2));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // The fold: down from (90,30) and across to (105,45), which makes a triangle with the sheet's
    // cut corner.
    p.drawLine(QPointF(90, 30), QPointF(90, 45));
    p.drawLine(QPointF(90, 45), QPointF(105, 45));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(11, 80, 196));
    QPainterPath head;
    // The shaft spans y 52 to 78 and the head begins at 78. They must not overlap, because the
    // path's default odd-even fill would leave the shared part unpainted.
    head.addRect(70, 52, 10, 26);
    head.moveTo(62, 78);
    head.lineTo(88, 78);
    head.lineTo(75, 94);
    head.closeSubpath();
    p.drawPath(head);
    return picture;
}

TFormDragDrop::TFormDragDrop(FormVexaState &state, Services &services)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormDragDrop"));
    // The title and the other texts stay as they are.
    setWindowTitle(QStringLiteral("Drag & Drop"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    state_.lblDragDrop.Tag = 1;

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Picture());
    Image1->setEnabled(false);
    Image1->setGeometry(0, 0, kDropPictureWidth, kDropPictureHeight);
    setFixedSize(kDropPictureWidth, kDropPictureHeight);

    lblCaption = new QLabel(QStringLiteral("&Don't show"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->hide();
    // The text is looked up before the check box is made, since the box takes its caption from
    // this hidden label.
    lblCaption->setText(GetText(QStringLiteral("Strings"), QStringLiteral("S115"), lblCaption->text()));
    CheckBox1 = new QCheckBox(lblCaption->text(), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->adjustSize();
    CheckBox1->resize(lblCaption->sizeHint().width() + 20, CheckBox1->height());
    CheckBox1->move((kDropPictureWidth - CheckBox1->width()) / 2, kDropPictureHeight - CheckBox1->height());
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    if (PlatformPlacesWindows())
        move(GetMyProfileInt(QStringLiteral("DragDrop"), QStringLiteral("Left"), 0),
             GetMyProfileInt(QStringLiteral("DragDrop"), QStringLiteral("Top"), 0));
}

TFormDragDrop::~TFormDragDrop()
{
    state_.lblDragDrop.Tag = 0;
}

void TFormDragDrop::CheckBox1Click()
{
    WriteMyProfileString(QStringLiteral("Main"), QStringLiteral("DragDropWindow"), QStringLiteral("0"));
    if (auto *button =
            qobject_cast<QAbstractButton *>(services_.MainWindow->Component(QStringLiteral("SpeedButton26"))))
        button->setChecked(false);
    close();
}

void TFormDragDrop::FileDropped(const QMimeData *data)
{
    if (state_.BusyOpeningFile == 1 || !data || !data->hasUrls())
        return;
    services_.MainWindow->FilesDropped(data->urls());
}

// Only files are taken.
void TFormDragDrop::dragEnterEvent(QDragEnterEvent *event)
{
    // QDragEnterEvent derives from QDragMoveEvent, so one test serves both events.
    dragMoveEvent(event);
}

void TFormDragDrop::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFormDragDrop::dropEvent(QDropEvent *event)
{
    // Accepted whatever FileDropped decides: a drop made while a file is being opened is taken and
    // has no effect.
    event->acceptProposedAction();
    FileDropped(event->mimeData());
}

void TFormDragDrop::closeEvent(QCloseEvent *event)
{
    // x() and y() include the window frame, as move() in the constructor does, so the position
    // comes back unshifted.
    WriteMyProfileString(QStringLiteral("DragDrop"), QStringLiteral("Left"), QString::number(x()));
    WriteMyProfileString(QStringLiteral("DragDrop"), QStringLiteral("Top"), QString::number(y()));
    // Lowered here already, because the deletion after closing waits for the event loop.
    state_.lblDragDrop.Tag = 0;
    QWidget::closeEvent(event);
}
