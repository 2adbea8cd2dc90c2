/*
 * Backs the shop's order pages. It keeps the buyer and delivery form fields in the Session, checks
 * them, writes the order, mails the merchant and the customer, then drives card payment at the
 * bank. Form values go from the request into Session keys (ControlloDatiPersonali), back into the
 * string members (CaricaDallaSessione, through the name-to-member table in Proprieta) and out
 * again (Salva). A submission runs ControlloInvio, then NotificaEsercente, which stores NumOrd,
 * IDClienteOrdine, BodyMail and the basket signature, then NotificaCliente, which reads those keys
 * and empties the basket. The card methods need NumOrd set, limit bank attempts through
 * OrdineDaPagare and record the bank's answer through Concludi.
 */
#include "server/orders/Ordine.h"

#include "platform/ado/CAdoRecordset.h"
#include "platform/asp/CAspObjectRegistry.h"
#include "platform/asp/IAspRequest.h"
#include "platform/asp/IAspResponse.h"
#include "platform/asp/IAspSession.h"
#include "platform/mail/CSmtpMessage.h"
#include "server/core/Funzioni.h"
#include "server/core/Dizionario.h"
#include "server/core/QtrVisitatore.h"
#include "server/core/LettoreNumeri.h"
#include "server/orders/Carrello.h"
#include "server/orders/OrdineDaCarrello.h"
#include "server/orders/OrdineCifraturaCarta.h"
#include "server/orders/OrdineControlli.h"
#include "server/orders/OrdinePagamentoCarta.h"
#include "server/orders/OrdineRichiesteBanca.h"
#include "server/orders/OrdineScrittura.h"
#include "server/orders/OrdineTestoMail.h"

#include <QDate>
#include <QHash>

// Registers Ordine with the ASP object registry included above.
QTR_ASP_REGISTER(Ordine)

namespace {

// Another object of the component for this page, on the page's connection
// while the page shares one.
template <class Oggetto>
void Apri(Oggetto& oggetto, IAspScriptingContext* contesto, bool condivisa, QObject* connessione)
{
    // The helper gets the page context before any connection is handed over; without a shared
    // connection it is left to its own OnStartPage setup.
    oggetto.OnStartPage(contesto);
    if (condivisa)
        oggetto.SetConn(connessione);
}

// Anything LettoreNumeri cannot read becomes 0, so a missing IDDestinatario or IDSpese counts as 0
// and a missing DimBasket fails the greater-than-zero test in ControlloInvio.
qint32 Intero(const QVariant& valore)
{
    return LettoreNumeri::Intero(valore).value_or(0);
}

} // namespace

Ordine::Ordine(QObject* parent) : OrdineConsultazione(parent) {}

Ordine::~Ordine() = default;

// The members are filled from the Session before the base Start runs, so each page starts from
// what was last stored; the four date ranges are read here by their own Session keys.
void Ordine::Start()
{
    CaricaDallaSessione();
    StatisticheDallaData = SessionText(QStringLiteral("StatisticheDallaData"));
    StatisticheAllaData = SessionText(QStringLiteral("StatisticheAllaData"));
    ProdottiDallaData = SessionText(QStringLiteral("ProdottiDallaData"));
    ProdottiAllaData = SessionText(QStringLiteral("ProdottiAllaData"));
    CQtrServerObject::Start();
}

// Guard wraps the switch so a failure follows the same path as the other page calls.
void Ordine::SetConn(QObject* Connect)
{
    Guard([&] { UseConnection(Connect); });
}

// A pointer-to-member table, built once, maps a property name to a string member of this object.
// An unknown name gives nullptr, and callers use that to skip fields of OrdineControlli::Campi
// that have no member here. Example: "Cap" gives &this->Cap, while "Fax" gives nullptr.
QString* Ordine::Proprieta(const char* nome)
{
    static const QHash<QString, QString Ordine::*> proprieta = {
        {"RagioneSociale", &Ordine::RagioneSociale}, {"Cognome", &Ordine::Cognome},
        {"Nome", &Ordine::Nome},
        {"Indirizzo", &Ordine::Indirizzo},           {"Cap", &Ordine::Cap},
        {"Localita", &Ordine::Localita},             {"Provincia", &Ordine::Provincia},
        {"Stato", &Ordine::Stato},                   {"CFPI", &Ordine::CFPI},
        {"Telefono", &Ordine::Telefono},             {"Email", &Ordine::Email},
        {"D_RagioneSociale", &Ordine::D_RagioneSociale}, {"D_Cognome", &Ordine::D_Cognome},
        {"D_Nome", &Ordine::D_Nome},                 {"D_Indirizzo", &Ordine::D_Indirizzo},
        {"D_Cap", &Ordine::D_Cap},                   {"D_Localita", &Ordine::D_Localita},
        {"D_Provincia", &Ordine::D_Provincia},       {"D_Stato", &Ordine::D_Stato},
        {"Note", &Ordine::Note},                     {"TipoPagamento", &Ordine::TipoPagamento},
        {"Errore", &Ordine::Errore},
        {"StatisticheDallaData", &Ordine::StatisticheDallaData}, {"StatisticheAllaData", &Ordine::StatisticheAllaData},
        {"ProdottiDallaData", &Ordine::ProdottiDallaData}, {"ProdottiAllaData", &Ordine::ProdottiAllaData},
    };
    const auto it = proprieta.find(QLatin1String(nome));
    // The pointer refers into this instance, so it is valid only as long as the object is.
    return it == proprieta.end() ? nullptr : &(this->*it.value());
}

