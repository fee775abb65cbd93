#pragma once
// Stands in for the main window's polling timers: records whether they run
// and how often they were paused and resumed. Registered for its lifetime.

#include "ProcessMessages.h"

struct FakePollingTimers : PollingTimers
{
    FakePollingTimers() { RegisterPollingTimers(this); }
    ~FakePollingTimers() override { RegisterPollingTimers(nullptr); }
    FakePollingTimers(const FakePollingTimers &) = delete;
    FakePollingTimers &operator=(const FakePollingTimers &) = delete;

    bool running = true;
    int pauses = 0, resumes = 0;
    void pausePolling() override { running = false, ++pauses; }
    void resumePolling() override { running = true, ++resumes; }
};
