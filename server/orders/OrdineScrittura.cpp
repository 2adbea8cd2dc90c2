/*
 * Writes a checkout order to the database. Scrivi opens a transaction, writes or updates the
 * buyer's customer row and checks the consignee against that customer. It then takes a new order
 * ID, derives the order number from it, and writes the order row and one detail row per line. Each
 * insert is built by Inserisci from a column list and a value list that must stay in the same
 * order.
 */
#include "server/orders/OrdineScrittura.h"

#include "platform/ado/CAdoConnection.h"
#include "platform/ado/CAdoException.h"
#include "platform/ado/CAdoRecordset.h"
#include "platform/password/CPasswordHash.h"
#include "server/core/Funzioni.h"

#include <QRegularExpression>

namespace {

// The buyer's columns of Clienti and Ordini, in this order.
const char* const kColonneAcquirente[] = {"RagioneSociale", "Cognome", "Nome", "Indirizzo", "Cap", "Localita",
                                          "Provincia", "Stato", "Telefono", "Email", "CFPI"};

// Values in the order of kColonneAcquirente; a change to one must be made to the other.
QVariantList ValoriAcquirente(const OrdineAnagrafica& a)
{
    return {a.ragioneSociale, a.cognome, a.nome, a.indirizzo, a.cap, a.localita,
            a.provincia, a.stato, a.telefono, a.email, a.cfpi};
}

// The consignee gets only the first eight of the buyer's columns: no phone, mail or tax code.
QVariantList ValoriDestinatario(const OrdineAnagrafica& d)
{
    return {d.ragioneSociale, d.cognome, d.nome, d.indirizzo, d.cap, d.localita, d.provincia, d.stato};
}

// One placeholder per column, joined by commas: 3 gives "?,?,?", and 0 gives an empty text.
QString Segnaposti(qsizetype n)
{
    QStringList s;
    for (qsizetype i = 0; i < n; ++i)
        s << QStringLiteral("?");
    return s.join(QLatin1Char(','));
}

// Values are bound to the placeholders by position, so valori must match colonne in count and
// order.
int Inserisci(CAdoConnection* conn, const QString& tabella, const QStringList& colonne, const QVariantList& valori)
{
    return conn->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(tabella, colonne.join(QLatin1Char(',')), Segnaposti(colonne.size())),
                         valori);
}

// With a prefix, each name gets it in front as it stands: "D" and "Nome" give "DNome".
QStringList Colonne(const char* const* nomi, qsizetype n, const QString& prefisso = QString())
{
    QStringList colonne;
    for (qsizetype i = 0; i < n; ++i)
        colonne << prefisso + QLatin1String(nomi[i]);
    return colonne;
}

} // namespace

QString OrdineScrittura::NumeroOrdine(qint32 idOrdine, const QDate& giorno, bool locale)
{
    // Example: ID 57 in local mode gives "T57"; otherwise six digits of year and month come before
    // the 57.
    return (locale ? QStringLiteral("T") : giorno.toString(QStringLiteral("yyyyMM"))) + QString::number(idOrdine);
}

qint32 OrdineScrittura::IDDaNumeroOrdine(const QString& numOrdine)
{
    // The ID part cannot start with 0 and has at most ten digits, so "T57" gives 57 and "T057"
    // gives 0. The prefix is exactly six digits, so the split is never ambiguous.
    static const QRegularExpression forma(QStringLiteral("^(?:T|[0-9]{6})([1-9][0-9]{0,9})$"));
    const QRegularExpressionMatch m = forma.match(numOrdine);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const qint64 id = m.captured(1).toLongLong(&ok);
    // Ten digits can exceed qint32, so a larger value also gives 0 rather than a wrapped ID.
    return ok && id <= std::numeric_limits<qint32>::max() ? static_cast<qint32>(id) : 0;
}

double OrdineScrittura::PrezzoRiga(const OrdineDati& dati, const OrdineRiga& riga)
{
    double prezzo = Funzioni::ConvertiPrezzo(riga.prezzo, dati.fcEuro2Web, dati.fcListino2Euro, dati.arrotondamento);
    // The tax is converted with the same factors as the price, so both are in the same currency
    // before the subtraction.
    if (dati.prezziIvaCompresa)
        prezzo -= Funzioni::ConvertiPrezzo(riga.imposta, dati.fcEuro2Web, dati.fcListino2Euro, dati.arrotondamento);
    return prezzo;
}

double OrdineScrittura::SpeseContrassegno(const OrdineDati& dati)
{
    if (dati.tipoPagamento != QLatin1String("Contrassegno"))
        return 0;
    if (dati.esenzioneIVA)
        return dati.speseContrassegnoVL;
    // The stored fee is net of shipping VAT: a fee of 12.2 with ivaSpedizioni 22 gives 12.2 / 1.22
    // = 10.
    return dati.speseContrassegnoVL / ((dati.ivaSpedizioni + 100) / 100);
}

