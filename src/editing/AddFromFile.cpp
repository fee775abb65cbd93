/*
 * Lets the user pick points from a second file and add them to the current document.
 * AddPointsFromFile asks for the file, has it read into parallel lists of lines and names, and
 * fills the dialog with one row for each line. The dialog writes its picks straight into the
 * form's ListBox3, which it holds by reference. That list is therefore also the result: when it is
 * empty after the dialog, nothing was chosen and nothing is inserted.
 */
#include "AddFromFile.h"

#include "PointInsertion.h"
#include "PointLine.h"

#include "FileFormats.h"
#include "FormVexaState.h"
#include "Services.h"

#include "AppGlobals.h"
#include "DeviceWording.h"
#include "Dialogs.h"
#include "FormInTaal.h"
#include "InetFile.h"
#include "Language.h"
#include "PlaceChild.h"
#include "ListWidths.h"
#include "RouteIcons.h"
#include "Settings.h"
#include "WindowPlacement.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

QString AddFromFileFilter()
{
    return FileDialogFilter(FileDialogKind::AddPoints);
}

QString LineWithoutRowNumber(const QString &line, int row)
{
    TPointLine point;
    if (!ReadPointLine(line, &point))
        return line;
    // The blank belongs to the prefix, so for row 0 the name "12 Mill" does not match "1 " and is
    // kept.
    const QString prefix = QString::number(row + 1) + u' ';
    if (!point.Name.startsWith(prefix))
        return line;
    // Only the name field changes; the rest of the line stays as it was read.
    const qsizetype second = line.indexOf(u'|', line.indexOf(u'|') + 1);
    // The name starts right after the second bar. For row 2, "lon|lat|3 Home|0|" has the prefix "3
    // " and becomes "lon|lat|Home|0|".
    return line.left(second + 1) + line.mid(second + 1 + prefix.size());
}

// The transfer list is kept as a reference and must outlive the dialog.
TFormAddFromFile::TFormAddFromFile(QStringList &transfer, QWidget *parent)
    : QDialog(parent), transfer_(transfer)
{
    setObjectName(QStringLiteral("FormAddFromFile"));
    setWindowTitle(QStringLiteral("Add from file"));
    resize(420, 420);
    Label1 = new QLabel(QStringLiteral("&Select the location(s) you want to add to the list."), this);
    PlaceAt(Label1, "Label1", 8, 8, 404, 18);
    Label2 = new QLabel(QStringLiteral("- Keep Ctrl pressed to select multiple files."), this);
    PlaceAt(Label2, "Label2", 8, 28, 404, 18);
    Label3 = new QLabel(QStringLiteral("- Keep Shift pressed to select multiple concatenated files."), this);
    PlaceAt(Label3, "Label3", 8, 46, 404, 18);
    ListView1 = new QTreeWidget(this);
    PlaceAt(ListView1, "ListView1", 8, 70, 404, 302);
    ListView1->setHeaderHidden(true);
    ListView1->setColumnCount(1);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setIconSize(QSize(16, 16));
    Label1->setBuddy(ListView1);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    PlaceAt(Button1, "Button1", 256, 382, 75, 28);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    PlaceAt(Button2, "Button2", 337, 382, 75, 28);
    connect(Button1, &QPushButton::clicked, this, &TFormAddFromFile::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    FormInTaal(this, false);
    CenterOnMainForm(this);
}

void TFormAddFromFile::AddRow(const QString &name, const QString &line)
{
    // ListBox2 and the tree grow together, so a row's index finds its line. Adding, removing or
    // sorting rows in only one of them would make OK return the wrong points.
    ListBox2.append(line);
    auto *item = new QTreeWidgetItem(ListView1, QStringList{name});
    item->setIcon(0, RouteIcon(GetBasicWayPointType(line)));
}

void TFormAddFromFile::Button1Click()
{
    // Walking the rows, rather than asking for the selected items, keeps the list order whatever
    // order the user clicked in. With nothing selected the dialog still closes, and the transfer
    // list stays as it was.
    for (int row = 0; row < ListView1->topLevelItemCount() && row < ListBox2.size(); ++row) {
        if (ListView1->topLevelItem(row)->isSelected())
            transfer_.append(LineWithoutRowNumber(ListBox2[row], row));
    }
    accept();
}

bool AddPointsFromFile(FormVexaState &F, Services &services)
{
    // Kept so that it can be compared with the current form after the modal dialog. The comparison
    // comes before any use of ListBox3, since a closed form may no longer exist.
    TFormMaps *form = F.CurrentFormMaps;
    if (!form)
        return false;
    if (!CheckInternetConnection())
        return false;
    ServicesMainWindow &window = *services.MainWindow;
    // Every return from here on has to switch the hourglass off again.
    window.ShowHourglass(true);
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.filter = GetText(QStringLiteral("Strings"), QStringLiteral("S28_+"), QString(), false);
    if (request.filter.isEmpty())
        request.filter = AddFromFileFilter();
    request.caption = Text2Garmin(
        GetText(QStringLiteral("Strings"), QStringLiteral("S7"), QStringLiteral("Open File")), false);
    request.folder = MyDialogPath.isEmpty() ? F.VexaDocLocatie : MyDialogPath;
    const QString stored =
        GetMyProfileString(QStringLiteral("Dialog"), QStringLiteral("IndexAdd"), QString());
    bool isNumber = false;
    request.filterIndex = stored.trimmed().toInt(&isNumber);
    // A stored number wins, even one left by another kind of use; without one the index comes from
    // the options: 1 when VexaFileTypeDefault is 1, otherwise 7 or 4 depending on the navigator's
    // mode.
    if (!isNumber) {
        if (GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("VexaFileTypeDefault"), 1) == 1)
            request.filterIndex = 1;
        else
            request.filterIndex = services.Navigator->CurrentGarminMode() != 0 ? 7 : 4;
    }
    const FileDialogAnswer answer = ShowFileDialog(request);
    if (!answer.chosen()) {
        window.ShowHourglass(false);
        return false;
    }
    QString path = answer.path();
    const QString local = services.Navigator->NewNameInCaseFromWPD(path);
    // An empty answer means there is no other name, and the chosen path is used as it is.
    if (!local.isEmpty())
        path = local;

    form->ListBox3.clear();
    TListView lines, names;
    if (!services.RouteFiles->BestandOpenen(path, &lines, &names, nullptr)) {
        window.ShowHourglass(false);
        return false;
    }
    window.ShowHourglass(false);
    // The filter is remembered only after the file was read, so a cancelled dialog or a failed
    // read leaves the earlier choice in place.
    WriteMyProfileString(QStringLiteral("Dialog"), QStringLiteral("IndexAdd"),
                         QString::number(answer.filterIndex));

    {
        TFormAddFromFile dialog(form->ListBox3);
        // The lines decide the number of rows; a line without a matching name gets an empty
        // caption.
        for (int i = 0; i < lines.Count(); ++i)
            dialog.AddRow(i < names.Count() ? names.Items(i).Caption : QString(), lines.Items(i).Caption);
        ListViewBreedte(dialog.ListView1);
        // Emptied right before the dialog runs, so what it holds afterwards comes from this
        // dialog. The result of execModal is not needed, as Cancel simply leaves the list empty.
        form->ListBox3.clear();
        CurrentDialogSeam()->execModal(&dialog, dialog.objectName());
    }
    // The document may have closed while the dialog was open.
    if (F.CurrentFormMaps != form || form->ListBox3.isEmpty())
        return false;
    return InsertTransferList(F, services, true);
}
