/*
 * Answers the page's calls about the visitor as a member. Each invokable method runs inside Guard
 * and passes the work to one of six job objects, which write their results back into this object's
 * properties. Start restores the agent's list filters and, unless the Session's ShareConn flag is
 * set, loads the member's data. With ShareConn set, that load waits for SetConn, which first takes
 * the page's connection. The private helpers are what the job classes, as friends, use to read
 * rows, set properties by name, open the dictionary and send mail.
 */
#include "server/members/AreaRiservata.h"

#include "platform/ado/CAdoRecordset.h"
#include "platform/asp/CAspObjectRegistry.h"
#include "platform/asp/IAspSession.h"
#include "server/core/Dizionario.h"
#include "server/core/Funzioni.h"
#include "server/core/QtrValori.h"
#include "server/core/QtrVisitatore.h"
#include "server/members/MembriCampi.h"

QTR_ASP_REGISTER(AreaRiservata)

namespace {

// An invalid or null variant counts as false without reaching QtrValori::Booleano, so an optional
// argument the page leaves out (a default QVariant()) reads as false.
bool Flag(const QVariant& valore)
{
    return valore.isValid() && !valore.isNull() && QtrValori::Booleano(valore);
}

} // namespace

AreaRiservata::AreaRiservata(QObject* parent) : CQtrServerObject(parent) {}

AreaRiservata::~AreaRiservata() = default;

void AreaRiservata::Start()
{
    CQtrServerObject::Start();
    // The filters come back from the Session at every page start, so a customer list opened by a
    // GET keeps the filters an earlier POST stored.
    m_elenchi.CaricaFiltri();
    // With a shared connection the member's data is loaded by SetConn, after UseConnection has
    // taken the connection the page handed over.
    if (!SessionFlag(QStringLiteral("ShareConn")))
        m_profilo.CaricaDatiUtente();
}

void AreaRiservata::ReleaseRecordsets()
{
    // Closes the interests' recordset and both of the lists' recordsets when the object lets its
    // recordsets go.
    m_interessi.ChiudiElencoInteressi();
    m_elenchi.Chiudi();
}

void AreaRiservata::SetConn(QObject* Connect)
{
    Guard([&] {
        UseConnection(Connect);
        m_profilo.CaricaDatiUtente();
    });
}

bool AreaRiservata::ControlloUtenteCollegato()
{
    return Guard([&] {
        // Either ID being nonzero in the Session counts: a customer or a mailing-only member.
        return QtrVisitatore::Cliente(*Session()) != 0 || QtrVisitatore::MembroMailing(*Session()) != 0;
    });
}

bool AreaRiservata::ControlloAgenteCollegato()
{
    return Guard([&] { return QtrVisitatore::Agente(*Session()) != 0; });
}

// ---------------------------------------------------------------- what the jobs share

QString AreaRiservata::Testo(const CAdoRecordset& rs, const char* colonna)
{
    // The column name is Latin-1 text, and the field's value is turned into text with
    // QVariant::toString.
    return rs.Field(QLatin1String(colonna)).toString();
}

void AreaRiservata::ImpostaCampo(const QString& nome, const QString& valore)
{
    // A name that matches a Q_PROPERTY writes that member. As Qt does, a name that matches none
    // becomes a dynamic property instead.
    setProperty(nome.toLatin1().constData(), valore);
}

void AreaRiservata::CaricaCampi(const CAdoRecordset& rs, const QString& suffisso)
{
    // Each field name gets the suffix appended. For example, field "Cap" with suffix
    // "Destinatario" writes CapDestinatario from the row's Cap column, while an empty suffix
    // writes Cap itself.
    for (const MembroCampo& campo : MembriCampi::Campi())
        ImpostaCampo(QLatin1String(campo.nome) + suffisso, Testo(rs, campo.nome));
}

