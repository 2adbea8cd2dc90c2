#pragma once

#include "server/orders/CarrelloTesto.h"
#include "server/orders/OrdineDati.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class CAdoConnection;
class IAspScriptingContext;

// An order taken offline by a CD's viewer, and its lines, one request
// each. The viewer says what the customer chose: for the order his
// customer, buyer and consignee data, notes, language, payment kind and
// the day; for a line its product, colour, size, quantity and the
// customer's own fields. Everything else it posts (payment, card
// authorisation, invoice, states, prices, costs, amounts) is passed over:
// the shop prices the lines with its basket for that customer, and with
// each line works the order's costs and charged figures out again from
// all its lines, as the checkout stores them. A line goes only to an
// order of the customer set still as it came from the CD (not paid,
// authorised, invoiced, moved on or downloaded). A request that does not
// fit throws std::invalid_argument and changes nothing.
class AggiornamentoOrdineCD
{
public:
    using Campi = QList<QPair<QString, QString>>;

    AggiornamentoOrdineCD(CAdoConnection& db, IAspScriptingContext& pagina) : m_db(db), m_pagina(pagina) {}

    // "OK ", the new ID in 10 digits and, for an order, " " and its number.
    QString Aggiungi(qint32 idUtente, const QString& tabella, const Campi& campi);

private:
    using Valori = QHash<QString, QVariant>;   // by the column's own name

    static Valori Leggi(const QString& tabella, const Campi& campi, const QStringList& ammesse);
    QString AggiungiOrdine(qint32 idUtente, const Valori& valori);
    QString AggiungiRiga(qint32 idUtente, const Valori& valori);

    bool DelInsieme(qint32 idUtente, qint32 idCliente);
    // The customer of an order the CD may still add lines to; 0 when none.
    qint32 ClienteOrdineAperto(qint32 idUtente, qint32 idOrdine);
    qint32 DestinatarioDelCliente(qint32 idCliente, qint32 idDestinatario);
    // The lines already stored with their IDs, in the order they came.
    QList<QPair<qint32, CarrelloOggetto>> Righe(qint32 idOrdine);
    // Prices the items as the basket does for the customer: the lines,
    // costs and charged figures of dati.
    void Prezza(OrdineDati& dati, qint32 idCliente, const QList<CarrelloOggetto>& oggetti);
    void ScriviImporti(const OrdineDati& dati, qint32 idOrdine);

    CAdoConnection& m_db;
    IAspScriptingContext& m_pagina;
};
