/*
 * Builds the common send window with the Surem traits and a newly made Surem link.
 */
#include "outreach/messages/TFormZNSmsSuremCall.h"

#include "outreach/messages/SuremLink.h"

namespace qb::outreach {

TFormZNSmsSuremCall::TFormZNSmsSuremCall(QWidget* parent)
    : TFormZNSmsCall(xSmsTraits(TSmsGateway::Surem), std::make_unique<TSuremLink>(), parent) {}

} // namespace qb::outreach
