#pragma once
// Child widgets of a dialog laid out in pixels: each made with its component
// name (the name a language file gives its caption) at its place.

#include <QLabel>
#include <QLatin1String>
#include <QString>
#include <QWidget>

// Gives a widget its component name and its place.
inline void PlaceAt(QWidget *w, const char *name, int left, int top, int width, int height)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, width, height);
}

template <typename W>
W *PlaceChild(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *w = new W(parent);
    PlaceAt(w, name, left, top, width, height);
    return w;
}

// The same with its caption: a button, a check box, a label.
template <typename W>
W *PlaceCaptioned(QWidget *parent, const char *name, const QString &text, int left, int top, int width,
                  int height)
{
    auto *w = PlaceChild<W>(parent, name, left, top, width, height);
    w->setText(text);
    return w;
}

// A label one line high, or a wrapping one when it is higher.
inline QLabel *PlaceLabel(QWidget *parent, const char *name, const QString &text, int left, int top,
                          int width, int height = 17)
{
    auto *label = PlaceCaptioned<QLabel>(parent, name, text, left, top, width, height);
    label->setWordWrap(height > 17);
    return label;
}

// The bottom edge of a placed widget in its parent.
inline int BottomOf(const QWidget *w)
{
    return w->y() + w->height();
}
