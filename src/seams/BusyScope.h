#pragma once
// The hourglass around a command, and the main window switched off while it
// runs when asked: both back on every way out, an exception included.

#include "FormVexaState.h"
#include "ServicesMainWindow.h"

class BusyScope
{
public:
    enum WindowUse {
        KeepWindow,    // the window as it is
        WindowOff,     // off now, on again at the end
        WindowOnAtEnd, // on again at the end (the command switched it off)
    };

    explicit BusyScope(ServicesMainWindow &window, WindowUse use = KeepWindow) : window_(window), use_(use)
    {
        NoteHourglassScope(true);
        window_.ShowHourglass(true);
        if (use_ == WindowOff)
            window_.EnableEnvironment(false, false);
    }
    ~BusyScope()
    {
        NoteHourglassScope(false);
        try {
            if (use_ != KeepWindow)
                window_.EnableEnvironment(true, false);
            window_.ShowHourglass(false);
        } catch (...) {
            // The watchdog timer switches the window on when this could not.
        }
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    ServicesMainWindow &window_;
    WindowUse use_;
};

// The busy window without its Cancel button while a device is read, saying
// text (empty: "Busy..."): closed, and the button given back, on every way
// out.
class BusyMessageScope
{
public:
    BusyMessageScope(FormVexaState &state, ServicesMainWindow &window, const QString &text = QString())
        : state_(state), window_(window)
    {
        state_.HideCancelButton = 1;
        if (text.isEmpty())
            window_.ShowBusyMsg(true);
        else
            window_.ShowBusyMsgSaying(text);
    }
    ~BusyMessageScope()
    {
        window_.ShowBusyMsg(false);
        state_.HideCancelButton = 0;
    }
    BusyMessageScope(const BusyMessageScope &) = delete;
    BusyMessageScope &operator=(const BusyMessageScope &) = delete;

private:
    FormVexaState &state_;
    ServicesMainWindow &window_;
};
