/*
 * Holds the data behind the order view. It keeps an order recordset on the current row, a detail
 * recordset reopened for each order, and recordsets for customers, colours and localized state
 * texts. ShowRecord rebuilds the header, the form, the lines and the totals from the current row;
 * the view reads those and hands typed OrdineForm values back to IsRecordModified, SaveRecord,
 * Move and IssueInvoice. After each move, Settle records whether the row is first or last,
 * returning to it by ID. Invoice numbering and cancellation re-read the stored number inside a
 * write transaction. Every outcome ends in ShowOrder, so what is shown matches the database.
 */
#include "desktop/orders/COrdiniViewCore.h"

#include "desktop/orders/COrdineNotificaSms.h"
#include "desktop/shell/controls/CMessageBox.h"
#include "desktop/shell/controls/CNumberText.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoTransaction.h"
#include "recordset/CClientiSet.h"
#include "recordset/CConfigurazioneSet.h"
#include "recordset/COrdiniDettaglioSet.h"
#include "recordset/COrdiniGeneraleSet.h"
#include "recordset/CProdottiColoriSet.h"
#include "recordset/CStatoOrdiniGeneraleSet.h"
#include "recordset/CStatoOrdiniLingueSet.h"
#include "recordset/CValuteSet.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace {

// These are the titles of the message boxes for shipping, invoice issue and invoice cancellation.
const QString kEvasione = QStringLiteral("Evasione ordine");
const QString kEmissione = QStringLiteral("Emissione fattura");
const QString kCancellazione = QStringLiteral("Cancellazione fattura");

// The highest invoice number among the orders matching where (all when empty).
qint32 HighestInvoice(CDaoDatabase& db, const QString& where, const QVariantList& params)
{
    QSqlQuery query(db.Connection());
    // The where text is appended as it is, so it must start with a space, as NextInvoiceNumber's
    // does.
    query.prepare(QStringLiteral("SELECT MAX(NumeroFattura) FROM Ordini") + where);
    for (const QVariant& value : params)
        query.addBindValue(value);
    CDaoDatabase::Exec(query, query.lastQuery());
    // No row, or a NULL maximum, reads as 0.
    return query.next() ? query.value(0).toInt() : 0;
}

QStringList Values(CDaoRecordset& set, const QStringList& columns)
{
    QStringList values;
    // Values are read as strings by column name, in the order of columns.
    for (const QString& column : columns)
        values << set.GetFieldValue(column).toString();
    return values;
}

bool AnyFilled(const QStringList& values)
{
    for (const QString& value : values)
        if (!value.isEmpty())
            return true;
    return false;
}

QStringList Prefixed(const QStringList& columns)
{
    QStringList prefixed;
    for (const QString& column : columns)
        prefixed << QLatin1Char('D') + column;
    return prefixed;
}

} // namespace

const QStringList& COrdiniViewCore::ClienteColumns()
{
    static const QStringList columns{
        QStringLiteral("RagioneSociale"), QStringLiteral("Nome"),     QStringLiteral("Cognome"),
        QStringLiteral("Indirizzo"),      QStringLiteral("Cap"),      QStringLiteral("Localita"),
        QStringLiteral("Provincia"),      QStringLiteral("Stato"),    QStringLiteral("Telefono"),
        QStringLiteral("Email"),          QStringLiteral("CFPI")};
    return columns;
}

const QStringList& COrdiniViewCore::DestinatarioColumns()
{
    // Only the first eight customer columns (RagioneSociale to Stato) have a consignee copy;
    // phone, email and CFPI have none.
    static const QStringList columns = Prefixed(ClienteColumns().mid(0, 8));
    return columns;
}

