/*
 * Keeps the mark in a Qt dynamic property, so any QObject can carry one without subclassing.
 */
#include "ControlTag.h"

#include <QObject>
#include <QVariant>

namespace {
constexpr char kTag[] = "Tag";
}

int TagOf(const QObject *control)
{
    return control ? control->property(kTag).toInt() : 0;
}

void SetTag(QObject *control, int tag)
{
    if (control)
        control->setProperty(kTag, tag);
}
