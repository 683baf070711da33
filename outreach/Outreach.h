#pragma once
// What the outreach part offers the layers below it. The program block calls
// install() once at start; the registers then reach the label window through
// core/xDMLabels.h, and the main window, cards and registers the e-mail window
// through core/xMailSend.h, without linking this library.

namespace qb::outreach {

// Installs the runners of the label window (xDMLabelPrint) and of the e-mail
// window (xMailSend: the e-mail window of the run, when the program has one).
void install();

} // namespace qb::outreach
