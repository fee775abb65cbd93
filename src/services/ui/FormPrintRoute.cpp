/*
 * Shows the route's road book, or the map picture, as a page written to a file and loaded into a
 * browser view, from where it can be printed, opened elsewhere or saved. For a road book the
 * constructor prepares two finished versions, the full one and one with locations only. Each
 * change of options builds shown_ anew from these two, stores the options, writes the file and,
 * when asked, reloads the view. The options window works on its own tick boxes and, depending on
 * its tag, stores the result or leaves it for its caller to fetch.
 */
#include "FormPrintRoute.h"

#include "FormPrint.h"
#include "Printing.h"

#include "FieldPage.h"
#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlaceChild.h"
#include "Settings.h"
#include "TextFiles.h"

#include "SafeFile.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kMinimumWidth = 475;

// The name is joined to PadDocCaption as it stands, so that must end with a separator. The name is
// the same each time, so a new page replaces the former one.
QString PageFile()
{
    return PadDocCaption + QStringLiteral("VexaPrintRoute.html");
}

QString PictureFile()
{
    return PadDocCaption + QStringLiteral("VexaPrintRoute.bmp");
}

// The option each box of the options window stands for.
constexpr RoadBookOption kBoxOption[6] = {NoWaypoints,    NoDestinations,    NoDescriptions,
                                          WaypointTotals, DestinationTotals, RouteTotals};

} // namespace

// --- Options --------------------------------------------------------------

