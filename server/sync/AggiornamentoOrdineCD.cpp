/*
 * Takes an order, or one line of an order, posted by an offline CD's viewer and writes it as the
 * shop's own row. Aggiungi accepts only the two order tables and has Leggi check every posted
 * column against the table's definition, keeping only the customer's choices. AggiungiOrdine and
 * AggiungiRiga then check that the requester may act for that customer or order. Both price
 * through Prezza, which runs Generale and Carrello against an AggiornamentoContestoCD built on
 * m_pagina, as a visitor's page would. Each write runs in one transaction on m_db that is rolled
 * back and rethrown on any exception, and every refusal throws std::invalid_argument before
 * anything is written.
 */
#include "server/sync/AggiornamentoOrdineCD.h"

#include "platform/ado/CAdoConnection.h"
#include "platform/ado/CAdoRecordset.h"
#include "recordset/sync/CSyncValueText.h"
#include "server/core/Funzioni.h"
#include "server/core/Generale.h"
#include "server/core/QtrVisitatore.h"
#include "server/orders/Carrello.h"
#include "server/orders/OrdineDaCarrello.h"
#include "server/orders/OrdineScrittura.h"
#include "server/sync/AggiornamentoCD.h"
#include "server/sync/AggiornamentoContestoCD.h"
#include "server/sync/AggiornamentoRecord.h"

#include <QSqlQuery>

#include <stdexcept>

namespace {

// Marked noreturn, so a branch ending in a refusal needs no return value after it, as in
// Aggiungi's last line.
[[noreturn]] void Rifiuta(const QString& motivo) { throw std::invalid_argument(motivo.toStdString()); }

// What the customer chose, the only columns taken from the viewer.
const QStringList kColonneOrdine = {
    "IDCliente", "IDDestinatario", "Data", "Ora", "CodiceLingua", "TipoPagamento", "Note",
    "RagioneSociale", "Cognome", "Nome", "Indirizzo", "Cap", "Localita", "Provincia", "Stato", "Telefono", "Email", "CFPI",
    "DRagioneSociale", "DCognome", "DNome", "DIndirizzo", "DCap", "DLocalita", "DProvincia", "DStato"};
// IDOrdine is kept only to find the order the line joins; AggiungiRiga checks it before using it.
const QStringList kColonneRiga = {"IDOrdine", "IDProdotto", "IDColore", "Taglia", "Quantita", "CampiUtente"};

// Reported when the basket drops an item, so the caller learns nothing of why the product was
// withheld.
const QString kNonDisponibile = QStringLiteral("Il prodotto richiesto non è disponibile.");

// A column that was never posted is an invalid QVariant here, so it reads as an empty string.
QString Testo(const QHash<QString, QVariant>& valori, const char* colonna)
{
    return valori.value(QLatin1String(colonna)).toString();
}

// An absent, empty or non-numeric value reads as 0, which matches no customer or order ID in the
// checks below.
qint32 Intero(const QHash<QString, QVariant>& valori, const char* colonna)
{
    return valori.value(QLatin1String(colonna)).toInt();
}

// A line's stored fields, "name=value|" each, back as the basket keeps them.
QList<QPair<QString, QString>> CampiUtente(const QString& testo)
{
    QList<QPair<QString, QString>> campi;
    // SkipEmptyParts drops the empty piece after the closing "|": "Testo=ciao|Nota=|" gives
    // ("Testo","ciao") and ("Nota","").
    for (const QString& campo : testo.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype uguale = campo.indexOf(QLatin1Char('='));
        // Only the first "=" splits, so "a=b=c" gives ("a","b=c"); a piece with no "=" becomes a
        // name with an empty value.
        campi.append(uguale < 0 ? qMakePair(campo, QString()) : qMakePair(campo.left(uguale), campo.mid(uguale + 1)));
    }
    return campi;
}

} // namespace

