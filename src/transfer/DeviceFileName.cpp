/*
 * Checks names for files on a navigator and repeats the rename dialog until the name passes the
 * check or the user cancels.
 */
#include "DeviceFileName.h"

#include "FormVexaState.h"
#include "Services.h"

bool IsAcceptableDeviceFileName(const QString &name)
{
    if (name.isEmpty() || name.size() > 200)
        return false;
    // A name such as ". ." is refused, while ".a" passes.
    bool onlyDotsAndBlanks = true;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("?\"/\\<>*|:").contains(c))
            return false;
        if (c != u'.' && c != u' ')
            onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks;
}

QString AskDeviceFileName(FormVexaState &state, Services &services, const QString &tabCaption)
{
    for (;;) {
        state.lblRename.Caption.clear();
        // Cleared before each round, so a 0 after the dialog means cancelled and not a value left
        // from the round before.
        state.lblRename.Tag = 0;
        services.Editing->ShowRenameDialog(u'"' + tabCaption + QStringLiteral("\":"), tabCaption, QString(),
                                           false);
        if (state.lblRename.Tag == 0)
            return QString();
        const QString name = state.lblRename.Caption;
        if (IsAcceptableDeviceFileName(name))
            return name;
    }
}
