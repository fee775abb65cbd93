#include "TrailColourDialog.h"

#include "Dialogs.h"

#include <QColorDialog>

std::optional<QColor> AskTrailColour(const QColor &preset)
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
