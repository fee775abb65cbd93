/*
 * Takes the access key out of a menu bar item's text while the item is hidden and puts it back
 * when it shows. KeepAccessKeysForShownMenus hangs a filter object on the bar, which owns it; the
 * filter follows the bar's action events and keeps the keyed text in a dynamic property of the
 * action meanwhile. The text functions share one reading of "&", and WithFreeAccessKey builds on
 * the other two.
 */
#include "MenuAccessKeys.h"

#include "FormInTaal.h"

#include <QAction>
#include <QActionEvent>
#include <QMenuBar>
#include <QVariant>

namespace {

class ShownMenuKeys final : public QObject
{
public:
    explicit ShownMenuKeys(QMenuBar *bar) : QObject(bar), bar_(bar)
    {
        bar->installEventFilter(this);
        for (QAction *item : bar->actions())
            Follow(item);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == bar_ && (event->type() == QEvent::ActionChanged || event->type() == QEvent::ActionAdded))
            Follow(static_cast<QActionEvent *>(event)->action());
        return false;
    }

private:
    void Follow(QAction *item)
    {
        // Each setText below brings another ActionChanged to the bar and so back here through
        // eventFilter; the flag ends that recursion.
        if (following_ || !item)
            return;
        following_ = true;
        const QString text = item->text();
        const QVariant keyed = item->property(kKeyedTextProperty);
        if (!item->isVisible()) {
            const QString bare = WithoutAccessKey(text);
            // A new keyed text set while hidden replaces the stored one. A new text without a key
            // leaves the old one stored, and the comparison on showing then drops it.
            if (bare != text) {
                item->setProperty(kKeyedTextProperty, text);
                item->setText(bare);
            }
        } else if (keyed.isValid()) {
            // Unless the text was set anew while the menu was hidden.
            if (text == WithoutAccessKey(keyed.toString()))
                item->setText(keyed.toString());
            item->setProperty(kKeyedTextProperty, QVariant());
        }
        following_ = false;
        // The bar takes its menus' keys anew as it lays itself out.
        bar_->sizeHint();
    }

    QMenuBar *bar_;
    bool following_ = false;
};

} // namespace

QString WithoutAccessKey(const QString &text)
{
    QString bare;
    bare.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            bare += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            // Both marks are consumed together, so the second is not read as a key mark: "Save &&
            // &Exit" gives "Save && Exit".
            bare += QStringLiteral("&&");
            ++i;
        }
    }
    return bare;
}

QChar AccessKeyOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}

QString WithFreeAccessKey(const QString &text, const QSet<QChar> &taken)
{
    const QChar own = AccessKeyOf(text);
    if (!own.isNull() && !taken.contains(own))
        return text;
    const QString bare = WithoutAccessKey(text);
    const auto free = [&](qsizetype i) {
        // "&&" stands for one "&", which is no letter.
        return bare[i].isLetter() && !taken.contains(bare[i].toLower());
    };
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < bare.size() && chosen < 0; ++i) {
        // With "o" taken, "&Open file" passes over "O" and becomes "Open &file".
        if (free(i) && (i == 0 || !bare[i - 1].isLetterOrNumber()))
            chosen = i;
    }
    for (qsizetype i = 0; i < bare.size() && chosen < 0; ++i) {
        if (free(i))
            chosen = i;
    }
    return chosen < 0 ? bare : bare.left(chosen) + u'&' + bare.mid(chosen);
}

void KeepAccessKeysForShownMenus(QMenuBar *bar)
{
    if (bar)
        new ShownMenuKeys(bar);
}
