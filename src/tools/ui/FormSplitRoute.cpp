/*
 * Shows a TSplitModel as a row of lists and lets the user move points between them. The
 * constructor copies the document's rows into the model and builds one set of controls per part,
 * so an index in MyLists is also the part's index in the model. Clicks and moves go to the model
 * first, and the lists are then redrawn from it. A timer starts the wait for road distances once
 * the constructor is done; that wait handles events, so the user can work or close the window
 * meanwhile. NuStoppen = 1 is the shared signal that ends it, set by OK, Cancel, closing and
 * destruction.
 */
#include "FormSplitRoute.h"

#include "FormVexaState.h"
#include "NumberingScope.h"
#include "PointLine.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlainText.h"
#include "ProcessMessages.h"
#include "RouteIcons.h"
#include "Settings.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kSplitOptions = QStringLiteral("Options");
constexpr int kSplitArrowStripHeight = 30;
constexpr int kDistanceBrowser = 1;

// A strip of red arrows pointing down at the scroll bar.
QPixmap SplitArrowStrip()
{
    QPixmap strip(634, kSplitArrowStripHeight);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    // An arrow is 20 wide and starts every 40 pixels: x runs 10, 50 and so on to 610, which gives
    // 16 arrows, the last ending at 630 inside the 634 wide strip.
    for (int x = 10; x < strip.width(); x += 40) {
        const QPointF arrow[] = {{x + 6.0, 2},   {x + 14.0, 2}, {x + 14.0, 14}, {x + 20.0, 14},
                                 {x + 10.0, 28}, {x + 0.0, 14}, {x + 6.0, 14}};
        painter.drawPolygon(arrow, 7);
    }
    return strip;
}

} // namespace