// A field's Session key (chiave) and its member name (proprieta) may differ, which is why both
// come from the field list rather than from one name.
void Ordine::CaricaDallaSessione()
{
    for (const OrdineCampo& c : OrdineControlli::Campi())
        if (QString* p = Proprieta(c.proprieta))
            *p = SessionText(QLatin1String(c.chiave));
    // Errore is not in the field list and is kept under its own Session key.
    Errore = SessionText(QStringLiteral("Errore"));
}

// This is the mirror of CaricaDallaSessione: each member that has a field in the list goes back to
// that field's Session key.
void Ordine::Salva()
{
    for (const OrdineCampo& c : OrdineControlli::Campi())
        if (QString* p = Proprieta(c.proprieta))
            SetSession(QLatin1String(c.chiave), *p);
    SetSession(QStringLiteral("Errore"), Errore);
}

// Only a customer who has logged in is pre-filled: the customer cookie
// alone names a row, it proves nothing about who is at the keyboard; nor
// does the Session's IDUtente, which names the anonymous visitor's row too.
void Ordine::AzzeraDatiPersonali()
{
    Guard([&] {
        // QtrVisitatore::Cliente gives the logged-in customer's ID; values below 1 mean there is
        // no such customer.
        const qint32 id = QtrVisitatore::Cliente(*Session());
        CAdoRecordset rs;
        // With no logged-in customer the recordset is never opened, so the loop below blanks every
        // field rather than keeping older Session values.
        if (id >= 1)
            rs.Open(QStringLiteral("SELECT * FROM Clienti WHERE ID=?"), Connection(), {id});
        for (const OrdineCampo& c : OrdineControlli::Campi()) {
            QString* p = Proprieta(c.proprieta);
            if (!p)
                continue;
            // A field with no column is cleared even when a customer row was found.
            const QString colonna = QLatin1String(c.colonna);
            *p = rs.IsOpen() && !rs.IsEOF() && !colonna.isEmpty() ? rs.Field(colonna).toString() : QString();
        }
        Errore.clear();
        // Blanked or loaded values are written back to the Session so the next page reads them.
        Salva();
    });
}

// An image submit button sends its click point as name.x and name.y. For a POST, any field whose
// name starts with the seven letters "Annulla" and ends in .x or .y cancels; for example
// "AnnullaOrdine.x". With either method, Submit equal to Annulla also cancels.
bool Ordine::Annullato(bool get) const
{
    if (!get) {
        for (const auto& [nome, valore] : Request()->FormFields()) {
            Q_UNUSED(valore);
            if ((nome.endsWith(QLatin1String(".x")) || nome.endsWith(QLatin1String(".y")))
                && nome.left(7) == QLatin1String("Annulla"))
                return true;
        }
    }
    return RequestValue(QStringLiteral("Submit")) == QLatin1String("Annulla");
}

