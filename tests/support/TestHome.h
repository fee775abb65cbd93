#pragma once
#include <QString>

// The private home folder of this test process (HOME points here).
QString TestHome();

// Called by the GUI test main before the QApplication exists; the default does
// nothing. Test programs registered with ENGINE link EngineTestSetup.cpp,
// which sets the browser engine up here; a program of its own (ALONE) may
// give its own definition instead (the default is a weak symbol).
void TestApplicationSetup();

class QApplication;
// Makes the GUI test main's application object; the default is a plain
// QApplication. A test executable that needs the program's own application
// class provides its own definition, as for TestApplicationSetup.
QApplication *CreateTestApplication(int &argc, char **argv);
