#include "AppGlobals.h"

quint8 RemovableDevice = 0;
QString PadDocCaption;