// Returns 0 when the data are accepted, 1 when the visitor cancelled and 2 when a check failed,
// with the message in Errore.
int Ordine::ControlloDatiPersonali()
{
    return Guard([&] {
        // An expiry of 0 keeps the browser from showing a cached copy of the form.
        Response()->SetExpires(0);
        const bool get = Request()->ServerVariable(QStringLiteral("REQUEST_METHOD")) == QLatin1String("GET");
        QHash<QString, QString> valori;
        for (const OrdineCampo& c : OrdineControlli::Campi()) {
            // A field with an empty campo is not read from the request; its current Session value
            // still goes into valori and is checked.
            if (*c.campo) {
                const QString campo = QLatin1String(c.campo);
                // Each request value goes through OrdineControlli::Limitato before it is stored,
                // and GET reads the query string while POST reads the form.
                SetSession(QLatin1String(c.chiave), OrdineControlli::Limitato(c, get ? Request()->QueryString(campo)
                                                                                     : Request()->Form(campo)));
            }
            valori.insert(QLatin1String(c.chiave), SessionText(QLatin1String(c.chiave)));
        }
        // The cancel test comes after the values are stored, so what was typed stays in the
        // Session even when the visitor cancels.
        if (Annullato(get))
            return 1;
        const QString codice
            = OrdineControlli::UltimoErrore(valori, [this](const QString& tipo) { return PagamentoAmmesso(tipo); });
        // Messaggio turns the error code into its text; an empty code clears any earlier error.
        Errore = codice.isEmpty() ? QString() : Messaggio(codice);
        SetSession(QStringLiteral("Errore"), Errore);
        // The form shows what the visitor typed, accepted or not.
        CaricaDallaSessione();
        return Errore.isEmpty() ? 0 : 2;
    });
}

// The value is taken as text and the check is left to OrdineControlli.
bool Ordine::CheckCFPI(const QVariant& CFPI)
{
    return OrdineControlli::CheckCFPI(CFPI.toString());
}

// The Session's language is tried first, then the default language. When neither has a row, or the
// row's Testo is null, the result is empty; otherwise Testo goes through Funzioni::DecifraTesto.
QString Ordine::LeggiCondizioniVendita()
{
    return Guard([&] {
        CAdoRecordset rs;
        const QString sql = QStringLiteral("SELECT * FROM CondizioniVendita WHERE CodiceLingua=?");
        rs.Open(sql, Connection(), {SessionText(QStringLiteral("CodiceLingua"))});
        if (rs.IsEOF())
            rs.Open(sql, Connection(), {SessionText(QStringLiteral("CodiceLinguaPredefinita"))});
        if (rs.IsEOF() || rs.IsNull(QStringLiteral("Testo")))
            return QString();
        return Funzioni::DecifraTesto(rs.Field(QStringLiteral("Testo")).toString());
    });
}

// The cookie carries IDClienteOrdine, which NotificaEsercente stores, so this is of use only after
// an order has been written; in local mode no cookie is set.
void Ordine::MemorizzaCookieCliente()
{
    Guard([&] {
        if (Funzioni::ModalitaLocale(Context()))
            return;
        CAspCookie cookie;
        cookie.value = SessionText(QStringLiteral("IDClienteOrdine"));
        // Expiry is midnight of the date ten years from today, and path "/" makes the cookie reach
        // every page of the site.
        cookie.expires = QDateTime(QDate::currentDate().addYears(10), QTime(0, 0));
        cookie.path = QStringLiteral("/");
        cookie.secure = false;
        Response()->SetCookie(QStringLiteral("QTRIDCliente"), cookie);
    });
}

// ---------------------------------------------------------------- submission

OrdineDati Ordine::DatiOrdine(Carrello& carrello, bool credenziali) const
{
    // The buyer comes from the *Utente Session keys and the recipient from the D_ keys. The
    // recipient's last three positions, which hold telephone, email and CFPI for the buyer, are
    // left empty.
    OrdineDati d;
    d.idUtente = QtrVisitatore::Cliente(*Session());
    d.idDestinatario = Intero(SessionValue(QStringLiteral("IDDestinatario")));
    d.credenziali = credenziali;
    d.locale = Funzioni::ModalitaLocale(Context());
    d.acquirente = {SessionText("RagioneSocialeUtente"), SessionText("CognomeUtente"),  SessionText("NomeUtente"),
                    SessionText("IndirizzoUtente"),      SessionText("CapUtente"),      SessionText("LocalitaUtente"),
                    SessionText("ProvinciaUtente"),      SessionText("StatoUtente"),    SessionText("TelefonoUtente"),
                    SessionText("EmailUtente"),          SessionText("CFPIUtente")};
    d.destinatario = {SessionText("D_RagioneSociale"), SessionText("D_Cognome"),   SessionText("D_Nome"),
                      SessionText("D_Indirizzo"),      SessionText("D_Cap"),       SessionText("D_Localita"),
                      SessionText("D_Provincia"),      SessionText("D_Stato"),     {}, {}, {}};
    d.note = SessionText(QStringLiteral("NoteUtente"));
    // The payment kind comes from the member loaded at Start, not from a Session key read here.
    d.tipoPagamento = TipoPagamento;
    d.codiceLingua = SessionText(QStringLiteral("CodiceLingua"));
    // Prezza fills the prices in d from the basket, so the basket must already be open.
    OrdineDaCarrello::Prezza(d, carrello, *Session());
    return d;
}

