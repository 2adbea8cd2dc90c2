/*
 * Seeds the customers test database. The constructor adds two active languages, it and en, and a
 * Configurazione row whose default language is ID 1. The helpers insert rows into Clienti, Gruppi,
 * Interessi and Permessi through Row, while interest texts go through CInteressiLingueSet. Count
 * answers queries on how many rows match.
 */
#include "desktop/customers/tests/CustomersFixture.h"

#include "desktop/shell/controls/tests/SetRows.h"
#include "recordset/CInteressiLingueSet.h"

CustomersFixture::CustomersFixture()
{
    Row(QStringLiteral("Lingue"), {{"ID", 1}, {"Codice", "it"}, {"Descrizione", "Italiano"}, {"Attivo", 1}});
    Row(QStringLiteral("Lingue"), {{"ID", 2}, {"Codice", "en"}, {"Descrizione", "Inglese"}, {"Attivo", 1}});
    // LinguaPredefinita 1 is the Italiano row added above.
    Row(QStringLiteral("Configurazione"), {{"ID", 1}, {"LinguaPredefinita", 1}});
}

void CustomersFixture::AddCustomer(qint32 id, const QString& ragioneSociale, const QString& cognome,
                                   const QString& nome, int kind, const Values& more)
{
    Values values{{"ID", id},
                  {"RagioneSociale", ragioneSociale},
                  {"Cognome", cognome},
                  {"Nome", nome},
                  {"TipoUtente", kind}};
    // Extra columns are appended after the five base fields.
    values += more;
    Row(QStringLiteral("Clienti"), values);
}

void CustomersFixture::AddGroup(qint32 id, const QString& nome)
{
    Row(QStringLiteral("Gruppi"), {{"ID", id}, {"Nome", nome}});
}

void CustomersFixture::AddInterest(qint32 id, qint32 ordine)
{
    Row(QStringLiteral("Interessi"), {{"ID", id}, {"Ordine", ordine}});
}

void CustomersFixture::AddInterestText(qint32 rowId, qint32 interest, const QString& language, const QString& nome,
                                       const QString& descrizione)
{
    // The text row is filled through the recordset's members rather than through a column map.
    AddSetRow<CInteressiLingueSet>(Db(), [&](CInteressiLingueSet& texts) {
        texts.m_ID = rowId;
        texts.m_IDInteresse = interest;
        texts.m_CodiceLingua = language;
        texts.m_Nome = nome;
        texts.m_Descrizione = descrizione;
    });
}

void CustomersFixture::AddRight(qint32 id, qint32 gruppo, qint32 utente, int tipo, qint32 record)
{
    Row(QStringLiteral("Permessi"),
        {{"ID", id}, {"IDGruppo", gruppo}, {"IDUtente", utente}, {"Tipo", tipo}, {"IDRecord", record}});
}

int CustomersFixture::Count(const QString& table, const QString& where, const QVariantList& params)
{
    // The table name and the where clause are pasted into the SQL text; only params are bound, so
    // the where clause carries placeholders for them.
    return Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params).toInt();
}
