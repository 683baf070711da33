#pragma once
// What the outreach part offers the layers below it. The program block calls
// install() once at start, after creating its windows; the registers then
// reach the label window through core/requests/xDMLabels.h, the text-message gateway
// windows through core/requests/xSMSRequest.h, and the main window, cards and
// registers the e-mail window through core/requests/xMailSend.h, and the cards an
// owner's anniversaries, received calls and the solar or lunar question
// through core/requests/xOutreachWindows.h, without linking this library.

namespace qb::outreach {

// Installs the runner of the label window (xDMLabelPrint), the text-message
// dispatcher (xSMSSend, xSMSShow), the runner of the e-mail window
// (xMailSend: the e-mail window of the run, when the program has one), and
// the anniversary window, the received-call list and the solar or lunar
// question (xShowAnniversaries, xShowCalls, xChooseSolarLunar).
void install();

} // namespace qb::outreach
