/*
 * Builds two hint windows about Garmin POI files, each with a box that stops the hint. Both leave
 * the closing to CloseWrites, which stores the choice; the setting is written here but not read,
 * so whoever shows a window has to look at it first. The texts are placed in English and
 * translated by FormInTaal, and the steps that depend on the final wording come after it.
 */
#include "FormGpiHints.h"

#include "DeviceWording.h"
#include "FormInTaal.h"
#include "PlaceChild.h"
#include "Settings.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>

namespace {

// Close writes section/key "0" when the box is checked.
void CloseWrites(QDialog *dialog, QPushButton *close, QCheckBox *box, const QString &section, const QString &key)
{
    // The pointers and strings are captured by value, because the click comes long after this
    // function has returned. With the dialog as context the connection ends when the dialog does.
    QObject::connect(close, &QPushButton::clicked, dialog, [=] {
        // An unchecked box writes nothing and leaves the setting as it was. Closing with Escape
        // does not pass here, so a checked box then has no effect.
        if (box->isChecked())
            WriteMyProfileString(section, key, QStringLiteral("0"));
        dialog->accept();
    });
}

} // namespace

TFormGpiImage::TFormGpiImage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGpiImage"));
    setWindowTitle(QStringLiteral("Add an image to your POI"));
    setFixedSize(440, 150);
    Label1 = PlaceLabel(this, "Label1", QStringLiteral("You can only add bitmap images (*.bmp) to your POI."), 12,
                        12, 416);
    Label2 = PlaceLabel(this, "Label2",
                        QStringLiteral("For older Garmin types, we recommend a (maximum) image size of 24 x 24."),
                        12, 38, 416);
    Label3 = PlaceLabel(this, "Label3",
                        QStringLiteral("For newer Garmin types, we recommend a (maximum) image size of 48 x 48."),
                        12, 58, 416);
    CheckBox1 = PlaceCaptioned<QCheckBox>(this, "CheckBox1", QStringLiteral("&Do not show this message again"),
                                          12, 116, 300, 20);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("Close"), 353, 113, 75, 25);
    Button1->setDefault(true);
    CloseWrites(this, Button1, CheckBox1, QStringLiteral("Options"), QStringLiteral("GarminImgMsg"));

    FormInTaal(this, false);
    // Works on the translated texts, so it has to follow FormInTaal. These two labels are the ones
    // that speak of Garmin types.
    for (QLabel *label : {Label2, Label3})
        label->setText(Text2Garmin(label->text(), true));
}

TFormGpiPossible::TFormGpiPossible(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGpiPossible"));
    setWindowTitle(QStringLiteral("POI File Format"));
    const char *const texts[] = {
        "You are about to save your POI file using the CSV format.",
        "Did you know that you can use the GPI format as well?",
        "It is a lot easier to use the GPI file format.",
        "You can add an image and (if you want) a warning sound and distance.",
        "And the most convenient of all: it can be uploaded to your device directly.",
        "Ready to use!",
    };
    // Addresses of the members, so that the loop can fill them in. This list and the texts must
    // keep the same length and order, and the loop's count must match.
    QLabel **labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "Label" + QByteArray::number(i + 1);
        *labels[i] = PlaceLabel(this, name.constData(), QLatin1String(texts[i]), 8, 12 + i * 22, 400);
    }
    // Six lines of 22 from y 12 end at 144, which puts the box at 156 and the button at 184.
    CheckBox1 = PlaceCaptioned<QCheckBox>(this, "CheckBox1", QStringLiteral("&Don't show this message again"), 8,
                                          12 + 6 * 22 + 12, 300, 20);
    Button1 = PlaceCaptioned<QPushButton>(this, "Button1", QStringLiteral("Close"), 0, 12 + 6 * 22 + 40, 75, 25);
    Button1->setDefault(true);
    CloseWrites(this, Button1, CheckBox1, QStringLiteral("Main"), QStringLiteral("GpiInfo"));

    // The window as wide as its widest line, translated.
    FormInTaal(this, false);
    int widest = 0;
    for (QLabel **label : labels) {
        (*label)->adjustSize();
        widest = std::max(widest, (*label)->width());
    }
    // Leaves 8 pixels on each side and 12 below the button. A widest line of 380 gives a width of
    // 396; the button's bottom edge at 208 gives a height of 220.
    setFixedSize(widest + 16, Button1->geometry().bottom() + 12);
    CheckBox1->resize(widest, CheckBox1->height());
    // Uses the width just set, so it has to come last: 396 - 8 - 75 puts the button at x 313.
    Button1->move(width() - 8 - Button1->width(), Button1->y());
}