QString AggiornamentoOrdineCD::Aggiungi(qint32 idUtente, const QString& tabella, const Campi& campi)
{
    // An offline CD sends its orders and their lines, nothing else.
    if (tabella == QLatin1String("Ordini"))
        return AggiungiOrdine(idUtente, Leggi(tabella, campi, kColonneOrdine));
    // Lines are checked against their order separately, so a line can never create or change an
    // order row.
    if (tabella == QLatin1String("OrdiniDettaglio"))
        return AggiungiRiga(idUtente, Leggi(tabella, campi, kColonneRiga));
    // Any other table, Clienti included, is refused before a single column is read.
    Rifiuta(QStringLiteral("Tabella non ammessa: %1").arg(tabella));
}

// Every posted column must be one of the table's, once, with a value of its
// kind; only the columns the customer chooses are kept.
AggiornamentoOrdineCD::Valori AggiornamentoOrdineCD::Leggi(const QString& tabella, const Campi& campi,
                                                           const QStringList& ammesse)
{
    const QtrTableDef& def = AggiornamentoRecord::Tabella(tabella);
    QStringList viste;
    Valori valori;
    for (const auto& [campo, testo] : campi) {
        // PF_ fields are the request's own parameters (customer, credential, table), not columns,
        // so they are neither checked nor kept.
        if (campo.startsWith(QLatin1String("PF_"), Qt::CaseInsensitive))
            continue;
        // A column the table does not have refuses the whole request, even when every other column
        // would be passed over.
        const int indice = def.ColumnIndex(campo);
        if (indice < 0)
            Rifiuta(QStringLiteral("Colonna sconosciuta: %1.%2").arg(def.Name(), campo));
        const QtrColumnDef& colonna = def.columns[indice];
        // The definition's spelling is used from here on, so "idcliente" and "IDCliente" count as
        // one column and are both stored under "IDCliente".
        const QString nome = QString::fromLatin1(colonna.name);
        if (viste.contains(nome, Qt::CaseInsensitive))
            Rifiuta(QStringLiteral("Colonna ripetuta: %1").arg(campo));
        viste << nome;
        QVariant valore;
        QString errore;
        // Each column, kept or not, must parse as its kind: "Pagato=abc" is refused even though
        // Pagato is then dropped. An empty text leaves the value null.
        if (!testo.isEmpty() && !CSyncValueText::FromText(testo, colonna.kind, &valore, &errore))
            Rifiuta(QStringLiteral("%1 (%2.%3)").arg(errore, def.Name(), nome));
        // Matched case-sensitively, which is safe because nome already carries the definition's
        // spelling.
        if (ammesse.contains(nome))
            valori.insert(nome, valore);
    }
    return valori;
}

