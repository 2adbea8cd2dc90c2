#pragma once

#include "server/orders/OrdineDati.h"

class Carrello;
class IAspSession;

// The figures of an order as the basket priced them for its visitor: each
// item's line, the shipping and cash-on-delivery costs and what the
// shopper is charged, with the Session's currency values. The checkout and
// the orders an offline catalogue sends both take them from here, so an
// order's figures come from one calculation whichever way it arrives.
class OrdineDaCarrello
{
public:
    OrdineDaCarrello() = delete;

    // The current item of the basket (after LeggiOggetto) as a line.
    static OrdineRiga Riga(Carrello& carrello);
    // Fills the currency values, the lines, the costs and the charged
    // figures of dati; dati.tipoPagamento must already be set, as it
    // decides the cash-on-delivery fee.
    static void Prezza(OrdineDati& dati, Carrello& carrello, const IAspSession& session);
};