// Everything is read before the first write and written in one
// transaction; the Session learns the order and the merchant is mailed
// only once it is committed.
void Ordine::NotificaEsercente(const QVariant& UlterioriNote, const QVariant& FlagUserID)
{
    Guard([&] {
        // A second call for the same basket returns quietly, so reloading the page does not write
        // a second order.
        if (OrdineGiaInviato())
            return;
        // Whatever page calls, no order goes without its shipping or with a
        // payment kind the shop does not take.
        if (!PagamentoAmmesso(TipoPagamento))
            throw std::runtime_error("L'ordine non può essere inviato: il tipo di pagamento non è disponibile.");
        if (!SpedizioneScelta())
            throw std::runtime_error("L'ordine non può essere inviato: manca la spedizione.");
        const bool condivisa = SessionFlag(QStringLiteral("ShareConn"));
        Carrello carrello;
        Apri(carrello, Context(), condivisa, Connection());
        // FlagUserID counts only when present, not null and true; an empty argument counts as
        // false.
        const bool credenziali = FlagUserID.isValid() && !FlagUserID.isNull() && FlagUserID.toBool();
        const OrdineDati dati = DatiOrdine(carrello, credenziali);
        // The basket object is released once its prices are in dati, before anything is written.
        carrello.Free();

        // Scrivi returns the customer ID, the order number and any password it generated; the
        // current time is stamped on the order.
        const OrdineScritto scritto = OrdineScrittura::Scrivi(Connection(), dati, QDateTime::currentDateTime());
        SetSession(QStringLiteral("IDClienteOrdine"), scritto.idCliente);
        SetSession(QStringLiteral("NumOrd"), scritto.numOrdine);
        SetSession(QStringLiteral("PasswordGenerata"), scritto.passwordGenerata);
        // The basket signature lets OrdineGiaInviato know this basket has already been ordered.
        SetSession(QStringLiteral("CarrelloOrdinato"), FirmaCarrello());
        // BodyMail is cleared first, so if composing the merchant mail fails, NotificaCliente
        // finds no body from an earlier order.
        SetSession(QStringLiteral("BodyMail"), QString());

        // The order is stored: from here on nothing may fail the page, or
        // the visitor would send it again. A mail that cannot go is logged.
        try {
            AvvisaEsercente(dati, scritto, UlterioriNote.toString(), credenziali);
        } catch (const std::exception& errore) {
            Funzioni::RegistraErrore(QStringLiteral("Ordine %1: avviso all'esercente non composto: %2")
                                         .arg(scritto.numOrdine, QString::fromUtf8(errore.what())));
        }
    });
}

// Composes the merchant mail through the dictionary's translations and stores the body in
// BodyMail, where NotificaCliente picks it up. The subject comes from PMTNOTIFICAORDINE, and the
// dictionary is released before the mail goes out.
void Ordine::AvvisaEsercente(const OrdineDati& dati, const OrdineScritto& scritto, const QString& ulterioriNote,
                             bool credenziali)
{
    Dizionario dizionario;
    Apri(dizionario, Context(), SessionFlag(QStringLiteral("ShareConn")), Connection());
    OrdineTestoMail::Opzioni opzioni;
    opzioni.simboloValuta = SessionText(QStringLiteral("SimboloValuta"));
    opzioni.prezziInEuro = SessionFlag(QStringLiteral("AttivaPrezziInEuro"));
    opzioni.credenziali = credenziali;
    opzioni.ulterioriNote = ulterioriNote;
    const OrdineTestoMail testo([&](const QString& codice) { return dizionario.Traduci(codice); }, opzioni);
    const QString corpo = testo.CorpoEsercente(dati, scritto);
    SetSession(QStringLiteral("BodyMail"), corpo);
    const QString oggetto = dizionario.Traduci(QStringLiteral("PMTNOTIFICAORDINE"));
    dizionario.Free();

    // A buyer's address the mail client would refuse must not cost the
    // merchant his notice: it then comes from the shop's own address.
    const QString emailOrdini = SessionText(QStringLiteral("EmailOrdini"));
    // CheckMailbox returns an empty string for an address it accepts, and otherwise a description
    // of the fault.
    const bool daAcquirente = CSmtpMessage::CheckMailbox(dati.acquirente.email).isEmpty();
    // The order notes follow the body after one blank line.
    InviaPosta(daAcquirente ? dati.acquirente.email : emailOrdini, emailOrdini, oggetto,
               corpo + QStringLiteral("\r\n\r\n") + dati.note);
}

