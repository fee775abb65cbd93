#pragma once
// The print window as once it is built: the print commands go on to prepare
// for it and show it (the showing is recorded by the do-nothing service).

#include "ServicesOnline.h"

class PrintWindowStandIn : public ServicesOnline
{
public:
    bool PrintWindowAvailable(PrintCommand) override { return true; }
};