TFormSplitRoute::TFormSplitRoute(FormVexaState &state, Services &services, TFormMaps &document,
                                 QWidget *parent)
    : QDialog(parent), state_(state), services_(services), document_(document)
{
    setObjectName(QStringLiteral("FormSplitRoute"));
    PrepareProcessMessages(true);
    // Records that this window owes one resume, which ResumePolling pays at most once.
    paused_ = true;
    NuStoppen = 0;
    // A setting of 0 or less becomes one second; the default 60 gives 60000 ms.
    DistanceWaitMs =
        std::max(1, GetMyProfileInt(kSplitOptions, QStringLiteral("SplitDistanceWaitSeconds"), 60)) * 1000;

    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName(QStringLiteral("PanelButtons"));
    Label2 = PlainTextLabel(new QLabel(PanelButtons));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    Label2->setGeometry(8, 20, 400, 20);
    Button1 = new QPushButton(
        GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button1"), QStringLiteral("OK")),
        PanelButtons);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(
        GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button2"), QStringLiteral("Cancel")),
        PanelButtons);
    Button2->setObjectName(QStringLiteral("Button2"));
    FormInTaal(this, false);
    // The buttons keep the texts of the list question's window.
    Button1->setText(
        GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button1"), QStringLiteral("OK")));
    Button2->setText(
        GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button2"), QStringLiteral("Cancel")));

    if (const TTabSheet *sheet = state_.PageControl1.ActivePage())
        Label2->setText(sheet->Caption);

    // Two parts fit without scrolling: 2 * 317 = 634, also the width of the arrow strip.
    const int width = 2 * kPartWidth;
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    partsBox_ = new QWidget;
    partsBox_->setObjectName(QStringLiteral("PartsBox"));
    ScrollBox->setWidget(partsBox_);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(SplitArrowStrip());
    Image1->hide();

    useMiles_ = GetMyProfileInt(kSplitOptions, QStringLiteral("MDisplayMiles"), 0) == 1;
    unit_ = useMiles_ ? GetText(QStringLiteral("Maps"), QStringLiteral("G22"), QStringLiteral("miles"))
                      : GetText(QStringLiteral("Maps"), QStringLiteral("G26"), QStringLiteral("km."));

    QString caption = QStringLiteral("Sp&lit...");
    if (auto *item = qobject_cast<QAction *>(services_.MainWindow->Component(QStringLiteral("M_File_Split"))))
        caption = item->text();
    // Only the first ampersand is removed, then all dots at the end: "Sp&lit..." becomes "Split".
    if (const qsizetype amp = caption.indexOf(u'&'); amp >= 0)
        caption.remove(amp, 1);
    while (caption.endsWith(u'.'))
        caption.chop(1);
    setWindowTitle(caption);

    // The document's rows without their position numbers; the document
    // itself counts as unchanged afterwards.
    QList<TSplitRow> rows;
    {
        // Reading the rows must not mark the document as changed, so both flags, the global one
        // and the tab's, are saved here and put back below.
        const quint8 modified = state_.DataGewijzigd;
        const int tab = document_.Tag;
        // A Tag outside PerTab has no flag to save; the same range test guards the write back.
        const quint8 tabModified =
            tab >= 0 && tab < state_.PerTab.length() ? state_.PerTab[tab].myDataGewijzigd : 0;
        {
            // The inner block ends this scope before the flags are restored, so whatever it marks
            // as changed on the way in or out is undone too.
            NumberingScope numbering(state_, *services_.Editing, false);
            rows.reserve(document_.ListView1.Count());
            for (int i = 0; i < document_.ListView1.Count(); ++i) {
                const TListItem &item = document_.ListView1.Items(i);
                // When ListView2 has fewer rows, the name comes from the third field of the line:
                // "a|b|c|d" gives "c".
                const QString name = i < document_.ListView2.Count() ? document_.ListView2.Items(i).Caption
                                                                     : item.Caption.section(u'|', 2, 2);
                rows.append({item.Caption, name, BasicWayPointType(GetBasicWayPointType(item.Caption))});
            }
        }
        state_.DataGewijzigd = modified;
        if (tab >= 0 && tab < state_.PerTab.length())
            state_.PerTab[tab].myDataGewijzigd = tabModified;
    }
    const int maximum = SplitMaximum(TabExtName(document_),
                                     GetMyProfileInt(kSplitOptions, QStringLiteral("MaxWayPointsG"), 250),
                                     state_.CurrentMaxWayPoints);
    model_ = std::make_unique<TSplitModel>(rows, maximum);

    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The height without the arrow strip, to which the window returns after the arrows: with a
    // scroll bar of 17 it is 59 + 293 + 17 = 369.
    baseHeight_ = kButtonsHeight + kPartHeight + scrollBar;
    // Only the width is fixed; the height stays free because the arrow strip is added and removed
    // with resize.
    setFixedWidth(width);
    resize(width, baseHeight_);
    PanelButtons->setGeometry(0, 0, width, kButtonsHeight);
    Button2->setGeometry(width - 90, 16, 80, 28);
    Button1->setGeometry(width - 180, 16, 80, 28);
    ScrollBox->setGeometry(0, kButtonsHeight, width, kPartHeight + scrollBar);

    // Must exist before the parts are made, since CreateSplitList starts it when it reaches the
    // third part. baseHeight_ is needed there as well.
    TimerScrollBar = new QTimer(this);
    TimerScrollBar->setInterval(500);
    connect(TimerScrollBar, &QTimer::timeout, this, &TFormSplitRoute::TimerScrollBarTimer);
    for (int k = 0; k < model_->PartCount(); ++k)
        CreateSplitList(k);
    // Comes before Refresh, which writes the distances under the parts.
    model_->DefineDistances();
    Refresh();

    connect(Button1, &QPushButton::clicked, this, &TFormSplitRoute::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormSplitRoute::Button2Click);
    Timer1 = new QTimer(this);
    // Fires once, after control is back in the event loop. DefineNewDistances runs a wait of its
    // own that handles events, which should not happen inside the constructor.
    Timer1->setSingleShot(true);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] {
        FocusOnDialogWindow(this);
        DefineNewDistances();
    });
    Timer1->start();
}

TFormSplitRoute::~TFormSplitRoute()
{
    // Covers a window that goes away before its distance wait finished: the wait is told to stop
    // and the polling pause is given back.
    NuStoppen = 1;
    ResumePolling();
}