void AreaRiservata::ApriDizionario(Dizionario& dizionario)
{
    dizionario.OnStartPage(Context());
    // With a shared connection the dictionary reads through this object's connection rather than
    // opening its own.
    if (SessionFlag(QStringLiteral("ShareConn")))
        dizionario.SetConn(Connection());
}

bool AreaRiservata::Invia(const QString& mittente, const QString& destinatario, const QString& oggetto,
                          const QString& testo) const
{
    try {
        Funzioni::InviaEmail(Context(), mittente, destinatario, oggetto, testo);
        return true;
    } catch (const std::runtime_error& errore) {
        Funzioni::RegistraErrore(QStringLiteral("E-mail a %1 non inviata: %2")
                                     .arg(destinatario, QString::fromUtf8(errore.what())));
        return false;
    }
}

// ---------------------------------------------------------------- the member's data, login and logout

void AreaRiservata::AzzeraDatiUtente()
{
    Guard([&] { m_profilo.AzzeraDatiUtente(); });
}

bool AreaRiservata::ValidazioneUtente()
{
    return Guard([&] { return m_accesso.ValidazioneUtente(); });
}

void AreaRiservata::ScollegaUtente()
{
    Guard([&] { m_accesso.ScollegaUtente(); });
}

// ---------------------------------------------------------------- registration and recovery

int AreaRiservata::RegistraUtente(const QVariant& UlterioriNote, const QVariant& FlagUserID,
                                  const QVariant& FlagPermessiUtenteAnonimo)
{
    return Guard([&] {
        // The two flags are reduced to bool through Flag, while UlterioriNote reaches the
        // registration unchanged.
        return m_registrazione.Registra(UlterioriNote, Flag(FlagUserID), Flag(FlagPermessiUtenteAnonimo));
    });
}

bool AreaRiservata::RecuperoPassword()
{
    return Guard([&] { return m_recupero.RecuperoPassword(); });
}

// ---------------------------------------------------------------- interests

bool AreaRiservata::ApriElencoInteressi()
{
    return Guard([&] { return m_interessi.ApriElencoInteressi(); });
}

bool AreaRiservata::LeggiInteresseSuccessivo()
{
    return Guard([&] { return m_interessi.LeggiInteresseSuccessivo(); });
}

void AreaRiservata::ChiudiElencoInteressi()
{
    Guard([&] { m_interessi.ChiudiElencoInteressi(); });
}

bool AreaRiservata::ControlloCheckModuloInteressi()
{
    return Guard([&] { return m_interessi.ControlloCheckModuloInteressi(); });
}

// ---------------------------------------------------------------- an agent's customers, a customer's consignees

bool AreaRiservata::ApriElencoClientiAgente()
{
    return Guard([&] { return m_elenchi.ApriElencoClientiAgente(); });
}

bool AreaRiservata::LeggiClienteAgenteSuccessivo()
{
    return Guard([&] { return m_elenchi.LeggiClienteAgenteSuccessivo(); });
}

void AreaRiservata::ChiudiElencoClientiAgente()
{
    Guard([&] { m_elenchi.ChiudiElencoClientiAgente(); });
}

bool AreaRiservata::ControlloPrimaPaginaElencoClienti()
{
    // This reads only the page number that ApriElencoClientiAgente set. Before any list is opened
    // that number is 0, so the answer is false.
    return Guard([&] { return PaginaCorrente == 1; });
}

bool AreaRiservata::ControlloUltimaPaginaElencoClienti()
{
    return Guard([&] { return m_elenchi.ControlloUltimaPaginaElencoClienti(); });
}

bool AreaRiservata::ApriElencoDestinatariCliente()
{
    return Guard([&] { return m_elenchi.ApriElencoDestinatariCliente(); });
}

bool AreaRiservata::LeggiDestinatarioClienteSuccessivo()
{
    return Guard([&] { return m_elenchi.LeggiDestinatarioClienteSuccessivo(); });
}

void AreaRiservata::ChiudiElencoDestinatariCliente()
{
    Guard([&] { m_elenchi.ChiudiElencoDestinatariCliente(); });
}
