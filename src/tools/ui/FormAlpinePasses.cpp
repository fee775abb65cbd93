/*
 * Builds and runs the window in which alpine passes are chosen singly or by country. The two lists
 * drive each other: a change among the countries sets the checks of the passes anew, while a pass
 * changed by hand clears the countries. Both handlers hang on the lists' change signals, and
 * filling_ marks the changes made by code so that they start no handler. The choices take effect
 * in Button1Click, which applies the passes and writes the settings before it closes the window.
 */
#include "FormAlpinePasses.h"

#include "AlpinePasses.h"

#include "BusyScope.h"
#include "FormVexaState.h"
#include "Services.h"

#include "Language.h"
#include "OverlayFiles.h"
#include "Settings.h"

#include "FormInTaal.h"
#include "PlaceChild.h"
#include "PlainText.h"
#include "SafeFile.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kPassOptions = QStringLiteral("Options");

QString WithoutEllipsis(QString text)
{
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

QString RemoveFirst(QString text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    if (at >= 0)
        text.remove(at, 1);
    return text;
}

QListWidgetItem *CheckItem(QListWidget *list, const QString &text)
{
    // Passing the list to the constructor appends the item and makes the list its owner. The flag
    // and state set afterwards therefore already raise itemChanged, so callers that fill a
    // connected list must have filling_ set.
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

bool IsChecked(const QListWidgetItem *item)
{
    return item->checkState() == Qt::Checked;
}

QStringList CheckedTexts(const QListWidget *list)
{
    QStringList checked;
    for (int i = 0; i < list->count(); ++i) {
        if (IsChecked(list->item(i)))
            checked << list->item(i)->text();
    }
    return checked;
}

void SortWithoutCase(QStringList &texts)
{
    std::sort(texts.begin(), texts.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

} // namespace

TFormAlpinePasses::TFormAlpinePasses(FormVexaState &state, Services &services, bool fromTracksWindow,
                                     QWidget *parent)
    : QDialog(parent), state_(state), services_(services)
{
    // Covers the whole constructor, since an archive of the earlier layout makes it fetch a new
    // one.
    BusyScope hourglass(*services_.MainWindow);
    setObjectName(QStringLiteral("FormAlpinePasses"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The item's caption, whose title the data server gives.
    Label1 = PlainTextLabel(PlaceLabel(this, "Label1", QString(), 8, 8, 250));
    CheckListBox1 = PlaceChild<QListWidget>(this, "CheckListBox1", 8, 28, 250, 260);
    Label1->setBuddy(CheckListBox1);
    Label2 = PlaceLabel(this, "Label2", QString(), 8, 296, 250);
    CheckListBox2 = PlaceChild<QListWidget>(this, "CheckListBox2", 8, 316, 250, 110);
    Label2->setBuddy(CheckListBox2);
    Button1 = PlaceChild<QPushButton>(this, "Button1", 268, 28, 90, 25);
    Button2 = PlaceChild<QPushButton>(this, "Button2", 268, 60, 90, 25);
    Button3 = PlaceChild<QPushButton>(this, "Button3", 268, 100, 90, 25);
    Button4 = PlaceChild<QPushButton>(this, "Button4", 268, 132, 90, 25);
    CheckBox34 = PlaceChild<QCheckBox>(this, "CheckBox34", 8, 434, 350, 20);
    Button1->setDefault(true);
    setFixedSize(366, 462);

    FormInTaal(this, false);
    platform::MakeFolder(OverlayTracksFolder(), platform::NewFile::Private);

    // Caption and label from the main window's item "&Alpine passes...".
    QString item = QStringLiteral("&Alpine passes...");
    // The literal above stays in use when the component is missing or is no action.
    if (const auto *passes = qobject_cast<QAction *>(services_.MainWindow->Component(QStringLiteral("M_Extra_Overlays_Passes"))))
        item = passes->text();
    item = WithoutEllipsis(item);
    // With "&Alpine passes (Alps)..." the title becomes "Alpine passes Alps", while the label
    // below is cut at the parenthesis and reads "&Alpine passes:".
    setWindowTitle(RemoveFirst(RemoveFirst(RemoveFirst(item, u'&'), u'('), u')'));
    const qsizetype open = item.indexOf(u'(');
    // The "&" is kept here on purpose: with the list as the label's buddy it gives the shortcut
    // key to the list.
    Label1->setText((open < 0 ? item : item.left(open)).trimmed() + u':');
    Button1->setText(GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button1"), QStringLiteral("OK")));
    Button2->setText(GetText(QStringLiteral("FormLijstVraag"), QStringLiteral("Button2"), QStringLiteral("Cancel")));

    FillPasses();

    Button3->setText(WithoutEllipsis(
        GetText(QStringLiteral("FormInstallPOI"), QStringLiteral("Button8"), QStringLiteral("&Update..."))));
    SetAllNone(false);
    QStringList countries;
    for (const AlpineCountry &country : AlpineCountries())
        countries << AlpineCountryName(country);
    SortWithoutCase(countries);
    filling_ = true;
    for (const QString &country : std::as_const(countries))
        CheckItem(CheckListBox2, country);
    Label2->setText(GetText(QStringLiteral("Countries"), QStringLiteral("C0"), QStringLiteral("&Countries:")));
    // The settings are numbered by position in AlpineCountries(), not by row, because the rows are
    // sorted by name. APC1 belongs to element 0, so reordering that table would hand stored
    // choices to other countries. Checking a country here leaves the passes as FillPasses set
    // them.
    for (int index = 1; index <= 6; ++index) {
        if (GetMyProfileInt(kPassOptions, QStringLiteral("APC%1").arg(index), 0) != 1)
            continue;
        const QString name = AlpineCountryName(AlpineCountries()[index - 1]);
        for (int i = 0; i < CheckListBox2->count(); ++i) {
            if (CheckListBox2->item(i)->text() == name)
                SetChecked(CheckListBox2->item(i), true);
        }
    }
    filling_ = false;

    // An archive of the earlier layout names no countries: the new one is
    // fetched and the shown passes keep their files under the new names.
    QStringList passes;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        passes << CheckListBox1->item(i)->text();
    // The order of the two tests matters: Button3Click fetches, so it may run only for the earlier
    // layout. When it succeeds it has also refilled the list, which is why the names are read
    // again below; when it fails nothing is migrated.
    if (IsOldPassLayout(passes) && Button3Click()) {
        QStringList fresh;
        for (int i = 0; i < CheckListBox1->count(); ++i)
            fresh << CheckListBox1->item(i)->text();
        const QSet<QString> moved = MigrateOldPassFiles(fresh);
        filling_ = true;
        // Adds checks for the migrated passes and leaves those that FillPasses made.
        for (int i = 0; i < CheckListBox1->count(); ++i) {
            if (moved.contains(CheckListBox1->item(i)->text()))
                SetChecked(CheckListBox1->item(i), true);
        }
        filling_ = false;
    }

    CheckBox34->setChecked(GetMyProfileInt(kPassOptions, QStringLiteral("MTracksDisplay"), 1) == 1);
    CheckBox34->setText(GetText(QStringLiteral("FormOptions"), QStringLiteral("CheckBox34"),
                                QStringLiteral("A&lways display itinerary files on map")));
    // Hiding the box also tells Button1Click not to store it.
    if (fromTracksWindow) {
        CheckBox34->hide();
        setFixedSize(width(), BottomOf(CheckListBox2) + 8);
    }

    // Connected only after all the filling above, so that opening the window runs no handler. From
    // here on, code that changes checks without wanting the consequences has to set filling_.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] {
        if (!filling_)
            CheckListBox1ClickCheck();
    });
    connect(CheckListBox2, &QListWidget::itemChanged, this, [this] {
        if (!filling_)
            CheckListBox2ClickCheck();
    });
    connect(Button1, &QPushButton::clicked, this, &TFormAlpinePasses::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TFormAlpinePasses::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormAlpinePasses::Button4Click);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

void TFormAlpinePasses::SetChecked(QListWidgetItem *item, bool on)
{
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Rebuilds the list from the archive and takes each check from AlpinePassShown, so checks that
// were not yet applied with OK are lost.
void TFormAlpinePasses::FillPasses()
{
    filling_ = true;
    CheckListBox1->clear();
    QStringList passes = AlpinePassesInArchive();
    SortWithoutCase(passes);
    for (const QString &pass : std::as_const(passes))
        SetChecked(CheckItem(CheckListBox1, pass), AlpinePassShown(pass));
    filling_ = false;
}

// The argument says what the next press does: true offers None and stores Tag 1, false offers All
// and stores 0. Button4Click reads the Tag because the caption depends on the language.
void TFormAlpinePasses::SetAllNone(bool none)
{
    Button4->setText(none ? GetText(QStringLiteral("Strings"), QStringLiteral("S105"), QStringLiteral("&None"))
                          : GetText(QStringLiteral("Strings"), QStringLiteral("S104"), QStringLiteral("&All")));
    Button4->setProperty("Tag", none ? 1 : 0);
}

QStringList TFormAlpinePasses::CheckedPasses() const
{
    return CheckedTexts(CheckListBox1);
}

QStringList TFormAlpinePasses::CheckedCountries() const
{
    return CheckedTexts(CheckListBox2);
}

// Leaves filling_ alone, so a real change runs CheckListBox1ClickCheck as a click would. A pass
// already in the wanted state raises no signal and nothing follows; an unknown name is ignored.
void TFormAlpinePasses::CheckPass(const QString &pass, bool on)
{
    const QList<QListWidgetItem *> found = CheckListBox1->findItems(pass, Qt::MatchExactly);
    if (!found.isEmpty())
        SetChecked(found.first(), on);
}

void TFormAlpinePasses::CheckCountry(const QString &country, bool on)
{
    const QList<QListWidgetItem *> found = CheckListBox2->findItems(country, Qt::MatchExactly);
    if (!found.isEmpty())
        SetChecked(found.first(), on);
}

void TFormAlpinePasses::CheckListBox1ClickCheck()
{
    // Without this, unchecking a country would start CheckListBox2ClickCheck, which sets the
    // passes from the remaining countries and so would undo the change the user just made.
    filling_ = true;
    for (int i = 0; i < CheckListBox2->count(); ++i)
        SetChecked(CheckListBox2->item(i), false);
    filling_ = false;
}

// Sets every pass from the checked countries alone, so a pass checked by hand goes off unless it
// belongs to one of them. With no country checked, all passes end unchecked.
void TFormAlpinePasses::CheckListBox2ClickCheck()
{
    filling_ = true;
    QStringList codes;
    for (const AlpineCountry &country : AlpineCountries()) {
        if (CheckedCountries().contains(AlpineCountryName(country)))
            codes << QLatin1String(country.code);
    }
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem *pass = CheckListBox1->item(i);
        bool on = false;
        // One matching code is enough, so a pass that belongs to two countries stays on when only
        // one of them is unchecked.
        for (const QString &code : std::as_const(codes))
            on = on || PassBelongsTo(pass->text(), code);
        SetChecked(pass, on);
    }
    filling_ = false;
    // With every country checked the button offers None, otherwise All.
    SetAllNone(CheckedCountries().size() == CheckListBox2->count());
}

void TFormAlpinePasses::Button4Click()
{
    const bool none = Button4->property("Tag").toInt() == 1;
    // Keeps the country handler from running in the middle of the loop; it would set the passes by
    // country again and uncheck those that belong to none.
    filling_ = true;
    for (QListWidget *list : {CheckListBox1, CheckListBox2}) {
        for (int i = 0; i < list->count(); ++i)
            SetChecked(list->item(i), !none);
    }
    filling_ = false;
    SetAllNone(!none);
}

// On failure the list and its checks stay as they were. The constructor relies on the result to
// decide whether old files can be migrated.
bool TFormAlpinePasses::Button3Click()
{
    BusyScope hourglass(*services_.MainWindow);
    if (!FetchAlpinePasses(state_, services_))
        return false;
    FillPasses();
    SetAllNone(false);
    return true;
}

void TFormAlpinePasses::Button1Click()
{
    BusyScope hourglass(*services_.MainWindow);
    QList<AlpinePassChoice> choices;
    // Unchecked passes are handed over as well, since their files have to go.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        choices << AlpinePassChoice{CheckListBox1->item(i)->text(), IsChecked(CheckListBox1->item(i))};
    ApplyAlpinePasses(choices);
    // Set on each OK, even when no check differs from before.
    routesChanged_ = true;
    state_.lblOptionsChanged.Tag = 1;
    state_.lblOverlaysChanged.Tag = 1;
    for (int i = 0; i < CheckListBox2->count(); ++i) {
        const QListWidgetItem *item = CheckListBox2->item(i);
        // Finds the setting's number by name, the reverse of the lookup in the constructor,
        // because a row in the sorted list says nothing about it.
        for (int index = 1; index <= 6; ++index) {
            if (item->text() == AlpineCountryName(AlpineCountries()[index - 1]))
                WriteMyProfileString(kPassOptions, QStringLiteral("APC%1").arg(index),
                                     IsChecked(item) ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    // isHidden reports only an explicit hide, whereas isVisible would also be false while the
    // window itself is not shown, and the setting would then not be stored.
    if (!CheckBox34->isHidden())
        WriteMyProfileString(kPassOptions, QStringLiteral("MTracksDisplay"),
                             CheckBox34->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    accept();
}
