/*
 * Defines the service classes' destructors out of line; one declared in a header but left without
 * its definition fails at link time.
 */
#include "Services.h"

// The destructors anchor each service's virtual table in this one file.
ServiceCalls::~ServiceCalls() = default;
ServicesMainWindow::~ServicesMainWindow() = default;
ServicesMapPage::~ServicesMapPage() = default;
ServicesEditing::~ServicesEditing() = default;
ServicesRouteFiles::~ServicesRouteFiles() = default;
ServicesNavigator::~ServicesNavigator() = default;
ServicesDevices::~ServicesDevices() = default;
ServicesPlanning::~ServicesPlanning() = default;
// The class's other virtual functions are inline in its header, so only this definition fixes
// where its table is emitted.
ServicesFormats::~ServicesFormats() = default;
ServicesPOIs::~ServicesPOIs() = default;
ServicesLibrary::~ServicesLibrary() = default;
ServicesPreferences::~ServicesPreferences() = default;
ServicesOnline::~ServicesOnline() = default;
