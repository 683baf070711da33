#pragma once
// What the outreach part offers the layers below it. The program block calls
// install() once at start, after creating its windows; the registers then
// reach the label window through core/xDMLabels.h and the text-message
// gateway windows through core/xSMSRequest.h without linking this library.

namespace qb::outreach {

// Installs the runner of the label window (xDMLabelPrint) and the text-message
// dispatcher (xSMSSend, xSMSShow).
void install();

} // namespace qb::outreach