QString AggiornamentoOrdineCD::AggiungiOrdine(qint32 idUtente, const Valori& valori)
{
    const qint32 idCliente = Intero(valori, "IDCliente");
    // isValid rejects an IDCliente that was absent or posted empty, instead of treating it as
    // customer 0.
    if (!valori.value(QStringLiteral("IDCliente")).isValid() || !DelInsieme(idUtente, idCliente))
        Rifiuta(QStringLiteral("Cliente non ammesso"));
    OrdineDati dati;
    // The order belongs to the posted customer, not to the requester, because an agent posts on
    // behalf of its customers.
    dati.idUtente = idCliente;
    dati.acquirente = {Testo(valori, "RagioneSociale"), Testo(valori, "Cognome"),  Testo(valori, "Nome"),
                       Testo(valori, "Indirizzo"),      Testo(valori, "Cap"),      Testo(valori, "Localita"),
                       Testo(valori, "Provincia"),      Testo(valori, "Stato"),    Testo(valori, "Telefono"),
                       Testo(valori, "Email"),          Testo(valori, "CFPI")};
    // The last three of the eleven positions hold the buyer's Telefono, Email and CFPI; they are
    // left empty for the consignee.
    dati.destinatario = {Testo(valori, "DRagioneSociale"), Testo(valori, "DCognome"),   Testo(valori, "DNome"),
                         Testo(valori, "DIndirizzo"),      Testo(valori, "DCap"),       Testo(valori, "DLocalita"),
                         Testo(valori, "DProvincia"),      Testo(valori, "DStato"),     {}, {}, {}};
    dati.note = Testo(valori, "Note");
    dati.tipoPagamento = Testo(valori, "TipoPagamento");
    // The language may still be empty here; Prezza fills it in from the shop's settings.
    dati.codiceLingua = Testo(valori, "CodiceLingua");
    // An order comes before its lines: its figures are those of no goods
    // until the first line arrives.
    Prezza(dati, idCliente, {});

    // The day the order was taken offline gives its number, as it always did.
    QDateTime quando = valori.value(QStringLiteral("Data")).toDateTime();
    // A missing or unparsable Data falls back to now, so every order gets a day for its number.
    if (!quando.isValid())
        quando = QDateTime::currentDateTime();
    const QDateTime ora = valori.value(QStringLiteral("Ora")).toDateTime();
    // Only the time of Ora is used, and it replaces the time carried by Data.
    if (ora.isValid())
        quando.setTime(ora.time());

    OrdineScritto scritto;
    scritto.idCliente = idCliente;
    // Worked out from dati after Prezza, so the figures of an order with no lines are used.
    scritto.speseContrassegno = OrdineScrittura::SpeseContrassegno(dati);
    // A consignee that is not this customer's becomes 0, and the order is still accepted without
    // one.
    const qint32 idDestinatario = DestinatarioDelCliente(idCliente, Intero(valori, "IDDestinatario"));
    m_db.BeginTrans();
    try {
        // The ID and the number built from it are taken inside the same transaction as the write;
        // the tests expect the number to be the year and month of Data followed by the ID.
        scritto.idOrdine = Funzioni::ProssimoID(QStringLiteral("Ordini"), &m_db, true);
        scritto.numOrdine = OrdineScrittura::NumeroOrdine(scritto.idOrdine, quando.date(), false);
        OrdineScrittura::ScriviOrdine(&m_db, dati, scritto, idDestinatario, quando);
        m_db.CommitTrans();
    } catch (...) {
        // The rollback comes first and the original exception is then rethrown, so the caller sees
        // the real reason.
        m_db.RollbackTrans();
        throw;
    }
    return QStringLiteral("OK ") + AggiornamentoCD::Cifre(scritto.idOrdine) + QLatin1Char(' ') + scritto.numOrdine;
}

// The new line joins the order's others and the whole order is priced
// again, so its lines, costs and charged figures are one calculation.
QString AggiornamentoOrdineCD::AggiungiRiga(qint32 idUtente, const Valori& valori)
{
    const qint32 idOrdine = Intero(valori, "IDOrdine");
    // An absent IDOrdine reads as 0, finds no open order and is refused here.
    const qint32 idCliente = ClienteOrdineAperto(idUtente, idOrdine);
    if (idCliente == 0)
        Rifiuta(QStringLiteral("Ordine non ammesso"));
    CarrelloOggetto nuovo;
    nuovo.idProdotto = Intero(valori, "IDProdotto");
    nuovo.idColore = Intero(valori, "IDColore");
    nuovo.taglia = Testo(valori, "Taglia");
    nuovo.quantita = valori.value(QStringLiteral("Quantita")).toFloat();
    nuovo.campiUtente = CampiUtente(Testo(valori, "CampiUtente"));
    const QString rifiuto = Carrello::Rifiuto(nuovo);
    if (!rifiuto.isEmpty())
        Rifiuta(rifiuto);

    // Stored lines keep their own IDs; the new line is paired with 0, which tells the write loop
    // to give it a fresh ID.
    QList<QPair<qint32, CarrelloOggetto>> righe = Righe(idOrdine);
    // The check runs before the append, so an order one short of kRigheMassime still takes one
    // more line.
    if (righe.size() >= Carrello::kRigheMassime)
        Rifiuta(QStringLiteral("Il carrello è pieno: per altri prodotti invia prima questo ordine."));
    righe.append({0, nuovo});
    QList<CarrelloOggetto> oggetti;
    for (const auto& riga : righe)
        oggetti.append(riga.second);

    OrdineDati dati;
    CAdoRecordset ordine;
    // The payment kind is the only stored order field carried into the repricing; everything else
    // in dati comes from Prezza.
    ordine.Open(QStringLiteral("SELECT TipoPagamento FROM Ordini WHERE ID=?"), &m_db, {idOrdine});
    dati.tipoPagamento = ordine.Field(QStringLiteral("TipoPagamento")).toString();
    ordine.Close();
    Prezza(dati, idCliente, oggetti);

    qint32 idNuova = 0;
    m_db.BeginTrans();
    try {
        // Every line is deleted and written again with its old ID, so the stored lines take the
        // new prices. dati.righe lines up with righe because Prezza refuses whenever the basket
        // drops an item.
        m_db.Execute(QStringLiteral("DELETE FROM OrdiniDettaglio WHERE IDOrdine=?"), {idOrdine});
        for (qsizetype i = 0; i < righe.size(); ++i) {
            const qint32 id = righe[i].first > 0 ? righe[i].first
                                                 : Funzioni::ProssimoID(QStringLiteral("OrdiniDettaglio"), &m_db, true);
            OrdineScrittura::ScriviRiga(&m_db, dati, dati.righe[i], idOrdine, id);
            // The new line was appended last, so after the loop this holds its ID.
            idNuova = id;
        }
        // The order's totals are updated in the same transaction, so lines and totals never
        // disagree.
        ScriviImporti(dati, idOrdine);
        m_db.CommitTrans();
    } catch (...) {
        m_db.RollbackTrans();
        throw;
    }
    return QStringLiteral("OK ") + AggiornamentoCD::Cifre(idNuova);
}

