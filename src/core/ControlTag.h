#pragma once
// The whole-number Tag of a control: marks that one operation leaves for
// another on a window's (often hidden) controls. Kept as the object's
// dynamic property "Tag"; a control that never got one has Tag 0.

class QObject;

int TagOf(const QObject *control); // 0 for a null control
void SetTag(QObject *control, int tag);