void TFormSplitRoute::ResumePolling()
{
    // The flag makes repeated calls harmless: the first one ends the pause, later ones do nothing.
    if (paused_)
        PrepareProcessMessages(false);
    paused_ = false;
}

void TFormSplitRoute::Beep()
{
    ++Beeps;
    QApplication::beep();
}

void TFormSplitRoute::CreateSplitList(int index)
{
    TSplitList part;
    const QString n = QString::number(index);
    part.Panel1_ = new QWidget(partsBox_);
    part.Panel1_->setObjectName(QStringLiteral("Panel1_") + n);
    // Parts stand side by side, so part 2 starts at 2 * 317 = 634, just outside the first view.
    // The other controls are children of this panel and are destroyed with it.
    part.Panel1_->setGeometry(index * kPartWidth, 0, kPartWidth, kPartHeight);
    part.ListView2_ = new QListWidget(part.Panel1_);
    part.ListView2_->setObjectName(QStringLiteral("ListView2_") + n);
    part.ListView2_->setGeometry(8, 8, kPartWidth - 16, kPartHeight - 80);
    part.ListView2_->setSelectionMode(QAbstractItemView::MultiSelection);
    part.ListView2_->setUniformItemSizes(true);
    part.ListView2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    part.Label1_ = new QLabel(part.Panel1_);
    part.Label1_->setObjectName(QStringLiteral("Label1_") + n);
    part.Label1_->setGeometry(8, kPartHeight - 68, 120, 20);
    part.Label2_ = new QLabel(QString::number(index + 1), part.Panel1_);
    part.Label2_->setObjectName(QStringLiteral("Label2_") + n);
    part.Label2_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    part.Label2_->setAlignment(Qt::AlignHCenter);
    part.Label2_->setGeometry(kPartWidth / 2 - 30, kPartHeight - 68, 60, 20);
    part.SpeedButton1_ = new QToolButton(part.Panel1_);
    part.SpeedButton1_->setObjectName(QStringLiteral("SpeedButton1_") + n);
    part.SpeedButton1_->setText(QStringLiteral("<"));
    part.SpeedButton1_->setGeometry(8, kPartHeight - 42, 40, 30);
    part.SpeedButton2_ = new QToolButton(part.Panel1_);
    part.SpeedButton2_->setObjectName(QStringLiteral("SpeedButton2_") + n);
    part.SpeedButton2_->setText(QStringLiteral(">"));
    part.SpeedButton2_->setGeometry(kPartWidth - 48, kPartHeight - 42, 40, 30);
    QListWidget *list = part.ListView2_;
    // The fixed index stays right because Refresh adds and removes parts only at the end, so an
    // existing part does not change its number.
    connect(part.SpeedButton1_, &QToolButton::clicked, this, [this, index] { SpeedButton1_Click(index); });
    connect(part.SpeedButton2_, &QToolButton::clicked, this, [this, index] { SpeedButton2_Click(index); });
    connect(list, &QListWidget::itemSelectionChanged, this, [this, index, list] {
        // FillPart changes the selection itself; without this test each of its changes would come
        // back here as a click by the user.
        if (guard_)
            return;
        ListView2_Click(index, list->selectedItems().isEmpty() ? -1 : list->currentRow());
    });
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    part.Panel1_->show();
    if (index >= MyLists.size())
        MyLists.resize(index + 1);
    MyLists[index] = part;
    // The scroll area does not resize its content, so this width decides how far it can scroll.
    partsBox_->resize((index + 1) * kPartWidth, kPartHeight);

    // The third part shows, once, where the further parts are.
    if (index == 2 && !arrowsShown_) {
        // Stays set for the life of the window, so a third part that is removed and made again
        // does not bring the arrows back.
        arrowsShown_ = true;
        arrowTicks_ = 0;
        resize(width(), baseHeight_ + kSplitArrowStripHeight);
        Image1->setGeometry(0, baseHeight_, width(), kSplitArrowStripHeight);
        Image1->show();
        TimerScrollBar->start();
    }
}

