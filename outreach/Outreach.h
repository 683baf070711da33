#pragma once
// What the outreach part offers the layers below it. The program block calls
// install() once at start; the registers then reach the label window through
// core/xDMLabels.h without linking this library.

namespace qb::outreach {

// Installs the runner of the label window (xDMLabelPrint).
void install();

} // namespace qb::outreach
