/*
 * Builds the SQL that drops from search results the records the visitor's Permessi rows hide, over
 * kind and ID column expressions the caller passes. Clausola gives a NOT EXISTS lookup run for
 * each record; Filtro reads the visitor's rights once, grouped by kind, and binds their IDs into
 * NOT ... IN lists. Group and user are bound as parameters, but tipo and id are pasted into the
 * SQL text, so they must be column expressions.
 */
#include "server/core/ricerca/RicercaDiritti.h"

#include "platform/ado/CAdoRecordset.h"
#include "server/core/CacheNegozio.h"

#include <array>

namespace {

// The most IDs of one kind bound into a statement.
constexpr qsizetype kMassimoElenco = 500;

} // namespace

QString RicercaDiritti::Clausola(const QString& tipo, const QString& id, const QVariant& idGruppo,
                                 const QVariant& idUtente, QVariantList& parametri)
{
    // Appended in the order of the clause's two placeholders, group first, then user.
    parametri << idGruppo << idUtente;
    return QStringLiteral(
               " AND NOT EXISTS (SELECT * FROM Permessi WHERE (Permessi.IDGruppo=? OR Permessi.IDUtente=?) AND ("
               "(%1 IN (0, 1, 2, 3) AND Permessi.Tipo=%1 AND Permessi.IDRecord=%2)"
               " OR (%1=1 AND Permessi.Tipo=0 AND Permessi.IDRecord IN "
               "(SELECT IDCategoria FROM CategorieProdotti WHERE CategorieProdotti.IDProdotto=%2))"
               " OR (%1=3 AND Permessi.Tipo=2 AND Permessi.IDRecord IN "
               "(SELECT IDSezione FROM SezioniArticoli WHERE SezioniArticoli.IDArticolo=%2))))")
        .arg(tipo, id);
}

CatalogoSql RicercaDiritti::Filtro(CAdoConnection* connessione, const QString& tipo, const QString& id,
                                   const QVariant& idGruppo, const QVariant& idUtente)
{
    std::array<QList<qint32>, 4> nascosti;   // by kind
    CAdoRecordset rs;
    // Sorting by Tipo, IDRecord puts equal rights next to each other. For example, a group right
    // and a user right on product 7 both give (1, 7), and the check below keeps one 7.
    CacheNegozio::Apri(rs,
                       QStringLiteral("SELECT Tipo, IDRecord FROM Permessi WHERE Tipo IN (0, 1, 2, 3) AND IDRecord IS NOT "
                                      "NULL AND (IDGruppo=? OR IDUtente=?) ORDER BY Tipo, IDRecord"),
                       connessione, {idGruppo, idUtente});
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Tipo is used as the array index; the WHERE keeps it within 0-3.
        QList<qint32>& elenco = nascosti[rs.Field(QStringLiteral("Tipo")).toInt()];
        const qint32 record = rs.Field(QStringLiteral("IDRecord")).toInt();
        if (elenco.isEmpty() || elenco.last() != record)
            elenco << record;
    }
    CatalogoSql filtro;
    for (const QList<qint32>& elenco : nascosti) {
        // If any one kind names over kMassimoElenco IDs (say 600 hidden products), the whole
        // filter becomes Clausola. It returns before anything else is added, so the two forms are
        // never mixed.
        if (elenco.size() > kMassimoElenco) {
            QVariantList parametri;
            const QString clausola = Clausola(tipo, id, idGruppo, idUtente, parametri);
            return filtro.Aggiungi(clausola, parametri);
        }
    }
    for (int tipoNascosto = 0; tipoNascosto < 4; ++tipoNascosto) {
        const QList<qint32>& elenco = nascosti[tipoNascosto];
        if (elenco.isEmpty())
            continue;
        filtro.Aggiungi(QStringLiteral(" AND NOT (%1=%2 AND %3 IN (%4))")
                            .arg(tipo)
                            .arg(tipoNascosto)
                            .arg(id, CatalogoSql::Segnaposti(elenco.size())),
                        CatalogoSql::Valori(elenco));
    }
    // A product in a hidden category, an article in a hidden section: the
    // few hidden ones' members are listed once, not looked up per record.
    if (!nascosti[0].isEmpty())
        filtro.Aggiungi(QStringLiteral(" AND NOT (%1=1 AND %2 IN (SELECT IDProdotto FROM CategorieProdotti WHERE "
                                       "CategorieProdotti.IDCategoria IN (%3)))")
                            .arg(tipo, id, CatalogoSql::Segnaposti(nascosti[0].size())),
                        CatalogoSql::Valori(nascosti[0]));
    // Hidden sections also hide their articles (kind 3), as hidden categories hide their products
    // above.
    if (!nascosti[2].isEmpty())
        filtro.Aggiungi(QStringLiteral(" AND NOT (%1=3 AND %2 IN (SELECT IDArticolo FROM SezioniArticoli WHERE "
                                       "SezioniArticoli.IDSezione IN (%3)))")
                            .arg(tipo, id, CatalogoSql::Segnaposti(nascosti[2].size())),
                        CatalogoSql::Valori(nascosti[2]));
    // Stays empty, hiding nothing, when the visitor has no rights rows.
    return filtro;
}
