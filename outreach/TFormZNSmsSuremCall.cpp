/*
 * Gives the common send window its Surem traits and a link that the window then owns.
 */
#include "outreach/TFormZNSmsSuremCall.h"

#include "outreach/SuremLink.h"

namespace qb::outreach {

TFormZNSmsSuremCall::TFormZNSmsSuremCall(QWidget* parent)
    : TFormZNSmsCall(xSmsTraits(TSmsGateway::Surem), std::make_unique<TSuremLink>(), parent) {}

void TFormZNSmsSuremCall::StartUp() {
    // Comes before the common start-up; messages appear as notes.
    TSuremLink::CheckRegistration([this](const QString& text) { ShowNote(text); });
    TFormZNSmsCall::StartUp();
}

} // namespace qb::outreach
