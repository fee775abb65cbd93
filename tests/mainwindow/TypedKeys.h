#pragma once
// Keys as the window system delivers them when the user types: to the window
// that has the keyboard, which hands them to its open menu, its focused
// control or its shortcuts. With no window holding the keyboard the key
// reaches nothing, as on the screen. (The offscreen platform gives the
// keyboard to a menu while it is open and to no window once it closes; on a
// screen a menu leaves the keyboard with its window, so the window that Qt
// counts as active takes the key then.)
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

inline bool TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow *target = QGuiApplication::focusWindow();
    if (!target && QApplication::activeWindow())
        target = QApplication::activeWindow()->windowHandle();
    if (!target)
        return false;
    QTest::keyClick(target, key, modifiers);
    return true;
}