TFormPrintMapOptions::TFormPrintMapOptions(int tag, QWidget *parent, const RoadBookOptions *start)
    : QDialog(parent), tag_(tag)
{
    setObjectName(QStringLiteral("FormPrintMapOptions"));
    setWindowTitle(GetText(QStringLiteral("Forms"), QStringLiteral("FormOptions"), QStringLiteral("Preferences")));
    setFixedSize(420, 206);
    const struct
    {
        const char *key;
        const char *english;
    } texts[6] = {
        {"S108", "Remove indication of waypoints from the list"},
        {"S108_", "Remove indication of destinations from the list"},
        {"S108__", "Remove route descriptions (show locations only)"},
        {"S109", "Show sum of time and distance for each waypoint"},
        {"S110", "Show sum of time and distance for each destination"},
        {"S111", "Show sum of time and distance for the route"},
    };
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "CBox" + QByteArray::number(i);
        CBox[i] = PlaceCaptioned<QCheckBox>(this, name.constData(),
                                            GetText("Strings", texts[i].key, texts[i].english), 12,
                                            10 + 24 * i, 396, 20);
        // The box number is captured by value, because the loop variable is gone when the box is
        // clicked.
        connect(CBox[i], &QCheckBox::toggled, this, [this, i] { boxClicked(i); });
    }
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 252, 172, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 333, 172, 75, 25);
    Button1->setText(GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button1"), QStringLiteral("OK")));
    Button2->setText(GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button2"), QStringLiteral("Cancel")));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormPrintMapOptions::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last, since it needs all six boxes. Without given options, those in the settings are
    // shown.
    show(start ? *start : ReadRoadBookOptions());
}

// Reads the boxes through the same table that show uses, so the order of the boxes need not match
// the order of the options.
RoadBookOptions TFormPrintMapOptions::options() const
{
    RoadBookOptions options{};
    for (int i = 0; i < 6; ++i)
        options[kBoxOption[i]] = CBox[i]->isChecked();
    return options;
}

// Sets the boxes without reacting to them: setChecked emits toggled for a box that changes, and
// boxClicked would then read a half-filled set. The name hides QWidget::show, so a call without
// arguments does not compile in this class.
void TFormPrintMapOptions::show(const RoadBookOptions &options)
{
    adjusting_ = true;
    for (int i = 0; i < 6; ++i)
        CBox[i]->setChecked(options[kBoxOption[i]]);
    adjusting_ = false;
}

void TFormPrintMapOptions::boxClicked(int box)
{
    if (adjusting_)
        return;
    // The clicked box already has its new state here. TickRoadBookOption works on the whole set,
    // and the result is put back into the boxes, so one click may change others.
    RoadBookOptions now = options();
    TickRoadBookOption(now, kBoxOption[box], CBox[box]->isChecked());
    show(now);
}

void TFormPrintMapOptions::Button1Click()
{
    // With another tag the settings stay as they are, and the caller reads options() after the
    // window was accepted.
    if (tag_ == 0)
        WriteRoadBookOptions(options());
    accept();
}

// --- The road book --------------------------------------------------------

TFormPrintRoute::TFormPrintRoute(FormVexaState &state, Services &services, bool printBook, bool printMap,
                                 QWidget *parent)
    : QDialog(parent), state_(state), services_(services), printMap_(printMap)
{
    setObjectName(QStringLiteral("FormPrintRoute"));
    setWindowTitle(QStringLiteral("Vexa"));
    setMinimumWidth(kMinimumWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    auto tool = [&](const char *name, const QString &hint) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(hint);
        button->setToolTip(hint);
        bar->addWidget(button);
        return button;
    };
    SpeedButton1 = tool("SpeedButton1", GetText(QStringLiteral("Form1"), QStringLiteral("SpeedButton5.Hint"),
                                                QStringLiteral("Open")));
    SpeedButton2 = tool("SpeedButton2", GetText(QStringLiteral("Form1"), QStringLiteral("SpeedButton3.Hint"),
                                                QStringLiteral("Save")));
    SpeedButton3 = tool("SpeedButton3", GetText(QStringLiteral("Forms"), QStringLiteral("FormOptions"),
                                                QStringLiteral("Settings")));
    bar->addStretch();
    Button1 = new QPushButton(GetText(QStringLiteral("FormAbout"), QStringLiteral("Button1"), QStringLiteral("Close")),
                              this);
    Button1->setObjectName(QStringLiteral("Button1"));
    bar->addWidget(Button1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormPrintRoute::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormPrintRoute::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TFormPrintRoute::SpeedButton3Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    // The work area, in the main window's state.
    CoverWorkArea(this);
    // Only the maximized and full-screen states are taken over, so a minimized main window does
    // not minimize this one.
    if (auto *main = qobject_cast<QWidget *>(services_.MainWindow->Component(QStringLiteral("FormVexa"))))
        setWindowState(main->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));

    if (printMap_) {
        SpeedButton3->hide();
        // A map page has no options: it is built and written once, and CheckBox2Click leaves it
        // alone.
        shown_ = MapPicturePage();
        writePage();
    } else {
        const bool numbered = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("MWaypoints"), 0) == 2;
        const TTabSheet *tab = state_.PageControl1.ActivePage();
        QString distance = state_.lblDistance.Caption;
        // Only the first point is replaced: where the system uses a decimal comma, "12.5" becomes
        // "12,5".
        const qsizetype dot = distance.indexOf(u'.');
        if (dot >= 0)
            distance.replace(dot, 1, QLocale::system().decimalPoint());
        // Both versions pass through the same steps, so numbering, title and distance stay the
        // same when the options switch between them.
        auto frame = [&](const QString &list) {
            QString page = RoadBookPage(list, printBook);
            if (numbered)
                page = ImagesWithNumbers(page);
            return WithRoadBookTitle(page, tab ? tab->Caption : QString(), distance);
        };
        full_ = frame(services_.MapPage->CurrentPageField(QStringLiteral("roadbookprint")));
        locationsOnly_ = frame(services_.MapPage->CurrentPageField(QStringLiteral("roadbookprintWP")));
        options_ = ReadRoadBookOptions();
        // No reload, as the browser view does not exist yet; this call writes the file that is
        // loaded further down.
        CheckBox2Click(false);
    }

    page_ = CreateFieldPage(this, FieldPageRequest{QStringLiteral("CEFWindowParent1"), true, QString()});
    if (page_) {
        layout->addWidget(page_->view(), 1);
        // The page asks to be printed once it has loaded: the window has done
        // its work when the print is done or not wanted, and closes; after a
        // print that failed (and said why) it stays, to save or open the page.
        page_->setPrintRequestedHandler([this] {
            PrintPageAsked(this, page_.get(), printer_, [this](PrintOutcome outcome) {
                if (outcome != PrintOutcome::Failed)
                    accept();
            });
        });
        // Both branches above have written the file by now, and the print handler is set before
        // the page can ask.
        page_->load(QUrl::fromLocalFile(PageFile()).toString());
    } else {
        // Keeps the button bar at the top when there is no browser view.
        layout->addStretch(1);
    }
}

