#pragma once

#include <QVariant>

class Contenuti;

// A visitor's vote on an article: counted once per Session, on an article
// he may read and vote on.
class ContenutiVoti
{
public:
    explicit ContenutiVoti(Contenuti& contenuti) : m_contenuti(contenuti) {}

    bool VotaArticolo(const QVariant& articolo, const QVariant& Voto);

private:
    Contenuti& m_contenuti;
};
