#pragma once
// The wiring: each built subsystem's real services take the place of the
// recording defaults in the registry. The main window registers its own
// operations itself when it is created.

struct FormVexaState;
class Services;

void RegisterSubsystems(FormVexaState &state, Services &services);
