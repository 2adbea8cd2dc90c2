#pragma once

class AreaRiservata;

// The password recovery a visitor asks for by his e-mail address, counted
// against the requests of his network address and of that mailbox.
class AreaRiservataRecupero
{
public:
    explicit AreaRiservataRecupero(AreaRiservata& area) : m_area(area) {}

    bool RecuperoPassword();

private:
    AreaRiservata& m_area;
};