COrdiniViewCore::COrdiniViewCore(CDaoDatabase& db, const QString& projectFolder, const QString& defaultLanguage)
    : m_db(db), m_strProjectFolder(projectFolder), m_strDefaultLanguage(defaultLanguage),
      m_pOrdini(std::make_unique<COrdiniGeneraleSet>(&db)), m_pDettaglio(std::make_unique<COrdiniDettaglioSet>(&db)),
      m_pClienti(std::make_unique<CClientiSet>(&db)), m_pColori(std::make_unique<CProdottiColoriSet>(&db)),
      m_pStatiLingue(std::make_unique<CStatoOrdiniLingueSet>(&db))
{
    m_pOrdini->Open();
    // The lines are opened for each order shown (ShowLines), never all.
    m_pClienti->Open();
    m_pColori->Open();
    m_pStatiLingue->Open();
    // The configuration is loaded before the first record is shown, so the totals already use the
    // list currency's rounding and rate.
    ReloadConfiguration();
    if (!IsEmpty()) {
        m_pOrdini->MoveFirst();
        // Settle(First) only computes the first and last flags here, since the recordset is
        // already on the first row.
        Settle(First);
        ShowRecord();
    }
}

COrdiniViewCore::~COrdiniViewCore() = default;

void COrdiniViewCore::ReloadConfiguration()
{
    CConfigurazioneSet config(&m_db);
    config.Open();
    qint32 valuta = 0;
    if (!config.IsEOF()) {
        // When there is no configuration row, the shipped-state ID keeps its previous value. The
        // same holds for the rounding and the rate when no currency matches.
        m_nIDStatoEvaso = config.m_IDStatoEvaso;
        valuta = config.m_ValutaListino;
    }
    CValuteSet valute(&m_db);
    valute.Open();
    if (valute.FindFirst(QStringLiteral("ID=?"), {valuta})) {
        m_importi = COrdineTotali(COrdineTotali::DecimalsOf(valute.m_Arrotondamento));
        m_cambioListino = valute.m_Cambio;
    }
}

bool COrdiniViewCore::IsEmpty() const
{
    // BOF and EOF hold together only when the table has no rows.
    return m_pOrdini->IsBOF() && m_pOrdini->IsEOF();
}

void COrdiniViewCore::Settle(Step step)
{
    // The recordset never rests past either end: a step out of the table
    // goes back to the row it left.
    if (step == Prev && m_pOrdini->IsBOF())
        m_pOrdini->MoveFirst();
    if (step == Next && m_pOrdini->IsEOF())
        m_pOrdini->MoveLast();
    // The neighbours are probed by stepping back to test BOF, returning by ID, stepping forward to
    // test EOF and returning again. On a one-row table both flags end up true.
    const qint32 id = m_pOrdini->m_ID;
    m_pOrdini->MovePrev();
    m_bFirst = m_pOrdini->IsBOF();
    m_pOrdini->FindFirst(QStringLiteral("ID=?"), {id});
    m_pOrdini->MoveNext();
    m_bLast = m_pOrdini->IsEOF();
    m_pOrdini->FindFirst(QStringLiteral("ID=?"), {id});
}

void COrdiniViewCore::Move(Step step, const OrdineForm& typed)
{
    if (IsEmpty())
        return;
    // Typed changes are saved before the row is left, so navigating never drops them.
    if (IsRecordModified(typed))
        SaveRecord(typed);
    switch (step) {
    case First: m_pOrdini->MoveFirst(); break;
    case Prev: m_pOrdini->MovePrev(); break;
    case Next: m_pOrdini->MoveNext(); break;
    case Last: m_pOrdini->MoveLast(); break;
    }
    Settle(step);
    ShowRecord();
}

bool COrdiniViewCore::ShowOrder(qint32 id)
{
    if (!m_pOrdini->FindFirst(QStringLiteral("ID=?"), {id}))
        return false;
    Settle(First);
    ShowRecord();
    return true;
}

