/*
 * Handles the posted registration or profile form. Registra first copies every typed field and
 * interest box into the Session, so a cancelled or refused form can be shown again. It then picks
 * the customer row the request may touch and its kind, runs RegistrazioneControlli, applies the
 * visitor's mail quota, and only then writes through RegistrazioneScrittura. InviaRegistrazione
 * mails the result and decides whether a generated password goes on the page. Errore,
 * PasswordGenerata, FlagUserID and UserID on the shared AreaRiservata carry the outcome.
 */
#include "server/members/AreaRiservataRegistrazione.h"

#include "platform/ado/CAdoRecordset.h"
#include "platform/asp/IAspRequest.h"
#include "platform/asp/IAspResponse.h"
#include "platform/asp/IAspSession.h"
#include "platform/mail/CSmtpMessage.h"
#include "server/core/Dizionario.h"
#include "server/core/Funzioni.h"
#include "server/core/QtrLimitiVisitatori.h"
#include "server/core/QtrVisitatore.h"
#include "server/core/catalogo/CatalogoValori.h"
#include "server/members/AreaRiservata.h"
#include "server/members/AreaRiservataInteressi.h"
#include "server/members/MembriCampi.h"
#include "server/members/RegistrazioneControlli.h"
#include "server/members/RegistrazioneScrittura.h"
#include "server/members/RegistrazioneTesto.h"

#include <QSet>

// Only the visitor's own row, or a row of one of the agent's customers
// while he is logged in, may be changed; anything else is refused.
qint32 AreaRiservataRegistrazione::RigaModificabile(const QString& richiesta)
{
    if (richiesta.isEmpty())
        return 0;
    // Text that CatalogoValori::Numero cannot parse, or a negative number, is refused with -1.
    // Only an empty request means a new row.
    const std::optional<qint32> id = CatalogoValori::Numero(richiesta);
    if (!id || *id < 0)
        return -1;
    if (*id == 0)
        return 0;
    const IAspSession& session = *m_area.Session();
    if (*id == QtrVisitatore::Cliente(session) || *id == QtrVisitatore::MembroMailing(session))
        return *id;
    const qint32 agente = QtrVisitatore::Agente(session);
    // Any other row needs a logged-in agent, and the query accepts it only when its IDAgente is
    // his. For example, agent 30 may change row 20 of his own customer but gets -1 for row 21 of
    // another agent.
    if (agente == 0)
        return -1;
    CAdoRecordset rs;
    rs.Open(QStringLiteral("SELECT ID FROM Clienti WHERE ID=? AND IDAgente=?"), m_area.Connection(), {*id, agente});
    return rs.IsEOF() ? -1 : *id;
}

namespace {

// An image button named "Annulla..." cancels a posted form.
bool Annullato(const IAspRequest& request, const QString& submit)
{
    if (submit == QLatin1String("Annulla"))
        return true;
    // Image buttons post their click as name.x and name.y fields; on a GET only the Submit value
    // counts.
    if (request.ServerVariable(QStringLiteral("REQUEST_METHOD")).compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0)
        return false;
    for (const auto& [nome, valore] : request.FormFields()) {
        Q_UNUSED(valore);
        const QString minuscolo = nome.toLower();
        // The suffix test ignores case, but the prefix must be exactly "Annulla": "Annulla.x" and
        // "AnnullaModifica.Y" cancel, while "annulla.x" does not.
        if ((minuscolo.endsWith(QLatin1String(".x")) || minuscolo.endsWith(QLatin1String(".y")))
            && nome.left(7) == QLatin1String("Annulla"))
            return true;
    }
    return false;
}

// A new customer's kind, from the visitor kinds the form offers: business
// or private customer, or mailing-only member; -1 for anything else.
int TipoNuovoCliente(const QString& richiesta)
{
    if (richiesta.isEmpty())
        return 0;
    const std::optional<qint32> tipo = CatalogoValori::Numero(richiesta);
    // A number outside 0..kMailing, or text that does not parse, gives -1, which Registra refuses
    // as an invalid request.
    return tipo && *tipo >= 0 && *tipo <= AreaRiservata::kMailing ? *tipo : -1;
}

} // namespace

