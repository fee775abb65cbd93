#pragma once
// Whether a window shows its texts whole and as the user should read them:
// every caption of a label, button, check box, radio button, group box and tab
// fits the room its widget gives it, no label shows a bare access-key "&",
// no caption is a component name or a format's placeholder, and the window is
// wide enough for its title in a title bar.
//
// The window is measured as it stands: show it (offscreen) first, so its
// layouts have placed their widgets.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace wholetexts {

// A caption as shown: "&&" is one "&", a single "&" marks the access key.
inline QString Shown(const QString &caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

inline QString NameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A caption that is a component name, a language key or a format's
// placeholder instead of the text meant for the user.
inline bool IsRaw(const QWidget *w, const QString &caption)
{
    static const QRegularExpression placeholder(QStringLiteral("%[0-9sd]"));
    return (!w->objectName().isEmpty() && caption == w->objectName()) || caption.contains(placeholder);
}

} // namespace wholetexts

// Room the title bar keeps for the window's icon, its buttons and margins.
inline constexpr int kTitleBarFurniture = 100;

// The width a title bar needs to show the title whole (the desktop writes it
// in a bold face of the program's font).
inline int TitleWidth(const QString &title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarFurniture;
}

// What the window shows cut or raw, one line each ("Label1: cut"); empty
// when every text is whole.
inline QStringList CutTexts(QWidget *window)
{
    using namespace wholetexts;
    QStringList found;
    auto report = [&found](const QWidget *w, const QString &text, const char *what) {
        found << QStringLiteral("%1 \"%2\": %3").arg(NameOf(w), text, QLatin1String(what));
    };
    if (window->isWindow() && !window->windowTitle().isEmpty() &&
        TitleWidth(window->windowTitle()) > qMax(window->width(), window->minimumWidth()))
        report(window, window->windowTitle(), "title wider than the window");
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
                continue;
            if (IsRaw(label, text))
                report(label, text, "raw");
            else if (!label->buddy() && text.contains(u'&') && !text.contains(QStringLiteral("&&")) &&
                     label->textFormat() != Qt::PlainText)
                report(label, text, "shows its access-key mark");
            if (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                  : label->sizeHint().width() > label->width())
                report(label, text, "cut");
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            const QString title = Shown(box->title());
            if (!title.isEmpty() && box->fontMetrics().horizontalAdvance(title) + 16 > box->width())
                report(box, title, "cut");
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                const QString text = Shown(bar->tabText(i));
                const QRect tab = bar->tabRect(i);
                if (tab.left() < 0 || tab.right() > bar->width() ||
                    tab.width() < bar->fontMetrics().horizontalAdvance(text))
                    report(bar, text, "tab cut");
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            const QString text = button->text();
            if (text.isEmpty() || !(qobject_cast<QPushButton *>(w) || qobject_cast<QCheckBox *>(w) ||
                                    qobject_cast<QRadioButton *>(w)))
                continue;
            if (IsRaw(button, text))
                report(button, text, "raw");
            int needed = button->sizeHint().width();
            if (qobject_cast<QPushButton *>(w)) {
                // A push button's own hint keeps a least width; the text needs
                // only its own room inside the frame.
                needed = 0;
                const QStringList lines = Shown(text).split(u'\n');
                for (const QString &line : lines)
                    needed = qMax(needed, button->fontMetrics().horizontalAdvance(line) + 4);
                if (lines.size() * button->fontMetrics().lineSpacing() > button->height())
                    report(button, text, "lines cut");
                if (!button->icon().isNull())
                    needed += button->iconSize().width() + 4;
            }
            if (needed > button->width())
                report(button, text, "cut");
        }
    }
    return found;
}

// Expects the window's texts whole, listing what is not.
inline void ExpectTextsWhole(QWidget *window)
{
    const QStringList cut = CutTexts(window);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// One window of a table: its name in the test's output and how it is made.
struct WindowToOpen
{
    const char *name;
    std::function<QWidget *()> open;
};

// Makes and shows each window of the table and expects its texts whole.
inline void ExpectTextsWhole(const std::vector<WindowToOpen> &windows)
{
    for (const WindowToOpen &w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QWidget> window(w.open());
        window->show();
        ExpectTextsWhole(window.get());
    }
}