void COrdiniViewCore::ShowRecord()
{
    m_nCurrentID = m_pOrdini->m_ID;
    // Header and form are reset, so no field of the previous order survives a lookup that finds
    // nothing.
    m_form = OrdineForm();
    m_testata = OrdineTestata();
    ShowCustomer();
    COrdiniGeneraleSet& o = *m_pOrdini;
    m_testata.strNumero = o.m_NumOrdine;
    const QDate d = o.m_Data.date();
    const QTime t = o.m_Ora.time();
    // The date and time are shown as "dd/mm/yyyy - hh:mm", taken from the separate date and time
    // columns.
    m_testata.strData = QString::asprintf("%02d/%02d/%04d - %02d:%02d", d.day(), d.month(), d.year(), t.hour(), t.minute());
    m_testata.bFatturata = o.m_NumeroFattura > 0;
    m_testata.strFattura = InvoiceText();
    // Worked out at each show. CancelInvoice checks again under the write lock, because another
    // desk may have invoiced since.
    m_bFatturaCancellabile = HoldsHighestInvoice();
    m_testata.strPagamento = Payment();
    m_testata.bContrassegno = o.m_TipoPagamento == QLatin1String("Contrassegno");
    m_testata.bEsenzioneIVA = o.m_EsenzioneIVA;
    m_testata.strNote = o.m_Note;
    m_testata.strCodiceLingua = o.m_CodiceLingua;
    // Zero parcels show as empty, which makes IssueInvoice ask for the number of parcels.
    m_form.strColli = o.m_NColli > 0 ? QString::number(o.m_NColli) : QString();
    m_form.bPagato = o.m_Pagato;
    m_form.stati = COrdineStati::Parse(o.m_Stati);
    ShowLines();
    UpdateTotals();
}

void COrdiniViewCore::ShowCustomer()
{
    COrdiniGeneraleSet& o = *m_pOrdini;
    const QStringList cliente = Values(o, ClienteColumns());
    // The order's own copy counts as present when any of the eleven customer columns is filled.
    const bool inOrder = AnyFilled(cliente);
    // The customer row is looked up in any case, because the mobile number comes only from there.
    const bool found = m_pClienti->FindFirst(QStringLiteral("ID=?"), {o.m_IDCliente});
    if (found)
        m_testata.strCellulare = m_pClienti->m_Cellulare;
    if (inOrder) {
        m_form.cliente = cliente;
        m_form.destinatario = Values(o, DestinatarioColumns());
        m_testata.strCliente = o.m_RagioneSociale + (o.m_RagioneSociale.isEmpty() ? QString() : QStringLiteral("\n"))
                               + o.m_Nome + QLatin1Char(' ') + o.m_Cognome;
        return;
    }
    // An order downloaded without its own copy shows the customer's row;
    // saving then copies it into the order.
    m_form.cliente = found ? Values(*m_pClienti, ClienteColumns()) : QStringList(ClienteColumns().size(), QString());
    if (found)
        m_testata.strCliente = m_pClienti->m_RagioneSociale
                               + (m_pClienti->m_RagioneSociale.isEmpty() ? QString() : QStringLiteral("\n "))
                               + m_pClienti->m_Nome + QLatin1Char(' ') + m_pClienti->m_Cognome;
    m_form.destinatario = QStringList(DestinatarioColumns().size(), QString());
    // The consignee comes from the customer row named by IDDestinatario. Its first eight plain
    // columns fill the D slots by position.
    if (o.m_IDDestinatario > 0 && m_pClienti->FindFirst(QStringLiteral("ID=?"), {o.m_IDDestinatario}))
        m_form.destinatario = Values(*m_pClienti, ClienteColumns().mid(0, 8));
}

QString COrdiniViewCore::Payment() const
{
    const QString& tipo = m_pOrdini->m_TipoPagamento;
    // Each known payment code is turned into its wording; card payments also show the
    // authorization number. Any other type is shown as stored.
    if (tipo == QLatin1String("CCPostale"))
        return QStringLiteral("Conto corrente postale");
    if (tipo == QLatin1String("CartaCredito"))
        return QStringLiteral("Carta di credito - Aut. n. ") + m_pOrdini->m_AutorizzazioneCartaCredito;
    return tipo;
}

QString COrdiniViewCore::InvoiceText() const
{
    if (m_pOrdini->m_NumeroFattura <= 0)
        return QStringLiteral("Ordine da fatturare.");
    const QDate d = m_pOrdini->m_DataFattura.date();
    return QString::asprintf("Fattura n. %d del %02d/%02d/%04d", int(m_pOrdini->m_NumeroFattura), d.day(), d.month(),
                             d.year());
}

