#pragma once
// The page event pump: every 500 ms the main window reads the event fields of
// the current document's page and acts on what the page reported.

struct FormVexaState;
class Services;

// One tick. Does nothing while a busy dialog is up, a file is being imported
// or the previous tick still runs (the pump timer's Tag is 1), and reads only
// the page of the current document once that page is verified.
void TimerReceiveDataTimer(FormVexaState &FormVexa, Services &services);