int AreaRiservataRegistrazione::Registra(const QVariant& ulterioriNote, bool generaCredenziali, bool copiaPermessi)
{
    // Expires 0 stops the answer from being served from cache. PasswordGenerata is cleared so a
    // password from an earlier save is not shown again.
    m_area.Response()->SetExpires(0);
    m_area.PasswordGenerata.clear();

    // What the visitor typed stays in the Session, for the form shown again.
    QSet<qint32> scelti;
    CAdoRecordset interessi;
    interessi.Open(QStringLiteral("SELECT ID FROM Interessi ORDER BY Ordine, ID"), m_area.Connection());
    // Each checked box is stored as "OK" and each unchecked one as an empty string, so a reshown
    // form reflects exactly this post.
    for (; !interessi.IsEOF(); interessi.MoveNext()) {
        const QVariant id = interessi.Field(QStringLiteral("ID"));
        const bool scelto = !m_area.RequestValue(AreaRiservataInteressi::Chiave(id)).isEmpty();
        m_area.SetSession(AreaRiservataInteressi::Chiave(id), scelto ? QStringLiteral("OK") : QString());
        if (scelto)
            scelti.insert(id.toInt());
    }
    interessi.Close();
    RegistrazioneModulo modulo;
    for (const MembroCampo& campo : MembriCampi::Campi()) {
        const QString valore = MembriCampi::Limitato(campo, m_area.RequestValue(QLatin1String(campo.nome)));
        m_area.SetSession(MembriCampi::ChiaveSessione(campo), valore);
        modulo.campi.insert(QLatin1String(campo.nome), valore);
    }
    // The cancel test comes after the Session copies, so a cancelled form keeps what was typed;
    // nothing is checked, written or mailed.
    if (Annullato(*m_area.Request(), m_area.RequestValue(QStringLiteral("Submit"))))
        return 1;

    // The note is cut one character past kLunghezzaNote, so an over-long note stays over the limit
    // while its size stays bounded.
    modulo.note = m_area.RequestValue(QStringLiteral("Note")).left(RegistrazioneControlli::kLunghezzaNote + 1);
    modulo.password = m_area.RequestValue(QStringLiteral("Password"));
    modulo.conferma = m_area.RequestValue(QStringLiteral("ConfermaPassword"));
    modulo.interesseScelto = !scelti.isEmpty();
    const qint32 riga = RigaModificabile(m_area.RequestValue(QStringLiteral("IDUtente")));
    // An existing row keeps its stored kind whatever TipoUtente the form posts. A row that no
    // longer exists gets -1 and is refused below.
    if (riga > 0) {
        CAdoRecordset cliente;
        cliente.Open(QStringLiteral("SELECT TipoUtente FROM Clienti WHERE ID=?"), m_area.Connection(), {riga});
        modulo.tipo = cliente.IsEOF() ? -1 : cliente.Field(QStringLiteral("TipoUtente")).toInt();
    } else {
        modulo.tipo = TipoNuovoCliente(m_area.RequestValue(QStringLiteral("TipoUtente")));
    }

    Dizionario dizionario;
    m_area.ApriDizionario(dizionario);
    const auto traduci = [&](const QString& codice) { return dizionario.Traduci(codice); };
    // The limited values are also set on the area, so the page can show them again after a
    // refusal.
    for (const MembroCampo& campo : MembriCampi::Campi())
        m_area.ImpostaCampo(QLatin1String(campo.nome), modulo.campi.value(QLatin1String(campo.nome)));

    QString codice;
    // A row the visitor may not change, or a kind out of range, skips every field check and gives
    // the generic invalid-request message.
    if (riga < 0 || modulo.tipo < 0) {
        codice = QStringLiteral("PMTRICHIESTANONVALIDA");
    } else {
        RegistrazioneRegole regole;
        regole.campiObbligatori = m_area.SessionText(QStringLiteral("CampiObbligatori"));
        regole.lunghezzaMinimaPassword = m_area.SessionValue(QStringLiteral("LunghezzaMinimaPassword")).toInt();
        regole.passwordNumerica = m_area.SessionFlag(QStringLiteral("PasswordNumerica"));
        regole.controlloCFPI = m_area.SessionFlag(QStringLiteral("ControlloCFPI"));
        regole.nuovo = riga == 0;
        // The duplicate test compares case-insensitively against every other row, leaving out the
        // row being edited so a member can keep his own values. For a new row, riga is 0.
        codice = RegistrazioneControlli::UltimoFallito(modulo, regole, [&](const QString& colonna, const QString& valore) {
            CAdoRecordset rs;
            rs.Open(QStringLiteral("SELECT ID FROM Clienti WHERE LOWER(%1)=LOWER(?) AND ID<>?").arg(colonna),
                    m_area.Connection(), {valore, riga});
            return !rs.IsEOF();
        });
    }
    if (!codice.isEmpty()) {
        m_area.Errore = traduci(codice);
        // A code with no translation is shown as the code itself. [LUNGHEZZA] then becomes the
        // Session's minimum password length, e.g. 8.
        if (m_area.Errore.isEmpty())
            m_area.Errore = codice;
        m_area.Errore.replace(QStringLiteral("[LUNGHEZZA]"),
                              m_area.SessionText(QStringLiteral("LunghezzaMinimaPassword")));
        dizionario.Free();
        return 2;
    }
    // Every save mails the merchant, and the member at the address he typed:
    // past the visitor's share of mails nothing is stored.
    const QString email = modulo.campi.value(QStringLiteral("Email"));
    const bool emailValida = !email.isEmpty() && CSmtpMessage::CheckMailbox(email).isEmpty();
    const qint32 agente = QtrVisitatore::Agente(*m_area.Session());
    // The quota is asked before anything is written. It is keyed by DbPath, the caller's network
    // address and the e-mail address only if CheckMailbox found no error in it. The last argument
    // tells whether no agent is logged in.
    if (const auto limite = QtrLimitiVisitatori::Posta(m_area.SessionText(QStringLiteral("DbPath")),
                                                       m_area.Request()->ServerVariable(QStringLiteral("REMOTE_ADDR")),
                                                       emailValida ? email : QString(), agente == 0);
        !limite.consentito) {
        m_area.Errore = QtrLimitiVisitatori::Rifiuto(traduci(QStringLiteral("ERRTROPPIINVII")), limite);
        if (m_area.Errore.isEmpty())
            m_area.Errore = QStringLiteral("ERRTROPPIINVII");
        dizionario.Free();
        return 2;
    }
    m_area.Errore.clear();

    RegistrazioneDati dati;
    dati.idUtente = riga;
    dati.idAgente = agente;
    dati.idGruppo =
        CatalogoValori::Numero(m_area.SessionValue(QStringLiteral("IDGruppoRegistrazione"))).value_or(0);
    dati.tipo = modulo.tipo;
    dati.campi = modulo.campi;
    dati.codiceLingua = m_area.SessionText(QStringLiteral("CodiceLingua"));
    dati.password = modulo.password;
    // Generated credentials and copied permissions apply to new rows only, whatever the caller
    // passes.
    dati.generaCredenziali = riga == 0 && generaCredenziali;
    dati.lunghezzaPassword = m_area.SessionValue(QStringLiteral("LunghezzaMinimaPassword")).toInt();
    dati.passwordNumerica = m_area.SessionFlag(QStringLiteral("GenerazioneUserPswdNumeriche"));
    dati.copiaPermessi = riga == 0 && copiaPermessi;
    dati.impostaInteressi = m_area.RequestValue(QStringLiteral("ImpostaInteressi"));
    dati.interessiScelti = scelti;
    const RegistrazioneEsito esito = RegistrazioneScrittura::Scrivi(m_area.Connection(), dati);

    // FlagUserID and UserID report generated credentials to the page. After an edit, FlagUserID is
    // false and UserID is left as it was.
    m_area.FlagUserID = dati.generaCredenziali;
    if (m_area.FlagUserID)
        m_area.UserID = esito.userID;
    InviaRegistrazione(dizionario, modulo.campi, modulo.note, ulterioriNote.toString(), riga == 0, esito.userID,
                       esito.passwordGenerata);
    dizionario.Free();
    // Only a saved form reaches AzzeraDatiUtente; cancelled and refused forms return earlier.
    m_area.AzzeraDatiUtente();
    return 0;
}

