/*
 * Lets the user choose what to print or save, and prints a loaded page on the printer picked in a
 * dialog. TFormPrint only leaves the choice as a number in the shared state's DoMyPrint and closes
 * as accepted. TFormPrint2 loads a filled page and, when the page asks for it, hands it to
 * PrintPageAsked. The printer object belongs to the asking window, because it has to outlive the
 * call until the page reports its result.
 */
#include "FormPrint.h"

#include "FormPrintRoute.h"
#include "Printing.h"

#include "FieldPage.h"
#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlaceChild.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The caller's printer pointer doubles as the busy mark: it is set here and emptied on cancel or
// when the print ends. It is held by reference in the callback, so it must live as long as the
// window does.
void PrintPageAsked(QWidget *window, FieldPage *page, std::unique_ptr<QPrinter> &printer,
                    std::function<void(PrintOutcome)> done)
{
    // A page that asks again while it prints is not printed twice.
    if (!page || printer) {
        // A missing page is reported at once. A repeated request returns without calling done,
        // since the first request still reports its own outcome.
        if (!page)
            done(PrintOutcome::Failed);
        return;
    }
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), window);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // The printer is already set while the dialog is open, so a request arriving in the meantime
    // is turned away as well.
    if (CurrentDialogSeam()->execModal(&dialog, dialog.objectName()) != QDialog::Accepted) {
        printer.reset();
        done(PrintOutcome::Cancelled);
        return;
    }
    // Taken now because the callback drops the printer before it needs the name. Empty means that
    // the output is not a PDF file.
    const QString pdf = printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
    QPointer<QWidget> alive(window);
    auto finished = [&printer, alive, done, pdf](bool ok) {
        // If the window is gone, its printer pointer is gone too, so neither may be touched.
        if (!alive)
            return;
        // Emptied before the message and done, so that the page can ask for another print after a
        // failure.
        printer.reset();
        if (!ok && !pdf.isEmpty())
            ReportSaveError(pdf);
        else if (!ok)
            myMessageBox(GetText(QStringLiteral("Messages"), QStringLiteral("PrintFailed"),
                                 QStringLiteral("The printer did not take the page. Check the printer and print "
                                                "again, or save the page instead.")),
                         MsgBox::IconWarning);
        done(ok ? PrintOutcome::Printed : PrintOutcome::Failed);
    };
    // When the print does not start, the callback is run here, so that the printer is released and
    // done still gets an outcome.
    if (!page->print(printer.get(), finished))
        finished(false);
}

// --- The choice -----------------------------------------------------------

TFormPrint::TFormPrint(FormVexaState &state, Services &services, bool saving, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormPrint"));
    setWindowTitle(QStringLiteral("Print"));
    setFixedSize(330, 118);
    Label1 = PlaceCaptioned<QLabel>(this, "Label1", QStringLiteral("&Select what you want to print:"), 8, 8, 280, 16);
    ComboBox1 = PlaceChild<QComboBox>(this, "ComboBox1", 8, 28, 280, 24);
    Label1->setBuddy(ComboBox1);
    SpeedButton1 = PlaceChild<QToolButton>(this, "SpeedButton1", 294, 28, 26, 24);
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Settings"));
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("OK"), 164, 84, 75, 25);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Cancel"), 245, 84, 75, 25);
    Button1->setDefault(true);
    FormInTaal(this, false);
    SpeedButton1->setToolTip(GetText(QStringLiteral("Forms"), QStringLiteral("FormOptions"), SpeedButton1->toolTip()));

    // The order of the entries matters: the list position plus one goes into DoMyPrint, and
    // ComboBox1Select tests positions 3 and 4. An entry put in between would shift both.
    ComboBox1->addItem(GetText(QStringLiteral("Strings"), QStringLiteral("S150"),
                               QStringLiteral("File information and waypoints with notes")));
    ComboBox1->addItem(GetText(QStringLiteral("Strings"), QStringLiteral("S151"), QStringLiteral("File information")));
    ComboBox1->addItem(
        GetText(QStringLiteral("Strings"), QStringLiteral("S152"), QStringLiteral("Waypoints with notes")));
    ComboBox1->addItem(GetText(QStringLiteral("Strings"), QStringLiteral("S153"), QStringLiteral("Roadbook")));
    if (saving) {
        setWindowTitle(GetText(QStringLiteral("Form1"), QStringLiteral("SpeedButton3.Hint"), QStringLiteral("Save")));
        Label1->setText(GetText(QStringLiteral("FormPrint"), QStringLiteral("Label1_"),
                                QStringLiteral("&Select what you want to save:")));
    } else {
        // Added last, so leaving it out when saving moves no other entry.
        ComboBox1->addItem(GetText(QStringLiteral("Strings"), QStringLiteral("S154"), QStringLiteral("Map with route")));
    }
    ComboBox1->setCurrentIndex(0);
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Select(); });
    connect(Button1, &QPushButton::clicked, this, &TFormPrint::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormPrint::SpeedButton1Click);
    // The activated signal comes only from the user's own choice, not from setCurrentIndex, so the
    // first state of the buttons is set by hand.
    ComboBox1Select();
}

void TFormPrint::ComboBox1Select()
{
    const int choice = ComboBox1->currentIndex();
    SpeedButton1->setVisible(choice == 3);
    // The road book and the map come from the calculated route.
    const bool fromRoute = choice == 3 || choice == 4;
    const TFormMaps *form = state_.CurrentFormMaps;
    // The first three entries can always be confirmed. The road book and the map need a current
    // maps form whose SpeedButton7 is enabled; with no such form OK stays disabled.
    Button1->setEnabled(!fromRoute || (form && form->SpeedButton7.Enabled));
}

void TFormPrint::Button1Click()
{
    // Checks again, as the route may have changed since the entry was chosen.
    ComboBox1Select();
    if (!Button1->isEnabled())
        return;
    // For example, "Roadbook" at position 3 is stored as 4.
    state_.DoMyPrint = ComboBox1->currentIndex() + 1;
    accept();
}

void TFormPrint::SpeedButton1Click()
{
    // Tag 0 makes the options window store its choice in the settings itself, so nothing is
    // fetched from it here.
    TFormPrintMapOptions options(0, this);
    CurrentDialogSeam()->execModal(&options, options.objectName());
}

// --- The print window -----------------------------------------------------

TFormPrint2::TFormPrint2(const QString &pageFile, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPrint2"));
    setWindowTitle(GetText(QStringLiteral("Forms"), QStringLiteral("FormPrint"), QStringLiteral("Print")));
    resize(1060, 725);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = CreateFieldPage(this, FieldPageRequest{QStringLiteral("CEFWindowParentPrint"), true, QString()});
    // Without a browser view the window stays empty and no print is asked for.
    if (!page_)
        return;
    layout->addWidget(page_->view());
    // The page prints itself once loaded; the window closes when it is done,
    // and stays with the message when it could not print.
    page_->setPrintRequestedHandler([this] {
        PrintPageAsked(this, page_.get(), printer_, [this](PrintOutcome outcome) {
            if (outcome != PrintOutcome::Failed)
                accept();
        });
    });
    // Loaded only after the handler is set, so that the page's print request finds it in place.
    page_->load(QUrl::fromLocalFile(pageFile).toString());
}

TFormPrint2::~TFormPrint2() = default;
