#pragma once
// A child widget of a dialog laid out in pixels: made with its component
// name (the name a language file gives its caption) at its place.

#include <QLatin1String>
#include <QWidget>

template <typename W> W *PlaceChild(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, width, height);
    return w;
}
