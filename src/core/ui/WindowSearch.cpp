/*
 * Walks the program's widget tree and returns the first widget that a test accepts. SearchBelow
 * does the walk, and the two public searches differ only in the test they hand it: one on the
 * text, the other on class name and text. The dialog folder is read directly from a QFileDialog,
 * without a search.
 */
#include "WindowSearch.h"

#include "AppGlobals.h"

#include <QApplication>
#include <QFileDialog>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace {

constexpr int MaxWindowText = 255;

// A window's own text: its title, or for a control the text it shows.
QString WindowText(const QWidget *widget)
{
    QString text = widget->windowTitle();
    // Only controls fall back to their properties; a top-level window without a title keeps an
    // empty text.
    if (text.isEmpty() && !widget->isWindow()) {
        for (const char *property : {"text", "currentText"}) {
            const QVariant value = widget->property(property);
            if (value.canConvert<QString>()) {
                text = value.toString();
                break;
            }
        }
    }
    return text.left(MaxWindowText);
}

QList<QWidget *> ChildWindows(QWidget *start)
{
    // A null start occurs only on the outermost call, since the recursion passes real children.
    if (!start)
        return QApplication::topLevelWidgets();
    return start->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

using Accept = std::function<bool(const QWidget *)>;

QWidget *SearchBelow(QWidget *start, const Accept &accept)
{
    for (QWidget *child : ChildWindows(start)) {
        // Going down before testing the child makes the innermost match win over the window around
        // it.
        if (QWidget *found = SearchBelow(child, accept))
            return found;
        if (accept(child))
            return child;
    }
    return nullptr;
}

} // namespace

bool WindowTextMatches(const QString &text, const QString &pattern)
{
    const bool anyBefore = pattern.startsWith(u'*');
    // A lone "*" counts as a leading star only, so the one character is not taken off twice.
    const bool anyAfter = pattern.size() > 1 && pattern.endsWith(u'*');
    const QString part =
        pattern.mid(anyBefore ? 1 : 0, pattern.size() - int(anyBefore) - int(anyAfter)).trimmed();
    if (anyBefore && anyAfter)
        return text.contains(part);
    if (anyAfter)
        return text.startsWith(part);
    if (anyBefore) {
        // Only the first occurrence counts: "*ab" matches "xab", but not "ab-ab", where it is
        // found at 0 and 0 + 2 is not 5.
        const qsizetype at = text.indexOf(part);
        return at >= 0 && at + part.size() == text.size();
    }
    return text == part;
}

QWidget *FindWindowLike(QWidget *start, const QString &pattern)
{
    return SearchBelow(start, [&](const QWidget *w) { return WindowTextMatches(WindowText(w), pattern); });
}

QWidget *GetPathHandleFromDialog(QWidget *start, const QString &classPattern)
{
    return SearchBelow(start, [&](const QWidget *w) {
        return WindowTextMatches(QString::fromLatin1(w->metaObject()->className()).left(MaxWindowText),
                                 classPattern) &&
               WindowText(w).contains(u'/');
    });
}

QString GetPathFromDialog(QWidget *dialog)
{
    // Cleared first, so that another kind of window does not leave the previous dialog's folder
    // behind.
    MyDialogPath.clear();
    if (const auto *fileDialog = qobject_cast<QFileDialog *>(dialog))
        MyDialogPath = fileDialog->directory().absolutePath();
    return MyDialogPath;
}
