// Test programs whose tests show pages set the browser engine up before the
// application object exists, as the program's main does.
#include "Browser.h"
#include "TestHome.h"

void TestApplicationSetup()
{
    CreateGlobalCEFApp();
}
