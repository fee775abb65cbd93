#include "AppGlobals.h"

quint8 RemovableDevice = 0;
QString PadDocCaption;
QString ProxyServer;
QString NavigateSound;
QString MyDialogPath;
