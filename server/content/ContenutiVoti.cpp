#include "server/content/ContenutiVoti.h"

#include "server/content/Contenuti.h"
#include "server/core/catalogo/CatalogoSql.h"
#include "server/core/catalogo/CatalogoValori.h"

// One vote per article and Session, a whole number in the offered range,
// on an article the visitor may read with voting on; the count and the
// sum grow in one statement, so two votes at once are both kept.
bool ContenutiVoti::VotaArticolo(const QVariant& articolo, const QVariant& Voto)
{
    Contenuti& c = m_contenuti;
    const auto id = CatalogoValori::Numero(articolo);
    const auto voto = CatalogoValori::Numero(Voto);
    if (!id || !voto || *voto < Contenuti::kVotoMinimo || *voto > Contenuti::kVotoMassimo)
        return false;
    const QString chiave = QStringLiteral("ArticoliVotati");
    const QStringList votati = c.SessionText(chiave).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (votati.contains(QString::number(*id)))
        return false;
    CatalogoSql sql(QStringLiteral("SELECT * FROM Articoli WHERE Articoli.ID=? AND Articoli.Attivo=1"));
    sql.Aggiungi(QString(), {*id});
    c.FiltriArticolo(sql);
    CAdoRecordset rs;
    rs.Open(sql.Testo(), c.Connection(), sql.Parametri());
    if (rs.IsEOF())
        return false;
    int stampa = 0, segnalazione = 0;
    int flagVoto = rs.Field(QStringLiteral("FlagVoto")).toInt();
    c.m_articoli.RisolviInterruttori(*id, stampa, segnalazione, flagVoto);
    if (flagVoto == 0)
        return false;
    c.Connection()->Execute(QStringLiteral("UPDATE Articoli SET NumeroVotanti=NumeroVotanti+1, Voti=Voti+?, "
                                           "Modificato=1 WHERE ID=?"),
                            {*voto, *id});
    c.SetSession(chiave, (votati + QStringList{QString::number(*id)}).join(QLatin1Char(',')));
    return true;
}