TFormPrintRoute::~TFormPrintRoute()
{
    // The page goes first: members are destroyed in reverse order, so the printer would otherwise
    // go before the page that may be printing on it.
    page_.reset();
    QFile::remove(PageFile());
}

// Accepting, rejecting and closing the window all pass through here, so the file goes as soon as
// the window closes, even if the object lives on. The destructor covers a window destroyed without
// being closed; removing a file that is already gone does no harm.
void TFormPrintRoute::done(int result)
{
    QFile::remove(PageFile());
    QDialog::done(result);
}

void TFormPrintRoute::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The resize brings a further event, which ends here because the width is then the minimum.
    if (width() < kMinimumWidth)
        resize(kMinimumWidth, height());
}

// The closing line break goes into the file only, not into shown_. A failure has been told to the
// user when this returns false, so callers need no message of their own.
bool TFormPrintRoute::writePage()
{
    if (SaveFileInProperFormat(PageFile(), shown_ + QStringLiteral("\r\n"), 1))
        return true;
    ReportSaveError(PageFile());
    return false;
}

void TFormPrintRoute::CheckBox2Click(bool reload)
{
    if (printMap_)
        return;
    // The options are stored before the page is written, so they are kept even when the writing
    // fails.
    WriteRoadBookOptions(options_);
    // Starts from the two untouched versions, not from the page shown before, so parts that were
    // left out come back when their option is cleared.
    shown_ = ApplyRoadBookOptions(full_, locationsOnly_, options_);
    // A page that could not be written is not reloaded.
    if (writePage() && reload && page_)
        page_->load(QUrl::fromLocalFile(PageFile()).toString());
}

void TFormPrintRoute::ApplyOptions(const RoadBookOptions &options)
{
    options_ = options;
    CheckBox2Click(true);
}

void TFormPrintRoute::SpeedButton1Click()
{
    // Writes the file again from the current options, so the page opened elsewhere matches them.
    // The map's file is the one the constructor wrote.
    if (!printMap_)
        CheckBox2Click(false);
    services_.MainWindow->OpenLocalFile(PageFile());
}

void TFormPrintRoute::SpeedButton2Click()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.caption = SpeedButton2->toolTip();
    request.filter = printMap_ ? QStringLiteral("Bitmaps|*.bmp")
                               : GetText(QStringLiteral("Strings"), QStringLiteral("S28___"),
                                         QStringLiteral("Excel CSV Files (;)|*.csv|Excel CSV Files (,)|*.csv"));
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (!answer.chosen())
        return;
    const QString extension = printMap_ ? QStringLiteral(".bmp") : QStringLiteral(".csv");
    QString path = answer.path();
    // The case of the ending does not matter: "Trip.CSV" stays as it is, while "Trip" becomes
    // "Trip.csv" and may then meet an existing file.
    if (path.right(4).toLower() != extension) {
        path += extension;
        // The dialog asked about the name as typed, not about this one.
        if (!MayReplace(path))
            return;
    }
    if (printMap_) {
        // The picture's own file was chosen as the target, so there is nothing to copy.
        if (path.compare(PictureFile(), Qt::CaseInsensitive) == 0)
            return;
        QFile picture(PictureFile());
        // If the picture cannot be opened, nothing is written, and the message names the file the
        // user asked for.
        if (!picture.open(QIODevice::ReadOnly) ||
            !platform::WriteFileAtomically(path, picture.readAll(), platform::NewFile::Document))
            ReportSaveError(path);
        return;
    }
    // The filter index counts from 1, so the first CSV entry gives semicolons and any other value
    // gives commas.
    const QChar delimiter = answer.filterIndex == 1 ? u';' : u',';
    // The page as shown, with the options now chosen.
    if (!platform::WriteFileAtomically(path, CsvBytes(RoadBookToCsv(shown_, delimiter)),
                                       platform::NewFile::Document))
        ReportSaveError(path);
}

void TFormPrintRoute::SpeedButton3Click()
{
    // Tag 1 keeps the options window away from the settings. It starts from this window's options
    // and does not change them, so Cancel leaves everything as it was; after OK, ApplyOptions
    // stores them and reloads the page.
    TFormPrintMapOptions options(1, this, &options_);
    if (CurrentDialogSeam()->execModal(&options, options.objectName()) == QDialog::Accepted)
        ApplyOptions(options.options());
}
