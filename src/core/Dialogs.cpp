#include "Dialogs.h"

#include <QDebug>

namespace {

// Answers every question as a user who cancels would, and says so in the log.
class NoDialogs final : public DialogSeam
{
public:
    int messageBox(const QString &text, int flags) override
    {
        qWarning("No dialog seam installed; message box not shown: %s", qPrintable(text));
        const int buttons = flags & 0xF;
        if (buttons == MsgBox::YesNo)
            return MsgBox::IdNo;
        if (buttons == MsgBox::Ok)
            return MsgBox::IdOk;
        return MsgBox::IdCancel;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString existingFolder(const QString &, const QString &) override { return {}; }
    bool inputText(const QString &, const QString &, QString *) override { return false; }
    int execModal(QObject *, const QString &name) override
    {
        qWarning("No dialog seam installed; window %s not shown", qPrintable(name));
        return 0;
    }
};

NoDialogs g_noDialogs;
DialogSeam *g_seam = &g_noDialogs;

} // namespace

DialogSeam *CurrentDialogSeam() { return g_seam; }

DialogSeam *InstallDialogSeam(DialogSeam *seam)
{
    DialogSeam *old = g_seam;
    g_seam = seam ? seam : &g_noDialogs;
    return old;
}

int myMessageBox(const QString &text, int flags) { return g_seam->messageBox(text, flags); }
