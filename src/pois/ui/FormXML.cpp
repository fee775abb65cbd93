/*
 * Collects the details of one catalogue entry, checks them, and adds them to an existing XML file
 * or writes a new one. Address, map and image show a grey placeholder while empty, which the event
 * filter swaps in and out as the focus moves. Button2Click writes the catalogue first and marks
 * success in the tag of lblCreateFiles. Closing the dialog then passes through done(), which sees
 * that tag and has CreateFiles put the POI file and its icon beside the catalogue where they do
 * not exist yet.
 */
#include "FormXML.h"

#include "CatalogueWriter.h"
#include "POIMessages.h"
#include "Publishing.h"

#include "BusyScope.h"
#include "FormVexaState.h"
#include "Services.h"

#include "ControlTag.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "Language.h"
#include "PlaceChild.h"
#include "SafeFile.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryFile>

namespace {

const QColor kPlaceholderColour(0x80, 0x80, 0x80); // clGray

// Whether files can be made in the folder: a test file made there and
// removed again, under a name no other file has.
bool FolderTakesFiles(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/VexaTestFile.XXXXXX.tmp"));
    return probe.open();
}

void SetTextColour(QLineEdit *field, const QColor &colour)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, colour);
    field->setPalette(palette);
}

// The field sits 16 pixels below its label, so Edit4 with top 168 lies at y 184. EditOV2 is placed
// at that same y to line up with it.
QLineEdit *PlaceField(QWidget *parent, const char *name, const char *caption, const char *labelName, int top,
                      int width = 497)
{
    auto *label = PlaceLabel(parent, labelName, QLatin1String(caption), 8, top, 497);
    auto *field = PlaceChild<QLineEdit>(parent, name, 8, top + 16, width, 21);
    label->setBuddy(field);
    return field;
}

} // namespace

TFormXML::TFormXML(FormVexaState &state, Services &services, QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    setObjectName(QStringLiteral("FormXML"));
    setWindowTitle(QStringLiteral("Publish in XML"));
    setFixedSize(513, 392);

    Label1 = PlaceLabel(this, "Label1", QStringLiteral("Here you can enter the contents and the name of your XML file"),
                        8, 8, 497);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Edit1 = PlaceField(this, "Edit1", "&Description:", "Label2", 36);
    Edit2 = PlaceField(this, "Edit2", "&Note (optional):", "Label3", 80);
    Edit3 = PlaceField(this, "Edit3", "&Group (optional):", "Label4", 124);
    Edit4 = PlaceField(this, "Edit4", "&Url:", "Label5", 168);
    EditOV2 = PlaceChild<QLineEdit>(this, "EditOV2", 465, 184, 40, 21);
    EditOV2->setText(QStringLiteral(".OV2"));
    EditOV2->setReadOnly(true);
    EditOV2->setFocusPolicy(Qt::ClickFocus); // Tab passes it by
    QFont marker = EditOV2->font();
    marker.setBold(true);
    EditOV2->setFont(marker);
    SetTextColour(EditOV2, Qt::red);
    EditOV2->hide();
    Edit5 = PlaceField(this, "Edit5", "&Map:", "Label6", 212);
    Edit6 = PlaceField(this, "Edit6", "&Image (optional):", "Label7", 256);
    Edit7 = PlaceField(this, "Edit7", "&Path and name to your XML file:", "Label8", 300, 465);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("..."), 479, 315, 26, 23);
    Button2 = PlaceCaptioned<QPushButton>(this, "Button2", QStringLiteral("Save"), 349, 356, 75, 25);
    Button3 = PlaceCaptioned<QPushButton>(this, "Button3", QStringLiteral("Cancel"), 430, 356, 75, 25);
    Button2->setDefault(true);
    lblCreateFiles = PlaceLabel(this, "lblCreateFiles", QString(), 8, 360, 0);
    lblCreateFiles->hide();

    // EditOV2 is watched only to pass its focus on to Edit4. The other three need the filter for
    // their placeholders and for completing what was typed.
    for (QLineEdit *field : {Edit4, Edit5, Edit6, EditOV2})
        field->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &TFormXML::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormXML::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);

    // Opening.
    FormInTaal(this, false);
    // The tag is 0 until a catalogue has been written, and 1 from then until done() has handled
    // it.
    SetTag(lblCreateFiles, 0);
    Edit1->setText(TabCaption());
    for (QLineEdit *field : {Edit4, Edit5, Edit6})
        ShowPlaceholder(field);
    // Without an active sheet or a form on it, the proposed name is just ".xml".
    const TTabSheet *sheet = state_.PageControl1.ActivePage();
    const QString document = sheet && sheet->Form ? sheet->Form->Identity.baseName : QString();
    Edit7->setText(document + QLatin1String(".xml"));
}