void TFormSplitRoute::RemoveSplitList(int index)
{
    // Part 0 cannot be removed, so a left neighbour exists to take the focus.
    if (index <= 0 || index >= MyLists.size())
        return;
    // The focus moves first, because the list about to be deleted may hold it.
    MyLists[index - 1].ListView2_->setFocus();
    delete MyLists[index].Panel1_;
    MyLists.removeAt(index);
    partsBox_->resize(int(MyLists.size()) * kPartWidth, kPartHeight);
}

void TFormSplitRoute::TimerScrollBarTimer()
{
    // At 500 ms a tick, the first eleven ticks toggle the strip and the twelfth, after about six
    // seconds, stops the timer, hides the strip and takes its height away.
    if (++arrowTicks_ >= 12) {
        TimerScrollBar->stop();
        Image1->hide();
        resize(width(), baseHeight_);
        return;
    }
    Image1->setVisible(!Image1->isVisible());
}

void TFormSplitRoute::FillPart(int k)
{
    const TSplitPart &part = model_->Part(k);
    QListWidget *list = MyLists[k].ListView2_;
    // Rebuilding the list or setting its current row can scroll it, so the position is kept and
    // put back at the end.
    const int scroll = list->verticalScrollBar()->value();
    // Silences the selection handler until the list matches the model again.
    guard_ = true;
    list->setUpdatesEnabled(false);
    // Rebuilds only when the count, the first line or the last line differs. The order of the
    // tests matters: once the counts are equal and not zero, both sides have a first and a last
    // row to read.
    if (list->count() != part.rows.size() || list->count() == 0 ||
        list->item(0)->data(Qt::UserRole).toString() != part.rows.first().line ||
        list->item(list->count() - 1)->data(Qt::UserRole).toString() != part.rows.last().line) {
        list->clear();
        for (const TSplitRow &row : part.rows) {
            auto *item = new QListWidgetItem(RouteIcon(row.image), row.name);
            // The full line travels with the item, since the visible name alone would not serve
            // for the comparison above.
            item->setData(Qt::UserRole, row.line);
            list->addItem(item);
        }
    }
    for (int r = 0; r < list->count(); ++r) {
        // The selection always runs to the end of the part: selectedFrom 3 in a part of six rows
        // selects rows 3, 4 and 5, and a negative value selects nothing.
        const bool selected = part.selectedFrom >= 0 && r >= part.selectedFrom;
        if (list->item(r)->isSelected() != selected)
            list->item(r)->setSelected(selected);
    }
    // NoUpdate moves the current row without touching the selection just set.
    if (part.current >= 0)
        list->setCurrentRow(part.current, QItemSelectionModel::NoUpdate);
    list->verticalScrollBar()->setValue(scroll);
    list->setUpdatesEnabled(true);
    guard_ = false;
}

void TFormSplitRoute::Refresh()
{
    // First brings the number of panels in line with the model, then fills them, because FillPart
    // reads MyLists at the model's index.
    while (MyLists.size() < model_->PartCount())
        CreateSplitList(int(MyLists.size()));
    while (MyLists.size() > model_->PartCount())
        RemoveSplitList(int(MyLists.size()) - 1);
    for (int k = 0; k < model_->PartCount(); ++k) {
        FillPart(k);
        DisplayDistance(k);
    }
}

void TFormSplitRoute::DisplayDistance(int part)
{
    if (part >= 0 && part < MyLists.size())
        MyLists[part].Label1_->setText(model_->DisplayDistance(part, useMiles_, unit_));
}

void TFormSplitRoute::ListView2_Click(int part, int row)
{
    // The model decides what a click selects; FillPart then replaces the list's own selection with
    // that result.
    model_->Click(part, row);
    if (part >= 0 && part < MyLists.size())
        FillPart(part);
}

void TFormSplitRoute::SpeedButton1_Click(int part)
{
    // A refused move leaves the model's view as it is and only beeps. After an accepted one
    // everything is redrawn, since a neighbour changes too and the number of parts can differ.
    if (!model_->MoveToPrevious(part))
        return Beep();
    Refresh();
}

void TFormSplitRoute::SpeedButton2_Click(int part)
{
    if (!model_->MoveToNext(part))
        return Beep();
    Refresh();
}

