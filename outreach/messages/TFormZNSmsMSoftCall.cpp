/*
 * Builds the shared send window with M-Soft's traits and link; that link type makes MSoftLink()'s
 * unchecked cast valid.
 */
#include "outreach/messages/TFormZNSmsMSoftCall.h"

namespace qb::outreach {

TFormZNSmsMSoftCall::TFormZNSmsMSoftCall(QWidget* parent)
    : TFormZNSmsCall(xSmsTraits(TSmsGateway::MSoft), std::make_unique<TSmsMSoftLink>(), parent) {}

TSmsMSoftLink& TFormZNSmsMSoftCall::MSoftLink() const {
    return static_cast<TSmsMSoftLink&>(Link());
}

} // namespace qb::outreach