// A send failure is logged with NumOrd and the recipient and is never passed on, so the page of an
// already stored order still completes.
void Ordine::InviaPosta(const QString& mittente, const QString& destinatario, const QString& oggetto,
                        const QString& testo) const
{
    try {
        Funzioni::InviaEmail(Context(), mittente, destinatario, oggetto, testo);
    } catch (const std::exception& errore) {
        Funzioni::RegistraErrore(QStringLiteral("Ordine %1: e-mail a %2 non inviata: %3")
                                     .arg(SessionText(QStringLiteral("NumOrd")), destinatario,
                                          QString::fromUtf8(errore.what())));
    }
}

// Depends on NotificaEsercente having run: it reads BodyMail, PasswordGenerata and NumOrd from the
// Session. The company details come from the shop's Session keys.
void Ordine::NotificaCliente()
{
    Guard([&] {
        const bool condivisa = SessionFlag(QStringLiteral("ShareConn"));
        Dizionario dizionario;
        Apri(dizionario, Context(), condivisa, Connection());
        const auto traduci = [&](const QString& codice) { return dizionario.Traduci(codice); };
        const OrdineAzienda azienda{SessionText("RagioneSociale"), SessionText("Indirizzo"),
                                    SessionText("Cap"),            SessionText("Localita"),
                                    SessionText("Provincia"),      SessionText("Stato"),
                                    SessionText("TelefonoOrdini"), SessionText("Fax"),
                                    SessionText("PartitaIVA"),     SessionText("RegistroImprese")};
        QString notifica;
        CAdoRecordset rs;
        const QString sql = QStringLiteral("SELECT Testo FROM TestoNotificaOrdine WHERE CodiceLingua=?");
        rs.Open(sql, Connection(), {SessionText(QStringLiteral("CodiceLingua"))});
        if (rs.IsEOF())
            rs.Open(sql, Connection(), {SessionText(QStringLiteral("CodiceLinguaPredefinita"))});
        // The notification text is optional. It uses the same language fallback as the sales
        // conditions, and when no text is found the mail has none.
        if (!rs.IsEOF() && !rs.IsNull(QStringLiteral("Testo")))
            notifica = Funzioni::DecifraTesto(rs.Field(QStringLiteral("Testo")).toString());
        rs.Close();
        // Default options are used here, unlike the merchant mail, which sets the currency and
        // notes.
        const OrdineTestoMail testo(traduci, OrdineTestoMail::Opzioni{});
        const QString corpo = testo.CorpoCliente(azienda, SessionText(QStringLiteral("BodyMail")), notifica,
                                                 SessionText(QStringLiteral("PasswordGenerata")));
        const QString oggetto = traduci(QStringLiteral("PMTCONFERMARICORDINE"));
        dizionario.Free();
        // The shopper's address is one mailbox, whatever a page set: a list
        // ("a@x.it,b@y.it") would make the shop a relay to any address.
        const QString indirizzoErrato = CSmtpMessage::CheckMailbox(Email);
        if (indirizzoErrato.isEmpty())
            InviaPosta(SessionText(QStringLiteral("EmailOrdini")), Email, oggetto, corpo);
        else
            Funzioni::RegistraErrore(QStringLiteral("Ordine %1: conferma al cliente non inviata: %2")
                                         .arg(SessionText(QStringLiteral("NumOrd")), indirizzoErrato));
        // A password made for the customer goes out once.
        SetSession(QStringLiteral("PasswordGenerata"), QString());

        // The basket is emptied whether or not the confirmation was sent.
        Carrello carrello;
        Apri(carrello, Context(), condivisa, Connection());
        carrello.Svuota();
        carrello.Free();
    });
}

// ---------------------------------------------------------------- checks before the submission

QString Ordine::FirmaCarrello() const
{
    // Joins Basket and IDSpese with '#': Basket "abc" and IDSpese "4" give "abc#4", so a change in
    // either one counts as a new basket.
    return SessionText(QStringLiteral("Basket")) + QLatin1Char('#') + SessionText(QStringLiteral("IDSpese"));
}

bool Ordine::OrdineGiaInviato()
{
    return Guard([&] {
        // With no order number in this Session nothing has been sent.
        if (SessionText(QStringLiteral("NumOrd")).isEmpty())
            return false;
        const QString ordinato = SessionText(QStringLiteral("CarrelloOrdinato"));
        // The order counts as sent when the stored signature matches the current basket, or when
        // the basket is empty.
        return (!ordinato.isEmpty() && ordinato == FirmaCarrello())
            || SessionText(QStringLiteral("Basket")).isEmpty();
    });
}