QString COrdiniViewCore::ColourCode(qint32 id)
{
    // A colour not found gives an empty code.
    return m_pColori->FindFirst(QStringLiteral("ID=?"), {id}) ? m_pColori->m_Codice : QString();
}

void COrdiniViewCore::ShowLines()
{
    m_righe.clear();
    m_pDettaglio->m_strFilter = QStringLiteral("IDOrdine=?");
    // Only the current order's lines are read, selected through m_nCurrentID set by ShowRecord.
    m_pDettaglio->m_filterParams = {m_nCurrentID};
    // Requery keeps the statement it has; a new filter takes a new open.
    m_pDettaglio->Open();
    for (; !m_pDettaglio->IsEOF(); m_pDettaglio->MoveNext()) {
        const COrdiniDettaglioSet& d = *m_pDettaglio;
        OrdineRiga riga;
        riga.nID = d.m_ID;
        riga.strCodice = d.m_CodiceProdotto;
        riga.strDescrizione = d.m_Descrizione;
        riga.strTaglia = d.m_Taglia;
        riga.prezzo = d.m_Prezzo;
        riga.quantita = d.m_Quantita;
        riga.evasa = d.m_QuantitaEvasa;
        riga.iva = d.m_Iva;
        riga.nIDColore = d.m_IDColore;
        riga.nIDProdotto = d.m_IDProdotto;
        m_righe.append(riga);
    }
    // Colour codes are resolved in a second pass over the loaded lines, through the colour
    // recordset.
    for (OrdineRiga& riga : m_righe)
        riga.strColore = ColourCode(riga.nIDColore);
}

void COrdiniViewCore::UpdateTotals()
{
    QList<COrdineTotali::Riga> righe;
    for (OrdineRiga& riga : m_righe) {
        // Each line's amount is computed from the shipped quantity, so goods not yet shipped add
        // nothing. The full-shipment flag is passed to Calcola as well.
        const COrdineTotali::Riga r{riga.prezzo, riga.evasa, riga.iva};
        riga.importo = m_importi.Importo(r);
        righe.append(r);
    }
    COrdiniGeneraleSet& o = *m_pOrdini;
    m_totali = m_importi.Calcola(righe, {o.m_SpeseSpedizione, o.m_SpeseContrassegno, o.m_IVASpedizioni, o.m_EsenzioneIVA},
                                 m_importi.Addebitati(o, m_cambioListino), IsFullyShipped());
}

QString COrdiniViewCore::ImagePath(int line) const
{
    if (line < 0 || line >= m_righe.size())
        return QString();
    const OrdineRiga& riga = m_righe.at(line);
    // The project folder is joined without a separator, so it must already end with one. The first
    // file that exists wins, in this order: colour detail, colour, product picture.
    const QString images = m_strProjectFolder + QStringLiteral("website/images/prodotti/");
    QStringList candidates;
    if (riga.nIDColore > 0)
        candidates << images + QStringLiteral("colori/dettagli/%1.jpg").arg(riga.nIDColore)
                   << images + QStringLiteral("colori/%1.jpg").arg(riga.nIDColore);
    candidates << images + QStringLiteral("%1.jpg").arg(riga.nIDProdotto);
    for (const QString& path : candidates)
        if (QFileInfo::exists(path))
            return path;
    return QString();
}

bool COrdiniViewCore::IsFullyShipped() const
{
    // An order with no lines counts as fully shipped.
    for (const OrdineRiga& riga : m_righe)
        if (!riga.IsShipped())
            return false;
    return true;
}

