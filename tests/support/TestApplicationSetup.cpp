#include "TestHome.h"

// Default: nothing to prepare before the application object exists.
__attribute__((weak)) void TestApplicationSetup() {}