OrdineScritto OrdineScrittura::Scrivi(CAdoConnection* conn, const OrdineDati& dati, const QDateTime& adesso)
{
    // Checked before BeginTrans, so a missing connection starts no transaction.
    if (!conn)
        throw CAdoException(QStringLiteral("La connessione al database non è aperta."));
    OrdineScritto scritto;
    conn->BeginTrans();
    try {
        // The customer comes first because both the consignee check and the order row need its ID.
        // The order ID is allocated before the number is built, because the number is made from
        // it.
        ScriviCliente(conn, dati, scritto);
        const qint32 idDestinatario = DestinatarioDelCliente(conn, dati, scritto.idCliente);
        scritto.idOrdine = Funzioni::ProssimoID(QStringLiteral("Ordini"), conn, true);
        scritto.numOrdine = NumeroOrdine(scritto.idOrdine, adesso.date(), dati.locale);
        scritto.speseContrassegno = SpeseContrassegno(dati);
        ScriviOrdine(conn, dati, scritto, idDestinatario, adesso);
        for (const OrdineRiga& riga : dati.righe)
            ScriviRiga(conn, dati, riga, scritto.idOrdine);
        conn->CommitTrans();
    } catch (...) {
        conn->RollbackTrans();
        throw;
    }
    return scritto;
}

// Only a logged-in customer's row is brought up to date. A visitor known
// by the customer cookie alone becomes a new customer: the cookie is no
// proof of who is at the keyboard, so it must not change the row nor learn
// its login.
void OrdineScrittura::ScriviCliente(CAdoConnection* conn, const OrdineDati& dati, OrdineScritto& scritto)
{
    const QStringList acquirente = Colonne(kColonneAcquirente, std::size(kColonneAcquirente));
    // For a logged-in customer the row must already exist; a missing one throws and so aborts the
    // whole order.
    if (dati.idUtente > 0) {
        CAdoRecordset rs;
        rs.Open(QStringLiteral("SELECT UserID FROM Clienti WHERE ID=?"), conn, {dati.idUtente});
        if (rs.IsEOF())
            throw CAdoException(QStringLiteral("Il cliente %1 non esiste.").arg(dati.idUtente));
        scritto.idCliente = dati.idUtente;
        scritto.userID = rs.Field(QStringLiteral("UserID")).toString();
        QVariantList valori = ValoriAcquirente(dati.acquirente);
        valori << dati.codiceLingua << true << dati.idUtente;
        // Joining the names with "=?, " and adding the template's trailing "=?" gives
        // "RagioneSociale=?, ..., CFPI=?". The values follow in that order, then the language, the
        // Modificato flag and the ID for WHERE.
        conn->Execute(QStringLiteral("UPDATE Clienti SET %1=?, CodiceLingua=?, Modificato=? WHERE ID=?")
                          .arg(acquirente.join(QStringLiteral("=?, "))),
                      valori);
        return;
    }
    scritto.nuovoCliente = true;
    scritto.idCliente = Funzioni::ProssimoID(QStringLiteral("Clienti"), conn, true);
    // A new customer gets group 0 and user type 1, and has no login unless credentials were asked
    // for.
    QStringList colonne{QStringLiteral("ID"), QStringLiteral("IDGruppo"), QStringLiteral("TipoUtente")};
    colonne << acquirente << QStringLiteral("CodiceLingua") << QStringLiteral("Modificato");
    QVariantList valori{scritto.idCliente, 0, 1};
    valori << ValoriAcquirente(dati.acquirente) << dati.codiceLingua << true;
    if (!dati.credenziali) {
        Inserisci(conn, QStringLiteral("Clienti"), colonne, valori);
        return;
    }
    Funzioni::GeneraUserIDPassword(scritto.userID, scritto.passwordGenerata, 0, false, dati.acquirente.nome,
                                   dati.acquirente.cognome, scritto.idCliente, conn);
    colonne << QStringLiteral("UserID") << QStringLiteral("Password");
    // posto is the index of the UserID value, so the callback can put whichever user ID
    // InserisciConUserID passes into it before each insert. The password hash is computed once.
    const int posto = valori.size();
    valori << scritto.userID << CPasswordHash::Hash(scritto.passwordGenerata);
    Funzioni::InserisciConUserID(conn, scritto.userID, scritto.idCliente, [&](const QString& userID) {
        valori[posto] = userID;
        Inserisci(conn, QStringLiteral("Clienti"), colonne, valori);
    });
}

