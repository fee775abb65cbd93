#pragma once
#include <QString>

// The private home folder of this test process (HOME points here).
QString TestHome();

// Called by the GUI test main before the QApplication exists; the default does
// nothing. A test executable that needs application attributes (for example
// for the browser engine) provides its own definition through a weak-symbol
// override in the support library.
void TestApplicationSetup();

class QApplication;
// Makes the GUI test main's application object; the default is a plain
// QApplication. A test executable that needs the program's own application
// class provides its own definition, as for TestApplicationSetup.
QApplication *CreateTestApplication(int &argc, char **argv);
