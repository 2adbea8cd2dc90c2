#pragma once

class Contenuti;

// The referral of a page to a friend: the visitor's form kept in the
// Session, checked, counted against his share of mails and mailed.
class ContenutiSegnalazione
{
public:
    explicit ContenutiSegnalazione(Contenuti& contenuti) : m_contenuti(contenuti) {}

    bool SegnalazioneArticolo();

private:
    Contenuti& m_contenuti;
};