// Only the four listed kinds are known, and each must be switched on by its Session flag, for
// example AttivaBonifico. A card also needs a bank address unless DemoCartaCredito is set; if
// reading that address throws, card payment is refused.
bool Ordine::PagamentoAmmesso(const QString& tipo)
{
    return Guard([&] {
        static const QStringList tipi = {QStringLiteral("Bonifico"), QStringLiteral("CCPostale"),
                                         QStringLiteral("Contrassegno"), QStringLiteral("CartaCredito")};
        if (!tipi.contains(tipo) || !SessionFlag(QStringLiteral("Attiva") + tipo))
            return false;
        if (tipo != QLatin1String("CartaCredito") || SessionFlag(QStringLiteral("DemoCartaCredito")))
            return true;
        try {
            return !OrdinePagamentoCarta::IndirizzoBanca().isEmpty();
        } catch (const std::exception&) {
            return false;
        }
    });
}

// Where the shop lists shipping options the basket must name one of them,
// as the basket page asks before it lets the visitor go on.
bool Ordine::SpedizioneScelta()
{
    // When the shop uses SpedizioniPersonalizzate, the choice is not checked against the table.
    if (SessionFlag(QStringLiteral("SpedizioniPersonalizzate")))
        return true;
    CAdoRecordset rs;
    const qint32 scelta = Intero(SessionValue(QStringLiteral("IDSpese")));
    rs.Open(QStringLiteral("SELECT COUNT(*) AS N, SUM(CASE WHEN ID=? THEN 1 ELSE 0 END) AS S FROM SpeseSpedizione"),
            Connection(), {scelta});
    // N counts the options and S counts the rows whose ID equals the choice. With 3 options and
    // IDSpese 0, N=3 and S=0, so the result is false; an empty table gives true.
    return rs.Field(QStringLiteral("N")).toInt() == 0 || rs.Field(QStringLiteral("S")).toInt() == 1;
}

// Returns the page to send the visitor back to, or an empty string when the order may be
// submitted. The basket and shipping are checked before the form data.
QString Ordine::ControlloInvio()
{
    return Guard([&] {
        if (Intero(SessionValue(QStringLiteral("DimBasket"))) <= 0 || SessionText(QStringLiteral("Basket")).isEmpty()
            || !SpedizioneScelta())
            return QStringLiteral("/carrello.asp");
        QHash<QString, QString> valori;
        for (const OrdineCampo& c : OrdineControlli::Campi())
            valori.insert(QLatin1String(c.chiave), SessionText(QLatin1String(c.chiave)));
        const QString codice
            = OrdineControlli::UltimoErrore(valori, [this](const QString& tipo) { return PagamentoAmmesso(tipo); });
        // The payment kind is also checked on the member TipoPagamento, the value
        // NotificaEsercente will use.
        if (!codice.isEmpty() || !PagamentoAmmesso(TipoPagamento))
            return QStringLiteral("/datiordine.asp");
        return QString();
    });
}

bool Ordine::PagamentoInSospeso()
{
    return Guard([&] {
        const QString numOrd = SessionText(QStringLiteral("NumOrd"));
        // In demo mode no card payment is ever pending.
        if (numOrd.isEmpty() || SessionFlag(QStringLiteral("DemoCartaCredito")))
            return false;
        CAdoRecordset rs;
        // Matching on both order number and customer means a NumOrd that does not belong to this
        // Session's customer finds no row.
        rs.Open(QStringLiteral("SELECT TipoPagamento, AutorizzazioneCartaCredito FROM Ordini WHERE NumOrdine=? "
                               "AND IDCliente=?"),
                Connection(), {numOrd, Intero(SessionValue(QStringLiteral("IDClienteOrdine")))});
        // A card order whose authorization is blank or only spaces is still waiting for payment.
        return !rs.IsEOF() && rs.Field(QStringLiteral("TipoPagamento")).toString() == QLatin1String("CartaCredito")
            && rs.Field(QStringLiteral("AutorizzazioneCartaCredito")).toString().trimmed().isEmpty();
    });
}

// ---------------------------------------------------------------- card payment

namespace {

// How far back the card orders of one address are counted.
constexpr qint64 kGiornoInSecondi = 24 * 60 * 60;

// Throws, ending the calling method at this point with the given message.
void Rifiuta(const char* testo)
{
    throw std::runtime_error(testo);
}

} // namespace