bool COrdiniViewCore::IsRecordModified(const OrdineForm& typed)
{
    // FindFirst puts the recordset back on the current order, since lookups may have moved it.
    // When the order is missing, nothing counts as modified.
    if (IsEmpty() || !m_pOrdini->FindFirst(QStringLiteral("ID=?"), {m_nCurrentID}))
        return false;
    COrdiniGeneraleSet& o = *m_pOrdini;
    // Parcels are compared as numbers, so "" and "0" both match a stored 0. States are compared
    // through the text Build would store.
    return typed.strColli.toInt() != o.m_NColli || typed.cliente != Values(o, ClienteColumns())
           || typed.destinatario != Values(o, DestinatarioColumns()) || typed.bPagato != o.m_Pagato
           || COrdineStati::Build(typed.stati) != o.m_Stati;
}

bool COrdiniViewCore::SaveRecord(const OrdineForm& typed)
{
    // With no current order nothing is written, and that still counts as success for the caller.
    if (IsEmpty() || !m_pOrdini->FindFirst(QStringLiteral("ID=?"), {m_nCurrentID}))
        return true;
    COrdiniGeneraleSet& o = *m_pOrdini;
    o.Edit();
    for (int i = 0; i < ClienteColumns().size(); ++i)
        o.SetFieldValue(ClienteColumns().at(i), typed.cliente.value(i));
    for (int i = 0; i < DestinatarioColumns().size(); ++i)
        o.SetFieldValue(DestinatarioColumns().at(i), typed.destinatario.value(i));
    o.m_NColli = typed.strColli.toInt();
    o.m_Stati = COrdineStati::Build(typed.stati);
    o.m_Pagato = typed.bPagato;
    o.m_Modificato = true;
    o.Update();
    // The form is refreshed from the written row, so a later IsRecordModified with the same values
    // returns false.
    m_form = typed;
    m_form.cliente = Values(o, ClienteColumns());
    m_form.destinatario = Values(o, DestinatarioColumns());
    m_form.stati = COrdineStati::Parse(o.m_Stati);
    return true;
}

