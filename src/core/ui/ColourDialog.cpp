#include "ColourDialog.h"

#include "Dialogs.h"

#include <QColorDialog>

std::optional<QColor> AskColour(const QColor &preset)
{
    QColorDialog dialog(preset);
    const QString name = QStringLiteral("ColorDialog1");
    dialog.setObjectName(name);
    DialogSeam *seam = CurrentDialogSeam();
    if (!seam || seam->execModal(&dialog, name) != QDialog::Accepted)
        return std::nullopt;
    // A dialog ended from code has no selected colour yet; its current one
    // is the choice.
    const QColor chosen = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QColor QtColour(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor FromQtColour(const QColor &c)
{
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}
