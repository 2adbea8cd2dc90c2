#include "server/members/AreaRiservataAccesso.h"

#include "platform/ado/CAdoRecordset.h"
#include "platform/asp/IAspRequest.h"
#include "platform/asp/IAspSession.h"
#include "platform/password/CPasswordHash.h"
#include "server/core/Dizionario.h"
#include "server/core/QtrTentativiAccesso.h"
#include "server/core/QtrVisitatore.h"
#include "server/core/catalogo/CatalogoValori.h"
#include "server/members/AreaRiservata.h"
#include "server/members/AreaRiservataInteressi.h"
#include "server/members/MembriCampi.h"
#include "server/orders/OrdineControlli.h"

QString AreaRiservataAccesso::ChiaveTentativi(const QString& userID) const
{
    return m_area.SessionText(QStringLiteral("DbPath")) + QLatin1Char('\n') + userID;
}

QString AreaRiservataAccesso::TestoAttesa(qint64 attesaMs)
{
    Dizionario dizionario;
    m_area.ApriDizionario(dizionario);
    QString testo = dizionario.Traduci(QStringLiteral("ERRTROPPITENTATIVI"));
    dizionario.Free();
    if (testo.isEmpty())
        testo = QStringLiteral("Troppi tentativi: riprova tra [SECONDI] secondi.");
    return testo.replace(QStringLiteral("[SECONDI]"), QString::number(QtrTentativiAccesso::Secondi(attesaMs)));
}

// Every value is bound; the user ID matches whatever its case, the
// password is checked against its stored hash, and an unknown user ID
// costs the same check. While failed logins keep the user ID paused for
// this address, or the address paused, a login is refused unchecked and
// Errore says for how long.
bool AreaRiservataAccesso::ValidazioneUtente()
{
    AreaRiservata& a = m_area;
    const qint32 agente = QtrVisitatore::Agente(*a.Session());
    CAdoRecordset cliente;
    const QString indirizzo = a.Request()->ServerVariable(QStringLiteral("REMOTE_ADDR"));
    QString chiave;
    if (agente == 0) {
        a.UserID = a.RequestValue(QStringLiteral("UserID"));
        if (a.UserID.isEmpty())
            return false;
        chiave = ChiaveTentativi(a.UserID);
        if (const qint64 attesa = QtrTentativiAccesso::Membri().Attesa(indirizzo, chiave)) {
            a.m_profilo.Rifiuta();
            a.Errore = TestoAttesa(attesa);
            return false;
        }
        cliente.Open(QStringLiteral("SELECT * FROM Clienti WHERE LOWER(UserID)=LOWER(?) AND UserID<>'' ORDER BY ID"),
                     a.Connection(), {a.UserID});
        const bool valido = CPasswordHash::Verify(cliente.IsEOF() ? QString() : AreaRiservata::Testo(cliente, "Password"),
                                                  a.RequestValue(QStringLiteral("Password")));
        if (!valido) {
            QtrTentativiAccesso::Membri().Fallito(indirizzo, chiave);
            a.m_profilo.Rifiuta();
            return false;
        }
        QtrTentativiAccesso::Membri().Riuscito(indirizzo, chiave);
    } else {
        const QString richiesta = a.RequestValue(QStringLiteral("IDUtente"));
        if (richiesta.isEmpty())
            return false;
        const qint32 id = CatalogoValori::Numero(richiesta).value_or(0);
        cliente.Open(QStringLiteral("SELECT * FROM Clienti WHERE ID=? AND IDAgente=?"), a.Connection(), {id, agente});
        if (cliente.IsEOF()) {
            a.m_profilo.Rifiuta();
            return false;
        }
    }
    const QString userID = a.UserID;
    const bool mailing = cliente.Field(QStringLiteral("TipoUtente")).toInt() == AreaRiservata::kMailing;
    a.m_profilo.CaricaRiga(cliente, !mailing);
    a.UserID = userID;
    if (mailing)
        QtrVisitatore::CollegaMembroMailing(*a.Session(), a.IDUtente);
    else
        QtrVisitatore::Collega(*a.Session(), a.IDUtente, a.IDGruppo, a.IDListino,
                               a.TipoUtente == AreaRiservata::kAgente ? a.IDUtente : agente);
    a.m_profilo.CaricaInteressi(a.IDUtente);
    // An identifier someone learnt before the login names nothing after it.
    a.Session()->RenewID();
    return true;
}

// The member's state goes with him: the visitor is again the anonymous
// one a new Session starts as (his rights, prices and list), and the
// checkout's data, the typed registration data, the interest boxes and
// the order marks are dropped.
void AreaRiservataAccesso::ScollegaUtente()
{
    AreaRiservata& a = m_area;
    QtrVisitatore::Azzera(*a.Session(), a.Connection());
    for (const OrdineCampo& campo : OrdineControlli::Campi())
        a.SetSession(QLatin1String(campo.chiave), QString());
    for (const char* chiave : {"Errore", "NumOrd", "IDClienteOrdine", "BodyMail"})
        a.SetSession(QLatin1String(chiave), QVariant());
    for (const MembroCampo& campo : MembriCampi::Campi())
        a.SetSession(MembriCampi::ChiaveSessione(campo), QString());
    CAdoRecordset interessi;
    interessi.Open(QStringLiteral("SELECT ID FROM Interessi"), a.Connection());
    for (; !interessi.IsEOF(); interessi.MoveNext())
        a.SetSession(AreaRiservataInteressi::Chiave(interessi.Field(QStringLiteral("ID"))), QString());
    a.Session()->RenewID();
}
