#pragma once
// Comments on a tip and suggestions for new tips go to the makers
// (MailToMe) by the mail route the user chose.

#include <QString>

struct FormVexaState;
class Services;

// Nothing without an open document. Without the makers' address (the
// server's configuration gave none) the user is told and nothing is sent.
// Without a chosen route the e-mail preferences window asks for one first,
// and nothing is sent when none is chosen then. The user's mail program
// gets the mail through xdg-email (a failure is reported); the built-in
// sender asks for a copy address first (a mail to the makers) and then says
// whether the mail went out (M61), or offers the e-mail preferences (Q35).
// True when the mail went out or the mail program took it.
bool SendVexaTipInfo(FormVexaState &state, Services &services, const QString &text, bool newTip);