// Edit4Enter and Edit4Exit recognise a placeholder by comparing it with the field's text, so the
// same field must give the same text each time. Button2Click goes by the leading "[" for the map
// and the image, so translations of S48 and S49 have to keep that bracket.
QString TFormXML::Placeholder(const QLineEdit *field) const
{
    if (field == Edit4)
        return GetText("Strings", "S47",
                       "[Enter the full web path to the POI file here, including password directives etc.]");
    if (field == Edit5)
        return GetText("Strings", "S48", "[Enter the map name to which the POIs belong; e.g. 'France']");
    if (field == Edit6)
        return GetText("Strings", "S49",
                       "[Enter the full web path to the bitmap that belongs to the POI file]");
    return {};
}

// Gives an empty string when no sheet is active. The caption serves as the first description and
// also goes into the published address and the POI file name.
QString TFormXML::TabCaption() const
{
    const TTabSheet *sheet = state_.PageControl1.ActivePage();
    return sheet ? sheet->Caption : QString();
}

void TFormXML::ShowPlaceholder(QLineEdit *field)
{
    field->setText(Placeholder(field));
    SetTextColour(field, kPlaceholderColour);
}

// Takes the colour from the application's palette for this kind of widget, because the field's own
// palette still holds the placeholder grey.
void TFormXML::ShowTyped(QLineEdit *field)
{
    SetTextColour(field, QApplication::palette(field).color(QPalette::Text));
}

// Giving a watched field the focus it did not have also runs Edit4Enter, so a refused placeholder
// is cleared for typing. The void result lets Button2Click write "return Refuse(...)".
void TFormXML::Refuse(QLineEdit *field)
{
    services_.MainWindow->Beep();
    field->setFocus();
}

void TFormXML::Edit4Enter(QLineEdit *field)
{
    if (field->text().trimmed() == Placeholder(field)) {
        field->clear();
        ShowTyped(field);
    }
}

// An empty field gets its placeholder back, and for the map that is all that happens. An image is
// completed silently, while a completed address also beeps, shows the marker and takes the focus
// back so that the user notices the change.
void TFormXML::Edit4Exit(QLineEdit *field)
{
    if (field->text().trimmed().isEmpty()) {
        ShowPlaceholder(field);
        return;
    }
    if (field == Edit6) {
        field->setText(CompletedImageField(field->text()));
        return;
    }
    if (field != Edit4 || field->text().trimmed() == Placeholder(field))
        return;
    bool completed = false;
    field->setText(CompletedAddressField(field->text(), &completed));
    if (!completed)
        return;
    services_.MainWindow->Beep();
    // The narrowing may happen only once, or each completion would take another 40 pixels. Edit4
    // goes from 497 to 457 wide and then ends at x 465, where EditOV2 begins.
    if (!markerShown_) {
        markerShown_ = true;
        Edit4->resize(Edit4->width() - EditOV2->width(), Edit4->height());
    }
    EditOV2->show();
    Edit4->setFocus();
}

bool TFormXML::eventFilter(QObject *watched, QEvent *event)
{
    // Moving the focus on sends EditOV2 a FocusOut, which reaches Edit4Exit but changes nothing
    // there, since its text is not empty and it is neither Edit4 nor Edit6.
    if (watched == EditOV2 && event->type() == QEvent::FocusIn) {
        Edit4->setFocus();
    } else if (event->type() == QEvent::FocusIn) {
        Edit4Enter(static_cast<QLineEdit *>(watched));
    } else if (event->type() == QEvent::FocusOut) {
        Edit4Exit(static_cast<QLineEdit *>(watched));
    }
    // The event is passed on, so the field still does its own focus handling after the texts have
    // been changed.
    return QDialog::eventFilter(watched, event);
}

void TFormXML::Button1Click()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.caption = GetText("Strings", "S51", "Path and name of XML file");
    request.filter = GetText("Strings", "S50", "XML files|*.xml");
    request.confirmReplace = false; // Save asks whether to add to the file or replace it
    const QString proposed = Edit7->text();
    // The typed name is proposed only if its folder accepts files; otherwise the request keeps its
    // default name and folder. A name without a path is resolved against the current directory.
    if (FolderTakesFiles(QFileInfo(proposed).absolutePath())) {
        request.fileName = proposed;
        request.folder = QFileInfo(proposed).absolutePath();
    }
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (!answer.chosen())
        return;
    QString name = answer.path();
    // "shops" becomes "shops.xml", while "shops.XML" stays as it is because the comparison ignores
    // case.
    if (name.right(4).toLower() != QLatin1String(".xml"))
        name += QLatin1String(".xml");
    Edit7->setText(name);
}

