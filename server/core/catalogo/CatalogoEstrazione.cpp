/*
 * Draws a random starting product and walks on from it. Apri reads, through the shop's cache, the
 * list's count and the ID that opens each block of kPasso rows. It picks a random row, jumps to
 * its block's key and reads a window of kFinestra rows past it. Successivo follows the window,
 * asks for the next one after the last ID, and wraps to the first window when the list ends.
 */
#include "server/core/catalogo/CatalogoEstrazione.h"

#include "platform/ado/CAdoRecordset.h"
#include "server/core/CacheNegozio.h"

#include <QRandomGenerator>

bool CatalogoEstrazione::Apri(CAdoRecordset& rs, CAdoConnection* connection, const CatalogoSql& daFrom)
{
    Chiudi();
    m_connessione = connection;
    // The kept clauses are used by every later window, so Successivo works only after Apri.
    m_sql = daFrom;
    // The keys that start each kPasso rows, each carrying the list's count.
    CAdoRecordset chiavi;
    CacheNegozio::Apri(chiavi,
                       QStringLiteral("SELECT ID, Totale FROM (SELECT Prodotti.ID AS ID, ROW_NUMBER() OVER (ORDER BY "
                                      "Prodotti.ID) AS Riga, COUNT(*) OVER () AS Totale")
                           + m_sql.Testo() + QStringLiteral(") Righe WHERE (Riga - 1) % ")
                           + QString::number(kPasso) + QStringLiteral(" = 0 ORDER BY Riga"),
                       connection, m_sql.Parametri());
    if (chiavi.IsEOF())
        return false;
    const qint64 totale = chiavi.Field(QStringLiteral("Totale")).toLongLong();
    // Example: with 1000 rows and 600 drawn, 600 / 256 = 2 selects the third key, the ID of the
    // 513th row, and 600 % 256 = 88 rows are skipped from it, reaching the 601st row.
    const qint64 riga = static_cast<qint64>(QRandomGenerator::global()->bounded(static_cast<quint64>(totale)));
    chiavi.SetAbsolutePosition(static_cast<int>(riga / kPasso) + 1);
    // A list changed since its keys were read starts over at its first row.
    return Leggi(rs, chiavi.Field(QStringLiteral("ID")), static_cast<qint32>(riga % kPasso)) || Leggi(rs, {}, 0);
}

bool CatalogoEstrazione::Successivo(CAdoRecordset& rs)
{
    rs.MoveNext();
    if (!rs.IsEOF())
        return true;
    // With the window's last ID, the next window starts strictly after it, so no row is shown
    // twice.
    rs.MoveLast();
    const QVariant ultimo = rs.Field(QStringLiteral("ID"));
    // A short window was the list's end: no need to ask for more.
    if (rs.RecordCount() == kFinestra && Leggi(rs, ultimo, 0, true))
        return true;
    return Leggi(rs, {}, 0);
}

bool CatalogoEstrazione::Leggi(CAdoRecordset& rs, const QVariant& daId, qint32 salto, bool dopo)
{
    CatalogoSql sql(QStringLiteral("SELECT *"));
    sql.Aggiungi(m_sql.Testo(), m_sql.Parametri());
    if (!daId.isNull())
        sql.Aggiungi(dopo ? QStringLiteral(" AND Prodotti.ID>?") : QStringLiteral(" AND Prodotti.ID>=?"), {daId});
    sql.Aggiungi(QStringLiteral(" ORDER BY Prodotti.ID LIMIT ? OFFSET ?"), {kFinestra, salto});
    // Windows are read straight from the database, not through the cache that keeps the keys.
    rs.Open(sql.Testo(), m_connessione, sql.Parametri());
    return !rs.IsEOF();
}

void CatalogoEstrazione::Chiudi()
{
    m_connessione = nullptr;
    m_sql = CatalogoSql();
}
