#pragma once
// The component name a language file may use for a widget of the tip windows.

#include <QString>

template <typename W>
W *TipNamed(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