// The checks run before anything is written, and the first one that fails puts the focus on its
// field and leaves the dialog open. A text starting with "[" counts as no image, so the untouched
// placeholder passes as an empty optional field.
void TFormXML::Button2Click()
{
    const QString path = Edit7->text().trimmed();
    const QString image = Edit6->text().trimmed();
    const bool hasImage = !image.isEmpty() && !image.startsWith(u'[');
    if (path.isEmpty())
        return Refuse(Edit7);
    if (Edit1->text().trimmed().isEmpty())
        return Refuse(Edit1);
    if (HoldsMarkup(Edit2->text()))
        return Refuse(Edit2);
    const QString address = Edit4->text().trimmed();
    // Both the address as typed and the address formed from it with the tab caption must be
    // publishable, since the caption can bring in characters of its own.
    if (address.isEmpty() || !IsPublishableAddress(address) ||
        !IsPublishableAddress(PublishedSetAddress(Edit4->text(), TabCaption())))
        return Refuse(Edit4);
    const QString map = Edit5->text().trimmed();
    if (map.isEmpty() || Edit5->text().startsWith(u'[') || HoldsMarkup(map))
        return Refuse(Edit5);
    if (hasImage && (!IsPublishableAddress(image) || image.right(4).toLower() != QLatin1String(".bmp")))
        return Refuse(Edit6);

    // The values are matched by position, so their order must follow the members of
    // CatalogueEntry.
    const CatalogueEntry entry{Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(),
                               TabCaption(),  Edit5->text(), Edit6->text()};
    if (QFileInfo(path).isFile()) {
        const int answer = myMessageBox(
            GetText("Questions", "Q19",
                    "This file name already exists.__Do you want to add the data to the existing file?____"
                    "Click 'Yes' to add the data to the existing file.__Click 'No' to replace the file.__"
                    "Click 'Cancel' to do nothing."),
            MsgBox::YesNoCancel | MsgBox::IconQuestion);
        if (answer == MsgBox::IdYes) {
            // If adding fails, the tag stays 0 and the dialog stays open on the file name, so no
            // companion files are made.
            if (!AppendCatalogueEntry(path, entry)) {
                Edit7->setFocus();
                return;
            }
            // The tag must be set before accept(), because accept() calls done(), which reads it.
            SetTag(lblCreateFiles, 1);
            accept();
            return;
        }
        // Cancel, or any answer other than Yes or No, returns to the dialog with nothing written.
        if (answer != MsgBox::IdNo)
            return;
    }
    // A new catalogue needs a full path. The old file, if any, is replaced
    // only by a complete new one.
    if (!QFileInfo(path).isAbsolute())
        return Refuse(Edit7);
    // The folder is tried first, so WriteNewCatalogue is not called where no file can be made.
    if (!FolderTakesFiles(QFileInfo(path).absolutePath()) || !WriteNewCatalogue(path, entry)) {
        ShowPOIMessage("M48", "An error has occurred trying to save the file:", path);
        Edit7->setFocus();
        return;
    }
    SetTag(lblCreateFiles, 1);
    accept();
}

// Accepting and rejecting both end here, and only a written catalogue has set the tag. It is
// cleared before CreateFiles, so a second call cannot repeat the work.
void TFormXML::done(int result)
{
    if (TagOf(lblCreateFiles) == 1) {
        SetTag(lblCreateFiles, 0);
        CreateFiles();
    }
    QDialog::done(result);
}

// Existing files are left alone: the POI file is saved and the icon copied only where none exists
// under that name. An empty name from PublishedPOIFile means there is nothing to make, and the
// icon is skipped as well.
void TFormXML::CreateFiles()
{
    const QString catalogue = Edit7->text().trimmed();
    const QString poiFile = PublishedPOIFile(catalogue, Edit4->text(), TabCaption());
    if (poiFile.isEmpty())
        return;
    if (!QFileInfo::exists(poiFile)) {
        bool saved = false;
        {
            // The inner block ends the busy state before a message can appear.
            BusyScope busy(*services_.MainWindow);
            saved = services_.RouteFiles->SavePOI(poiFile, false);
        }
        if (!saved)
            ShowPOIMessage("M48", "An error has occurred trying to save the file:", poiFile);
    }
    const QString icon = PublishedIconFile(catalogue, Edit6->text());
    // The last four characters are replaced, so "Cafes.ov2" gives "Cafes.bmp" in the same folder.
    // That bitmap is the source of the icon and may be absent, in which case nothing is copied.
    const QString bitmap = poiFile.left(poiFile.size() - 4) + QLatin1String(".bmp");
    if (!icon.isEmpty() && !QFileInfo::exists(icon) && QFileInfo::exists(bitmap))
        platform::CopyFileAtomically(bitmap, icon,
                                     platform::NewFile::Document); // a failed copy is not reported
}
