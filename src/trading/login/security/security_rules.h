// Which security services an account may use and apply for.
#pragma once

#include "trading/session/trade_account.h"

// Both are bits of SecurityMode.
struct security_services {
    int offered = 0;
    int inForce = 0;

    bool Offers(SecurityMode service) const { return offered & int(service); }
    bool Has(SecurityMode service) const { return inForce & int(service); }
    // A certificate takes the pass phrase's place.
    bool UsesPassPhrase() const { return Has(SecurityMode::PassPhrase) && !Has(SecurityMode::Certificate); }
    bool CanApplyHigher() const;
    bool CanApplyFor(SecurityMode service) const;
};

// What to tell an account that must apply before it may trade.
QString MustApplyText(const security_state& security, bool pendingReview);
// For an application for a certificate; the download asks for it again.
QString DrawApplicationCode();