void TFormSplitRoute::DefineNewDistances()
{
    // An Escape from an earlier wait must not end this one.
    escaped_ = false;
    ServicesPageJobs &jobs = *services_.PageJobs;
    if (NuStoppen == 1)
        return;
    // Without the page nothing is asked and the estimates stay on screen.
    if (!jobs.LoadJobPage(kDistanceBrowser, QStringLiteral("Vexa_optwp_calc"))) {
        LastWait = WaitEnd::NoPage;
        return;
    }
    // The points go in before "docalc" is set, so the request finds its data in place.
    jobs.SetJobForm(kDistanceBrowser, QStringLiteral("frmContent_1"), model_->DistancePageText());
    jobs.SetJobField(kDistanceBrowser, QStringLiteral("thisaction"), QStringLiteral("docalc"));

    QString reply;
    {
        ProcessMessagesPause pause;
        waiting_ = true;
        // Clears the flag on the early returns too; left set, it would make keyPressEvent swallow
        // every later Escape.
        const auto waited = qScopeGuard([this] { waiting_ = false; });
        QElapsedTimer clock;
        clock.start();
        // Each round tests for a stop, then for the time limit, and only then reads the reply.
        // With the defaults of 60000 ms and 100 ms this makes at most about 600 reads.
        for (;;) {
            if (NuStoppen == 1 || escaped_) {
                LastWait = WaitEnd::Stopped;
                return;
            }
            if (clock.elapsed() >= DistanceWaitMs) {
                // No answer in time: the estimates stay.
                LastWait = WaitEnd::TimedOut;
                return;
            }
            reply = jobs.JobField(kDistanceBrowser, QStringLiteral("savedistance"));
            if (!reply.isEmpty() || NuStoppen == 1)
                break;
            const qint64 until = clock.elapsed() + PollMs;
            // The condition also watches the stop flags, so closing or Escape does not have to sit
            // out the whole interval.
            WaitUntil([&] { return NuStoppen == 1 || escaped_ || clock.elapsed() >= until; }, PollMs);
        }
    }
    // A stop wins over a reply that arrived at the same time: the window is going, so the model
    // and labels are left alone.
    if (NuStoppen == 1) {
        LastWait = WaitEnd::Stopped;
        return;
    }
    // Emptied so that a later run cannot take this reply for its own.
    jobs.SetJobField(kDistanceBrowser, QStringLiteral("savedistance"), QString());
    LastWait = model_->TakeRoadDistances(reply) ? WaitEnd::Reply : WaitEnd::Empty;
    // Only an answered wait resumes the polling early; the other endings leave it to the
    // destructor.
    ResumePolling();
    for (int k = 0; k < model_->PartCount(); ++k)
        DisplayDistance(k);
}

void TFormSplitRoute::Button1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // This click may be handled inside the distance wait, which sees the flag once control returns
    // to it.
    NuStoppen = 1;
    // Filled before accept, so the texts and their counts are ready when the dialog reports its
    // result.
    state_.NieuweInhoud = model_->PartTexts();
    state_.NieuweInhoudAantalItems = model_->PartCounts();
    QApplication::restoreOverrideCursor();
    QDialog::accept();
}

void TFormSplitRoute::Button2Click()
{
    NuStoppen = 1;
    // Names the base class on purpose: a plain reject() would come back here through the override
    // and recurse without end.
    QDialog::reject();
}

void TFormSplitRoute::reject()
{
    // QDialog calls reject for Escape, so this override makes that key set the stop flag as Cancel
    // does.
    Button2Click();
}

void TFormSplitRoute::keyPressEvent(QKeyEvent *event)
{
    // Escape during the distance wait ends the wait; the window stays with
    // its estimates.
    if (waiting_ && event->key() == Qt::Key_Escape) {
        escaped_ = true;
        event->accept();
        return;
    }
    // Outside the wait, Escape takes the normal dialog route and closes the window through reject.
    QDialog::keyPressEvent(event);
}

void TFormSplitRoute::closeEvent(QCloseEvent *event)
{
    // A running distance wait sees this and ends before the window goes.
    NuStoppen = 1;
    QDialog::closeEvent(event);
}