// Each attempt at the bank uses up one of the bank's request passwords: a
// visitor may not drain them, neither by asking again for one order nor by
// placing order after order, in one Session or in many.
qint32 Ordine::OrdineDaPagare()
{
    const QString numOrd = SessionText(QStringLiteral("NumOrd"));
    if (!OrdinePagamentoCarta::DaPagare(Connection(), numOrd, Intero(SessionValue(QStringLiteral("IDClienteOrdine")))))
        Rifiuta("Nessun ordine da pagare in questa sessione.");
    const qint32 idOrdine = OrdineScrittura::IDDaNumeroOrdine(numOrd);
    // The request table is made sure of before it is counted.
    OrdineRichiesteBanca::AssicuraTabella(Connection());
    if (OrdineRichiesteBanca::Richieste(Connection(), idOrdine) >= kTentativiCarta)
        Rifiuta("Troppi tentativi di pagamento per questo ordine.");
    const OrdinePagamentoCarta::Limiti limiti = OrdinePagamentoCarta::LimitiCorrenti();
    const QString chiave = QStringLiteral("OrdiniCarta");
    QStringList ordini = SessionText(chiave).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (!ordini.contains(numOrd)) {
        if (ordini.size() >= limiti.ordiniPerSessione)
            Rifiuta("Troppi ordini pagati con carta in questa visita.");
        const QString indirizzo = Request()->ServerVariable(QStringLiteral("REMOTE_ADDR"));
        const QDateTime dal = QDateTime::currentDateTime().addSecs(-kGiornoInSecondi);
        if (OrdineRichiesteBanca::AltriOrdiniDa(Connection(), indirizzo, idOrdine, dal) >= limiti.ordiniPerIndirizzo)
            Rifiuta("Troppi ordini pagati con carta da questo indirizzo: riprova domani.");
        // The order is added only after every check has passed, so a refused order does not take a
        // place in the list.
        ordini.append(numOrd);
        SetSession(chiave, ordini.join(QLatin1Char('|')));
    }
    return idOrdine;
}

bool Ordine::PagamentoConCarta() const
{
    // True only for card payment outside demo mode; callers then return an empty URL.
    return TipoPagamento == QLatin1String("CartaCredito") && !SessionFlag(QStringLiteral("DemoCartaCredito"));
}

// Always the stored order's figure: the basket may have changed since.
QString Ordine::ImportoBanca(qint32 idOrdine, bool cifrato) const
{
    // The currency code picks the amount below, and TestCartaCredito switches to a fixed test
    // amount.
    const int valuta = Intero(SessionValue(QStringLiteral("ValutaBancaSella")));
    const bool prova = SessionFlag(QStringLiteral("TestCartaCredito"));
    const OrdineRichiesteBanca::Totale totale = OrdineRichiesteBanca::TotaleOrdine(
        Connection(), idOrdine, SessionValue(QStringLiteral("FCListino2Euro")).toDouble());
    // The component-based request uses its own amount format from OrdineCifraturaCarta.
    if (cifrato)
        return OrdineCifraturaCarta::Importo(valuta, prova, totale);
    const bool euro = valuta == 242;
    // Code 242 sends the stored cents; any other code sends the lire total times 100. In test mode
    // the amount is a fixed 50 or 100000, whatever the order costs.
    const qint64 centesimi = prova ? (euro ? 50 : 100000) : (euro ? totale.centesimi : totale.lire * 100);
    // The amount is then scaled by ImportoPerFattore using the TID Session value.
    return QString::number(
        OrdinePagamentoCarta::ImportoPerFattore(centesimi, SessionText(QStringLiteral("TID"))));
}

QString Ordine::URLValidazioneCartaCredito()
{
    return Guard([&] {
        if (!PagamentoConCarta())
            return QString();
        // OrdineDaPagare throws when a limit is reached, so no bank password is taken in that
        // case.
        const qint32 idOrdine = OrdineDaPagare();
        const QString importo = ImportoBanca(idOrdine, false);
        // Taking a request password records it against the order with the visitor's address; the
        // merchant is told how many remain.
        const OrdinePagamentoCarta::Richiesta richiesta = OrdinePagamentoCarta::PrendiPasswordRichiesta(
            Connection(), idOrdine, importo, Request()->ServerVariable(QStringLiteral("REMOTE_ADDR")));
        OrdinePagamentoCarta::AvvisaEsercente(Connection(), idOrdine, richiesta.rimaste);
        // The amount text made by ImportoBanca is turned back into an integer for the URL.
        return OrdinePagamentoCarta::URL(SessionText(QStringLiteral("CodiceEsercente")), importo.toLongLong(),
                                         richiesta.password, SessionText(QStringLiteral("NumOrd")));
    });
}

