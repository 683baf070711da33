/*
 * Builds the shared send window with Munjane's traits and link; MunjaneLink()'s unchecked cast
 * relies on that link type.
 */
#include "outreach/messages/TFormZNSmsMunjane.h"

namespace qb::outreach {

TFormZNSmsMunjane::TFormZNSmsMunjane(QWidget* parent)
    : TFormZNSmsCall(xSmsTraits(TSmsGateway::Munjane), std::make_unique<TSmsMunjaneLink>(), parent) {}

TSmsMunjaneLink& TFormZNSmsMunjane::MunjaneLink() const {
    return static_cast<TSmsMunjaneLink&>(Link());
}

} // namespace qb::outreach