// The consignee's row is the buyer's own consignee or none: an ID that
// names another customer's row, or any row for a new customer, is not
// written and the order records no consignee row.
qint32 OrdineScrittura::DestinatarioDelCliente(CAdoConnection* conn, const OrdineDati& dati, qint32 idCliente)
{
    // A visitor without a login, or an order without a chosen consignee, records 0 as the
    // consignee.
    if (dati.idDestinatario <= 0 || dati.idUtente <= 0)
        return 0;
    QVariantList valori = ValoriDestinatario(dati.destinatario);
    valori << true << dati.idDestinatario << idCliente;
    // One UPDATE both checks and writes. The row must have this ID, belong to idCliente and be of
    // type 4, and only exactly one changed row accepts the ID.
    const int cambiate = conn->Execute(
        QStringLiteral("UPDATE Clienti SET RagioneSociale=?, Cognome=?, Nome=?, Indirizzo=?, Cap=?, Localita=?, "
                       "Provincia=?, Stato=?, Modificato=? WHERE ID=? AND IDCliente=? AND TipoUtente=4"),
        valori);
    return cambiate == 1 ? dati.idDestinatario : 0;
}

void OrdineScrittura::ScriviOrdine(CAdoConnection* conn, const OrdineDati& dati, const OrdineScritto& scritto,
                                   qint32 idDestinatario, const QDateTime& adesso)
{
    static const char* const kDestinatario[] = {"RagioneSociale", "Cognome", "Nome", "Indirizzo",
                                                "Cap", "Localita", "Provincia", "Stato"};
    // This list and valori below must stay in step, including OrdineAddebito's columns and values
    // at the end.
    QStringList colonne{QStringLiteral("ID"), QStringLiteral("NumOrdine"), QStringLiteral("IDCliente"),
                        QStringLiteral("IDDestinatario")};
    colonne << Colonne(kColonneAcquirente, std::size(kColonneAcquirente))
            << Colonne(kDestinatario, std::size(kDestinatario), QStringLiteral("D"));
    colonne << QStringLiteral("Data") << QStringLiteral("Ora") << QStringLiteral("CodiceLingua")
            << QStringLiteral("Cambio") << QStringLiteral("SpeseSpedizione") << QStringLiteral("IVASpedizioni")
            << QStringLiteral("TipoPagamento") << QStringLiteral("SpeseContrassegno") << QStringLiteral("Note")
            << QStringLiteral("EsenzioneIVA") << QStringLiteral("Modificato") << OrdineAddebito::Colonne();
    QVariantList valori{scritto.idOrdine, scritto.numOrdine, scritto.idCliente, idDestinatario};
    valori << ValoriAcquirente(dati.acquirente) << ValoriDestinatario(dati.destinatario);
    // Data holds the day at midnight and Ora the time of day on a fixed day, so each column
    // carries only its own part.
    valori << QDateTime(adesso.date(), QTime(0, 0)) << QDateTime(QDate(1899, 12, 30), adesso.time())
           << dati.codiceLingua << dati.fcEuro2Web << dati.speseSpedizioneVL << dati.ivaSpedizioni
           << dati.tipoPagamento << scritto.speseContrassegno << dati.note << dati.esenzioneIVA << true;
    valori << dati.addebito.Valori();
    Inserisci(conn, QStringLiteral("Ordini"), colonne, valori);
}

void OrdineScrittura::ScriviRiga(CAdoConnection* conn, const OrdineDati& dati, const OrdineRiga& riga,
                                 qint32 idOrdine, qint32 idRiga)
{
    QStringList colonne{QStringLiteral("ID"),          QStringLiteral("IDOrdine"),   QStringLiteral("IDProdotto"),
                        QStringLiteral("CodiceProdotto"), QStringLiteral("CodiceBarre"), QStringLiteral("Nome"),
                        QStringLiteral("Descrizione"), QStringLiteral("IDColore"),   QStringLiteral("Taglia"),
                        QStringLiteral("UM"),          QStringLiteral("Quantita"),   QStringLiteral("Prezzo"),
                        QStringLiteral("QuantitaEvasa"), QStringLiteral("Iva"),      QStringLiteral("Peso"),
                        QStringLiteral("Modificato")};
    // A caller's id above 0 is used as given; 0 or less takes the next ID from
    // Funzioni::ProssimoID.
    const qint32 id = idRiga > 0 ? idRiga : Funzioni::ProssimoID(QStringLiteral("OrdiniDettaglio"), conn, true);
    QVariantList valori{id,
                        idOrdine,
                        riga.idProdotto,
                        riga.codiceProdotto,
                        QString(),
                        riga.nomeProdotto,
                        riga.descrizioneFattura.isEmpty() ? riga.descrizioneBreve : riga.descrizioneFattura,
                        riga.idColore,
                        riga.taglia,
                        riga.um,
                        riga.quantita,
                        PrezzoRiga(dati, riga),
                        0,
                        riga.iva,
                        riga.peso,
                        true};
    // The column is added only when there are user fields. Each field becomes name=value followed
    // by a bar, so Colore and rosso give "Colore=rosso|".
    if (!riga.campiUtente.isEmpty()) {
        QString campi;
        for (const auto& [nome, valore] : riga.campiUtente)
            campi += nome + QLatin1Char('=') + valore + QLatin1Char('|');
        colonne << QStringLiteral("CampiUtente");
        valori << campi;
    }
    Inserisci(conn, QStringLiteral("OrdiniDettaglio"), colonne, valori);
}
