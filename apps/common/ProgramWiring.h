#pragma once
// The wiring both programs do once their windows of the run exist, beside
// whatever their main window takes: the outreach and company parts' entries
// into the core's requests, the courier's bridge and waybill printing for
// the delivery window, the order windows' links, and the customer card's
// links to the windows of other parts and its text message. A window the
// program does not create is left alone.

namespace qb::apps {

// Before the application exists: the notice page's web engine (loaded at its
// first page) can then start in this process.
void PrepareWebPages();

void WireSharedWindows();

} // namespace qb::apps
