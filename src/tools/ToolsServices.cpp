#include "ToolsServices.h"

#include "Optimizer.h"
#include "RoadTuning.h"

#include "Services.h"

#include "InputState.h"
#include "ProcessMessages.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

void ConnectOptimizer(TOptimizer &optimizer, Services &services, QWidget *mainWindow)
{
    QPointer<QWidget> window(mainWindow);
    ServicesPageJobs *jobs = &*services.PageJobs;
    optimizer.RoadTuning = [jobs, window](const TLocationsArray &locations) {
        RoadTuningWait wait;
        wait.cancelled = [window] { return window && ESC_Onderbreken(window); };
        wait.timeoutMs = RoadTuningWaitMs();
        return TuneWithGoogleMaps(*jobs, locations, wait);
    };
    optimizer.Pump = [] {
        ProcessMessagesPause pause;
        QCoreApplication::processEvents();
    };
}
