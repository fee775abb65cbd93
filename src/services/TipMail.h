#pragma once
// Comments on a tip and suggestions for new tips go to the makers
// (MailToMe) by the mail route the user chose.

#include <QString>

struct FormVexaState;
class Services;

// Nothing without an open document. Without a chosen route the e-mail
// preferences window asks for one first, and nothing is sent when none is
// chosen then. The user's mail program gets a "mailto:" link; the built-in
// sender asks for a copy address first (a mail to the makers) and then
// says whether the mail went out (M61), or offers the e-mail preferences
// (Q35).
void SendVexaTipInfo(FormVexaState &state, Services &services, const QString &text, bool newTip);
