#pragma once
// The start of a read driver. Built lean (the default), it makes the
// application object the reading needs and nothing else; built with
// VEXA_BENCH_AS_PROGRAM (the "_as_program" drivers of bench/CMakeLists.txt,
// linked against everything the route planner links) it starts as the route
// planner's main does before its window: the browser engine set up, the
// program's application object, the page rendering chosen. The benchmarks
// give both figures, so that a reading bar also shows the start a user gets.
#include <QCoreApplication>

#ifdef VEXA_BENCH_AS_PROGRAM
#include "Browser.h"
#include "PageRendering.h"
#include "VexaApplication.h"

template <typename LeanApplication>
class DriverStart
{
public:
    DriverStart(int &argc, char **argv)
    {
        CreateGlobalCEFApp();
        HandApplicationToEngine(new VexaApplication(argc, argv));
        ChoosePageRendering();
    }
    ~DriverStart() { ShutDownBrowserEngine(); }
    DriverStart(const DriverStart &) = delete;
    DriverStart &operator=(const DriverStart &) = delete;
};
#else
template <typename LeanApplication>
class DriverStart
{
public:
    DriverStart(int &argc, char **argv) : application_(argc, argv) {}

private:
    LeanApplication application_;
};
#endif