// The Session may have expired while the shopper was at the bank: the
// answer is checked against the order it names, and only the Session that
// placed the order mails its customer, once.
bool Ordine::Concludi(OrdinePagamentoCarta::Esito esito, const QString& numOrdine)
{
    // Both members are reset first, so a refusal leaves nothing from an earlier call.
    OrdinePagato.clear();
    PagamentoDaNotificare = false;
    if (esito == OrdinePagamentoCarta::Esito::Rifiutato)
        return false;
    OrdinePagato = numOrdine;
    // Any result other than Rifiutato still sets OrdinePagato, but only Registrato with this
    // Session's own NumOrd sets the mail to be sent.
    PagamentoDaNotificare =
        esito == OrdinePagamentoCarta::Esito::Registrato && SessionText(QStringLiteral("NumOrd")) == numOrdine;
    return true;
}

bool Ordine::ControlloEsitoValidazione()
{
    return Guard([&] {
        OrdinePagamentoCarta::Risposta risposta;
        // The three query values are passed unchanged to RegistraEsito, and b is used as the order
        // number.
        risposta.a = Request()->QueryString(QStringLiteral("a"));
        risposta.b = Request()->QueryString(QStringLiteral("b"));
        risposta.c = Request()->QueryString(QStringLiteral("c"));
        const auto esito = OrdinePagamentoCarta::RegistraEsito(
            Connection(), risposta, [&](qint32 idOrdine) { return ImportoBanca(idOrdine, false); });
        return Concludi(esito, risposta.b.trimmed());
    });
}

QString Ordine::URLValidazioneCartaCredito1()
{
    return Guard([&] {
        if (!PagamentoConCarta())
            return QString();
        const qint32 idOrdine = OrdineDaPagare();
        // The Session's error code is reset, so a page sees only this attempt's error.
        SetSession(QStringLiteral("ErrorGestPay"), 0);
        const std::unique_ptr<IOrdineCifraturaCarta> componente = OrdineCifraturaCarta::Crea();
        if (!componente) {
            // When the component cannot be created, the creation error code is stored and an empty
            // URL is returned.
            SetSession(QStringLiteral("ErrorGestPay"), OrdineCifraturaCarta::kErroreCreazione);
            return QString();
        }
        const int valuta = Intero(SessionValue(QStringLiteral("ValutaBancaSella")));
        const QString importo = ImportoBanca(idOrdine, true);
        int errore = 0;
        const QString url = OrdineCifraturaCarta::URL(*componente, SessionText(QStringLiteral("CodiceEsercente")),
                                                      valuta, importo, SessionText(QStringLiteral("NumOrd")), errore);
        // On an error the URL is still returned, but no request is recorded, so the attempt does
        // not count toward the order's limit.
        if (errore != 0) {
            SetSession(QStringLiteral("ErrorGestPay"), errore);
            return url;
        }
        // A successful request is recorded with the amount, the visitor's address and the time,
        // which feeds the limits in OrdineDaPagare.
        OrdineRichiesteBanca::Registra(Connection(), idOrdine, 0, importo,
                                       Request()->ServerVariable(QStringLiteral("REMOTE_ADDR")),
                                       QDateTime::currentDateTime());
        return url;
    });
}

bool Ordine::ControlloEsitoValidazione1()
{
    return Guard([&] {
        const std::unique_ptr<IOrdineCifraturaCarta> componente = OrdineCifraturaCarta::Crea();
        // Without the component the answer cannot be read, so the payment counts as refused.
        if (!componente)
            return Concludi(OrdinePagamentoCarta::Esito::Rifiutato, QString());
        const auto esito = OrdineCifraturaCarta::RegistraEsito(
            Connection(), *componente, Request()->Item(QStringLiteral("a")), Request()->Item(QStringLiteral("b")),
            SessionText(QStringLiteral("CodiceEsercente")),
            [&](qint32 idOrdine) { return ImportoBanca(idOrdine, true); });
        // The shop transaction ID the component reports is used as the order number.
        return Concludi(esito, componente->GetShopTransactionID().trimmed());
    });
}

bool Ordine::PagamentoCartaEseguito()
{
    // Asks whether the order named by this Session's NumOrd is recorded as paid.
    return Guard([&] { return OrdinePagamentoCarta::Pagato(Connection(), SessionText(QStringLiteral("NumOrd"))); });
}