// The merchant always hears of it; the member when he gave an address.
// A generated password goes to the member only: by mail, or when none
// could go, on the page (PasswordGenerata).
void AreaRiservataRegistrazione::InviaRegistrazione(Dizionario& dizionario, const QHash<QString, QString>& campi,
                                                    const QString& note, const QString& ulterioriNote, bool nuovo,
                                                    const QString& userID, const QString& password)
{
    const RegistrazioneTesto testo([&](const QString& codice) { return dizionario.Traduci(codice); });
    const RegistrazioneTesto::Dati dati{campi, note, ulterioriNote, userID, password};
    const QString email = campi.value(QStringLiteral("Email"));
    const QString info = m_area.SessionText(QStringLiteral("EmailInfo"));
    const bool valida = !email.isEmpty() && CSmtpMessage::CheckMailbox(email).isEmpty();
    // The merchant's copy always goes to EmailInfo. It is sent from the member's address when that
    // is valid, otherwise from EmailInfo itself.
    m_area.Invia(valida ? email : info, info, RegistrazioneTesto::OggettoEsercente(), testo.CorpoEsercente(dati));
    bool mandata = false;
    if (valida)
        mandata = m_area.Invia(info, email, testo.OggettoCliente(),
                               testo.CorpoCliente(dati, nuovo ? QStringLiteral("MSGCONFERMAREG")
                                                              : QStringLiteral("MSGCONFERMAMODREG")))
            && !Funzioni::ModalitaLocale(m_area.Context());
    if (!password.isEmpty() && !mandata)
        m_area.PasswordGenerata = password;
}
