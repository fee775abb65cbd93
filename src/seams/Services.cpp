/*
 * Gives the service classes their shared helpers and out-of-line destructors. The two report
 * functions show an information box for the do-nothing services, and a count shared by two
 * functions tracks open hourglass scopes. Each NoteHourglassScope(true) needs a matching false, or
 * HourglassHeldBeneath answers wrongly from then on.
 */
#include "Services.h"

#include "Dialogs.h"
#include "Settings.h"

bool ReportFormatNotAvailable(const QString &ending)
{
    myMessageBox(QStringLiteral("Files of the type \"%1\" cannot be opened yet: reading this format is not "
                                "available in this version.")
                     .arg(ending),
                 MsgBox::IconInformation);
    // The constant false lets a caller pass it on as its own answer; ServicesFormats::Read turns
    // it into 0.
    return false;
}

bool ReportFeatureNotAvailable(const QString &feature)
{
    myMessageBox(QStringLiteral("\"%1\" is not available in this version.").arg(feature),
                 MsgBox::IconInformation);
    return false;
}

// The destructors anchor each service's virtual table in this one file.
ServiceCalls::~ServiceCalls() = default;
ServicesMainWindow::~ServicesMainWindow() = default;

namespace {
int g_hourglassScopes = 0;
} // namespace

void NoteHourglassScope(bool open)
{
    // Scopes can nest, hence a count: after open, open, close it is 1 and the outer scope still
    // counts.
    g_hourglassScopes += open ? 1 : -1;
}

bool HourglassHeldBeneath()
{
    return g_hourglassScopes > 0;
}

int BusyCursorWaitMs()
{
    constexpr int kDefaultMs = 60000;
    const int ms = GetMyProfileInt(QStringLiteral("Options"), QStringLiteral("BusyWaitMs"), kDefaultMs);
    // Zero passes through, while a negative setting such as -5 gives 60000.
    return ms >= 0 ? ms : kDefaultMs;
}
ServicesMapPage::~ServicesMapPage() = default;
ServicesMapEvents::~ServicesMapEvents() = default;
ServicesEditing::~ServicesEditing() = default;
ServicesRouteFiles::~ServicesRouteFiles() = default;
ServicesNavigator::~ServicesNavigator() = default;
ServicesDevices::~ServicesDevices() = default;
ServicesPlanning::~ServicesPlanning() = default;
ServicesPageJobs::~ServicesPageJobs() = default;
ServicesFormats::~ServicesFormats() = default;
ServicesPOIs::~ServicesPOIs() = default;
ServicesLibrary::~ServicesLibrary() = default;
ServicesPreferences::~ServicesPreferences() = default;
ServicesOnline::~ServicesOnline() = default;