bool COrdiniViewCore::SetShipped(int line, float value, std::optional<COrdineStati::Entry>* shippedState,
                                 const QDateTime& now)
{
    // Cleared first, so the caller gets an entry only when the end of this method sets one.
    if (shippedState)
        shippedState->reset();
    // A line index out of range, or an invoiced order, is refused.
    if (line < 0 || line >= m_righe.size() || m_testata.bFatturata)
        return false;
    OrdineRiga& riga = m_righe[line];
    // Retyping the same value succeeds without writing.
    if (value == riga.evasa)
        return true;
    // Captured before the change, so the state prompt appears only when the order moves to fully
    // shipped.
    const bool wasShipped = IsFullyShipped();
    // A quantity above the ordered one needs a Yes; any other answer refuses it.
    if (value > riga.quantita
        && CMessageBox::Show(nullptr,
                             QStringLiteral("La quantità evasa è maggiore della quantità richiesta.\n\nConfermi ?"),
                             kEvasione, CMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    if (!m_pDettaglio->FindFirst(QStringLiteral("ID=?"), {riga.nID}))
        return false;
    m_pDettaglio->Edit();
    m_pDettaglio->m_QuantitaEvasa = value;
    m_pDettaglio->m_Modificato = true;
    m_pDettaglio->Update();
    riga.evasa = value;
    UpdateTotals();
    // A new entry needs all of these: a configured shipped-state ID above 0, the move to fully
    // shipped, the user's Yes, and a place to return it. Its text may be empty if the state has no
    // wording in either language.
    if (m_nIDStatoEvaso > 0 && !wasShipped && IsFullyShipped()
        && CMessageBox::Show(nullptr, QStringLiteral("L'ordine risulta evaso completamente.\n\nVuoi aggiornare lo stato ?"),
                             kEvasione, CMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes
        && shippedState)
        *shippedState = COrdineStati::Stamped(StateText(m_nIDStatoEvaso), now);
    return true;
}

QList<std::pair<qint32, QString>> COrdiniViewCore::StatiPredefiniti()
{
    QList<std::pair<qint32, QString>> states;
    CStatoOrdiniGeneraleSet stati(&m_db);
    stati.Open();
    // Only states with a text in the default language are listed, in the order of the recordset.
    for (; !stati.IsEOF(); stati.MoveNext())
        if (m_pStatiLingue->FindFirst(QStringLiteral("IDCodice=? AND CodiceLingua=?"), {stati.m_ID, m_strDefaultLanguage}))
            states.append({stati.m_ID, m_pStatiLingue->m_Testo});
    return states;
}

QString COrdiniViewCore::MoneyText(qint64 minor) const
{
    return CNumberText::Display(m_importi.Text(minor), true);
}

std::unique_ptr<COrdineNotificaSmsJob> COrdiniViewCore::OfferStateSms(const COrdineStati::Entry& entry)
{
    return COrdineNotificaSms(m_db, m_strDefaultLanguage)
        .Offer(m_testata.strCellulare, m_testata.strNumero, m_testata.strCodiceLingua, entry);
}

QString COrdiniViewCore::StateText(qint32 stateId)
{
    // The order's language is tried first, then the default one. When neither has a text, the
    // result is empty.
    for (const QString& language : {m_testata.strCodiceLingua, m_strDefaultLanguage})
        if (m_pStatiLingue->FindFirst(QStringLiteral("IDCodice=? AND CodiceLingua=?"), {stateId, language}))
            return m_pStatiLingue->m_Testo;
    return QString();
}

bool COrdiniViewCore::HoldsHighestInvoice()
{
    // The comparison is with the highest number over every order, in any year.
    return m_pOrdini->m_NumeroFattura > 0 && m_pOrdini->m_NumeroFattura == HighestInvoice(m_db, QString(), {});
}

qint32 COrdiniViewCore::StoredInvoice(qint32 id)
{
    QSqlQuery query(m_db.Connection());
    query.prepare(QStringLiteral("SELECT NumeroFattura FROM Ordini WHERE ID=?"));
    query.addBindValue(id);
    CDaoDatabase::Exec(query, query.lastQuery());
    return query.next() ? query.value(0).toInt() : 0;
}

qint32 COrdiniViewCore::NextInvoiceNumber(int year)
{
    // The start of the year is padded to four digits, for example "2024-01-01 00:00:00". The next
    // number is the highest invoice dated from that moment onward, plus one, so a year's first
    // invoice gets 1.
    const QString start = QStringLiteral("%1-01-01 00:00:00").arg(year, 4, 10, QLatin1Char('0'));
    return HighestInvoice(m_db, QStringLiteral(" WHERE DataFattura>=? AND NumeroFattura>0"), {start}) + 1;
}

bool COrdiniViewCore::IssueInvoice(const OrdineForm& typed, const QDateTime& now)
{
    // InvoicedElsewhere already shows the order again with its message, so here it is enough to
    // refuse.
    if (!CanIssueInvoice() || InvoicedElsewhere())
        return false;
    // Typed data is saved before numbering, because once invoiced the order is locked.
    if (IsRecordModified(typed))
        SaveRecord(typed);
    if (!IsFullyShipped()
        && CMessageBox::Show(nullptr,
                             QStringLiteral("Non tutti i prodotti sono stati evasi nella quantità richiesta.\nConfermi ?"),
                             kEmissione, CMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    // The parcels are checked on the typed form, so an empty field stops the issue even though the
    // rest was just saved.
    if (typed.strColli.isEmpty()) {
        CMessageBox::Show(nullptr, QStringLiteral("Specificare il numero di colli."), kEmissione,
                          CMessageBox::Exclamation);
        return false;
    }
    const qint32 id = m_nCurrentID;
    bool numbered = false;
    try {
        // The order and the year's highest number are read under the write
        // lock: another desk that invoiced this order, or took the next
        // number, has committed by now, and none does so before this
        // number is written.
        CDaoTransaction transaction(m_db, CDaoTransaction::Write);
        // The number is written only if the stored number is still 0. Otherwise numbered stays
        // false and the other desk's invoice is reported.
        if (StoredInvoice(id) == 0) {
            const qint32 number = NextInvoiceNumber(now.date().year());
            // The recordset is placed back on the order, since StoredInvoice and HighestInvoice
            // run their own queries.
            m_pOrdini->FindFirst(QStringLiteral("ID=?"), {id});
            m_pOrdini->Edit();
            m_pOrdini->m_NumeroFattura = number;
            m_pOrdini->m_DataFattura = now;
            m_pOrdini->m_Modificato = true;
            m_pOrdini->Update();
            transaction.Commit();
            numbered = true;
        }
    } catch (const CDaoException& e) {
        // The exception leaves the transaction uncommitted. The order is shown again from the
        // database before the error.
        ShowOrder(id);
        CMessageBox::Show(nullptr, e.GetErrorMessage(), kEmissione, CMessageBox::Exclamation);
        return false;
    }
    // The order is shown again in both outcomes, so the invoice text and the cancellable flag come
    // from the stored row.
    ShowOrder(id);
    if (!numbered)
        SayInvoicedElsewhere();
    return numbered;
}

// An order another desk has invoiced since this one showed it is locked:
// nothing typed here may go into it. It is shown again with its number.
bool COrdiniViewCore::InvoicedElsewhere()
{
    const qint32 id = m_nCurrentID;
    try {
        // A stored 0 means the order is not invoiced, so issuing may go on.
        if (StoredInvoice(id) == 0)
            return false;
    } catch (const CDaoException& e) {
        ShowOrder(id);
        CMessageBox::Show(nullptr, e.GetErrorMessage(), kEmissione, CMessageBox::Exclamation);
        // A failed read counts as invoiced elsewhere, so IssueInvoice stops.
        return true;
    }
    // Another connection wrote the row: what this one cached of it is stale.
    m_db.NoteWrite();
    ShowOrder(id);
    SayInvoicedElsewhere();
    return true;
}

void COrdiniViewCore::SayInvoicedElsewhere()
{
    CMessageBox::Show(nullptr,
                      QStringLiteral("L'ordine è già stato fatturato da un'altra postazione.\n\n%1.").arg(m_testata.strFattura),
                      kEmissione, CMessageBox::Exclamation);
}

bool COrdiniViewCore::CancelInvoice()
{
    // The cancellable flag comes from the last show; the user's confirmation is asked before any
    // lock is taken.
    if (!m_bFatturaCancellabile
        || CMessageBox::Show(nullptr, QStringLiteral("Confermi ?"), kCancellazione, CMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    const qint32 id = m_nCurrentID;
    QString refused;
    try {
        // Judged again under the write lock: the number shown as the
        // highest may have been passed by another desk since.
        CDaoTransaction transaction(m_db, CDaoTransaction::Write);
        const qint32 stored = StoredInvoice(id);
        const qint32 highest = HighestInvoice(m_db, QString(), {});
        // A stored number of 0 or less means another desk already cancelled. A stored number below
        // the highest is refused: stored 12 with highest 13 names 13 in the message.
        if (stored <= 0) {
            refused = QStringLiteral("La fattura di questo ordine è già stata cancellata da un'altra postazione.");
        } else if (stored != highest) {
            refused = QStringLiteral("Un'altra postazione ha emesso la fattura n. %1: si può cancellare solo la "
                                     "fattura con il numero più alto.")
                          .arg(highest);
        } else {
            m_pOrdini->FindFirst(QStringLiteral("ID=?"), {id});
            m_pOrdini->Edit();
            m_pOrdini->m_NumeroFattura = 0;
            // Besides zeroing the number, the invoice date is set to NULL.
            m_pOrdini->SetFieldValueNull(QStringLiteral("DataFattura"));
            m_pOrdini->m_Modificato = true;
            m_pOrdini->Update();
            transaction.Commit();
        }
    } catch (const CDaoException& e) {
        refused = e.GetErrorMessage();
    }
    // The order is shown again in every outcome, and only then is any refusal or error reported.
    ShowOrder(id);
    if (!refused.isEmpty()) {
        CMessageBox::Show(nullptr, refused, kCancellazione, CMessageBox::Exclamation);
        return false;
    }
    return true;
}