bool AggiornamentoOrdineCD::DelInsieme(qint32 idUtente, qint32 idCliente)
{
    // The customer must exist and be either the requester itself or a customer whose agent is the
    // requester. For example, agent 30 may post for customer 20, whose IDAgente is 30.
    QSqlQuery conta = m_db.Run(QStringLiteral("SELECT COUNT(*) FROM Clienti C WHERE C.ID=? AND (C.ID=? OR C.IDAgente=?)"),
                               {idCliente, idUtente, idUtente});
    return conta.next() && conta.value(0).toLongLong() > 0;
}

qint32 AggiornamentoOrdineCD::ClienteOrdineAperto(qint32 idUtente, qint32 idOrdine)
{
    // Modificato=1 marks an order as the CD sent it; being paid, card-authorised, invoiced or
    // given any state closes it to new lines.
    QSqlQuery riga = m_db.Run(
        QStringLiteral("SELECT O.IDCliente FROM Ordini O INNER JOIN Clienti C ON C.ID=O.IDCliente "
                       "WHERE O.ID=? AND (C.ID=? OR C.IDAgente=?) AND O.Modificato=1 "
                       "AND (O.Pagato IS NULL OR O.Pagato=0) AND COALESCE(O.AutorizzazioneCartaCredito, '')='' "
                       "AND COALESCE(O.NumeroFattura, 0)=0 AND COALESCE(O.Stati, '')=''"),
        {idOrdine, idUtente, idUtente});
    return riga.next() ? riga.value(0).toInt() : 0;
}

// The consignee's row is the customer's own consignee or none.
qint32 AggiornamentoOrdineCD::DestinatarioDelCliente(qint32 idCliente, qint32 idDestinatario)
{
    // Zero or a negative value means the order has no consignee, with no query made.
    if (idDestinatario <= 0)
        return 0;
    // A consignee is a Clienti row with TipoUtente 4 whose IDCliente is the order's customer.
    QSqlQuery conta = m_db.Run(
        QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE ID=? AND IDCliente=? AND TipoUtente=4"),
        {idDestinatario, idCliente});
    return conta.next() && conta.value(0).toLongLong() > 0 ? idDestinatario : 0;
}

