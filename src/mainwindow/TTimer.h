#pragma once

#include <QTimer>

// A timer of a window with the Tag it carries as state.
class TTimer : public QTimer
{
    Q_OBJECT
public:
    using QTimer::QTimer;
    int Tag = 0;
};