QList<QPair<qint32, CarrelloOggetto>> AggiornamentoOrdineCD::Righe(qint32 idOrdine)
{
    QList<QPair<qint32, CarrelloOggetto>> righe;
    QSqlQuery riga = m_db.Run(QStringLiteral("SELECT ID, IDProdotto, IDColore, Taglia, Quantita, CampiUtente "
                                             "FROM OrdiniDettaglio WHERE IDOrdine=? ORDER BY ID"),
                              {idOrdine});
    while (riga.next()) {
        CarrelloOggetto oggetto;
        oggetto.idProdotto = riga.value(1).toInt();
        oggetto.idColore = riga.value(2).toInt();
        oggetto.taglia = riga.value(3).toString();
        oggetto.quantita = riga.value(4).toFloat();
        oggetto.campiUtente = CampiUtente(riga.value(5).toString());
        righe.append({riga.value(0).toInt(), oggetto});
    }
    return righe;
}

void AggiornamentoOrdineCD::Prezza(OrdineDati& dati, qint32 idCliente, const QList<CarrelloOggetto>& oggetti)
{
    AggiornamentoContestoCD contesto(m_pagina);
    // The shop's settings as a new visitor's Session starts with them...
    Generale generale;
    // Generale runs and is freed as at the start of a page, leaving the shop's settings in the
    // context.
    generale.OnStartPage(&contesto);
    generale.Inizializza();
    generale.Free();
    if (dati.codiceLingua.isEmpty())
        dati.codiceLingua = contesto.Value(QStringLiteral("CodiceLingua")).toString();

    // ...signed in as the order's customer, his items in the basket.
    CAdoRecordset cliente;
    cliente.Open(QStringLiteral("SELECT * FROM Clienti WHERE ID=?"), &m_db, {idCliente});
    // A customer removed since the checks above is refused, not priced.
    if (cliente.IsEOF())
        Rifiuta(QStringLiteral("Cliente non ammesso"));
    // Signs the context in with the customer's group and price list, so the basket prices and
    // filters the items as it would for him.
    QtrVisitatore::Collega(contesto, idCliente, cliente.Field(QStringLiteral("IDGruppo")).toInt(),
                           QtrVisitatore::ListinoCliente(cliente, &m_db), 0);
    cliente.Close();
    // The basket text and its size are set before Carrello reads them in OnStartPage.
    contesto.SetValue(QStringLiteral("Basket"), CarrelloTesto::Componi(oggetti));
    contesto.SetValue(QStringLiteral("DimBasket"), static_cast<int>(oggetti.size()));
    contesto.SetValue(QStringLiteral("IDSpese"), 0);
    contesto.SetValue(QStringLiteral("ShareConn"), true);

    Carrello carrello;
    carrello.OnStartPage(&contesto);
    carrello.SetConn(&m_db);
    // An item the customer may not buy leaves the basket: the line is not
    // taken.
    if (carrello.NumeroOggettiNelCarrello != oggetti.size()) {
        // Freed before throwing, because Rifiuta never returns.
        carrello.Free();
        Rifiuta(kNonDisponibile);
    }
    OrdineDaCarrello::Prezza(dati, carrello, contesto);
    carrello.Free();
}

void AggiornamentoOrdineCD::ScriviImporti(const OrdineDati& dati, qint32 idOrdine)
{
    // The column names line up one for one with valori below; OrdineAddebito's Colonne and Valori
    // must keep the same count and order.
    QStringList colonne{QStringLiteral("Cambio"), QStringLiteral("SpeseSpedizione"), QStringLiteral("IVASpedizioni"),
                        QStringLiteral("SpeseContrassegno"), QStringLiteral("EsenzioneIVA")};
    colonne << OrdineAddebito::Colonne();
    QVariantList valori{dati.fcEuro2Web, dati.speseSpedizioneVL, dati.ivaSpedizioni,
                        OrdineScrittura::SpeseContrassegno(dati), dati.esenzioneIVA};
    valori << dati.addebito.Valori() << idOrdine;
    // The join gives "Cambio=?, SpeseSpedizione=?, …" and the template supplies the last "=?".
    // idOrdine was appended last, so it binds to ID=?.
    m_db.Execute(QStringLiteral("UPDATE Ordini SET %1=? WHERE ID=?").arg(colonne.join(QStringLiteral("=?, "))), valori);
}
