/*
 * Fills the member's properties from his Clienti row, taking the group's name and, where his own
 * are empty, the group's discounts. It also mirrors the interests he chose into the Session's
 * "INT" keys. CaricaDatiUtente runs at every page start. For a logged-in customer or mailing-only
 * member it reads the database and, for a customer, renews his Session entry. For an anonymous
 * visitor it reads the typed data kept in the Session. Rifiuta clears the properties after a
 * refused login, and AzzeraDatiUtente clears the typed fields both in the properties and in the
 * Session.
 */
#include "server/members/AreaRiservataProfilo.h"

#include "platform/ado/CAdoRecordset.h"
#include "platform/asp/IAspSession.h"
#include "server/core/CacheNegozio.h"
#include "server/core/QtrVisitatore.h"
#include "server/members/AreaRiservata.h"
#include "server/members/AreaRiservataInteressi.h"
#include "server/members/MembriCampi.h"

#include <QSet>

void AreaRiservataProfilo::CaricaRiga(const CAdoRecordset& cliente, bool condizioni)
{
    AreaRiservata& a = m_area;
    a.IDUtente = cliente.Field(QStringLiteral("ID")).toInt();
    a.IDAgente = cliente.Field(QStringLiteral("IDAgente")).toInt();
    a.IDGruppo = cliente.Field(QStringLiteral("IDGruppo")).toInt();
    a.TipoUtente = cliente.Field(QStringLiteral("TipoUtente")).toInt();
    a.CaricaCampi(cliente, QString());
    // A mailing-only member gets only his identity and fields; the discounts, credit and price
    // list are skipped.
    if (condizioni) {
        a.ScontoPredefinito = AreaRiservata::Testo(cliente, "ScontoPredefinito");
        a.ScontoPeriodo = AreaRiservata::Testo(cliente, "ScontoPeriodo");
        a.Pagamento = AreaRiservata::Testo(cliente, "Pagamento");
        a.Fido = cliente.Field(QStringLiteral("Fido")).toDouble();
        a.FidoResiduo = cliente.Field(QStringLiteral("FidoResiduo")).toDouble();
        // A null date leaves the property as it was, which is an invalid QVariant on a new object.
        if (!cliente.IsNull(QStringLiteral("ValiditaDal")))
            a.ValiditaScontoDal = CAdoRecordset::DateValue(cliente.Field(QStringLiteral("ValiditaDal")));
        if (!cliente.IsNull(QStringLiteral("ValiditaAl")))
            a.ValiditaScontoAl = CAdoRecordset::DateValue(cliente.Field(QStringLiteral("ValiditaAl")));
        a.IDListino = QtrVisitatore::ListinoCliente(cliente, a.Connection());
    }
    // The group's name is loaded even without conditions, but its discounts only with them.
    CaricaGruppo(cliente, condizioni);
}

// The group's name, and its discounts where the customer has none of his
// own (an empty text stands for none); a period discount comes with its
// dates.
void AreaRiservataProfilo::CaricaGruppo(const CAdoRecordset& cliente, bool condizioni)
{
    AreaRiservata& a = m_area;
    CAdoRecordset gruppo;
    CacheNegozio::Apri(gruppo, QStringLiteral("SELECT * FROM Gruppi WHERE ID=?"), a.Connection(), {a.IDGruppo});
    if (gruppo.IsEOF())
        return;
    a.Gruppo = AreaRiservata::Testo(gruppo, "Nome");
    if (!condizioni)
        return;
    // For example, a group discount of "10" applies when the customer's own is empty; a customer
    // discount of "5" stays.
    if (!AreaRiservata::Testo(gruppo, "ScontoPredefinito").isEmpty()
        && AreaRiservata::Testo(cliente, "ScontoPredefinito").isEmpty())
        a.ScontoPredefinito = AreaRiservata::Testo(gruppo, "ScontoPredefinito");
    if (!AreaRiservata::Testo(gruppo, "ScontoPeriodo").isEmpty()
        && AreaRiservata::Testo(cliente, "ScontoPeriodo").isEmpty()) {
        // The group's dates come only with the group's period discount, and each one is written
        // only where the group has it.
        if (!gruppo.IsNull(QStringLiteral("ValiditaDal")))
            a.ValiditaScontoDal = CAdoRecordset::DateValue(gruppo.Field(QStringLiteral("ValiditaDal")));
        if (!gruppo.IsNull(QStringLiteral("ValiditaAl")))
            a.ValiditaScontoAl = CAdoRecordset::DateValue(gruppo.Field(QStringLiteral("ValiditaAl")));
        a.ScontoPeriodo = AreaRiservata::Testo(gruppo, "ScontoPeriodo");
    }
}

// "INT" and an interest's ID: "OK" when the member chose it, else empty.
void AreaRiservataProfilo::CaricaInteressi(qint32 idUtente)
{
    QSet<qint32> scelti;
    CAdoRecordset rs;
    rs.Open(QStringLiteral("SELECT IDInteresse FROM InteressiUtenti WHERE IDUtente=?"), m_area.Connection(),
            {idUtente});
    for (; !rs.IsEOF(); rs.MoveNext())
        scelti.insert(rs.Field(QStringLiteral("IDInteresse")).toInt());
    // The interests change only with the desktop's upload: kept rows serve.
    CacheNegozio::Apri(rs, QStringLiteral("SELECT ID FROM Interessi ORDER BY ID"), m_area.Connection());
    // Every interest gets a key, not just the chosen ones, so an interest no longer chosen is
    // written empty instead of keeping an older "OK".
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString chiave = AreaRiservataInteressi::Chiave(rs.Field(QStringLiteral("ID")));
        const QString valore = scelti.contains(rs.Field(QStringLiteral("ID")).toInt()) ? QStringLiteral("OK") : QString();
        // Written only when it changes: this runs at every page start.
        if (!m_area.SessionValue(chiave).isValid() || m_area.SessionText(chiave) != valore)
            m_area.SetSession(chiave, valore);
    }
}

void AreaRiservataProfilo::CaricaDatiUtente()
{
    AreaRiservata& a = m_area;
    const qint32 cliente = QtrVisitatore::Cliente(*a.Session());
    const qint32 id = cliente != 0 ? cliente : QtrVisitatore::MembroMailing(*a.Session());
    // An anonymous visitor gets TipoUtente from TipoUtenteUR, his fields from their Session keys,
    // and the price list the Session holds.
    if (id == 0) {
        a.TipoUtente = a.SessionValue(QStringLiteral("TipoUtenteUR")).toInt();
        for (const MembroCampo& campo : MembriCampi::Campi())
            a.ImpostaCampo(QLatin1String(campo.nome), a.SessionText(MembriCampi::ChiaveSessione(campo)));
        a.IDListino = QtrVisitatore::Listino(*a.Session());
        return;
    }
    CAdoRecordset riga;
    riga.Open(QStringLiteral("SELECT * FROM Clienti WHERE ID=?"), a.Connection(), {id});
    // With the row gone the properties keep whatever they held, and the Session is left untouched.
    if (riga.IsEOF())
        return;
    const bool mailing = riga.Field(QStringLiteral("TipoUtente")).toInt() == AreaRiservata::kMailing;
    CaricaRiga(riga, !mailing);
    a.UserID = AreaRiservata::Testo(riga, "UserID");
    CaricaInteressi(a.IDUtente);
    // Mailing-only members are not reconnected. For a customer, Collega refreshes the Session with
    // his current group and price list, passing his own ID as the agent when he is one, else the
    // Session's agent.
    if (mailing || cliente == 0)
        return;
    QtrVisitatore::Collega(*a.Session(), a.IDUtente, a.IDGruppo, a.IDListino,
                           a.TipoUtente == AreaRiservata::kAgente ? a.IDUtente : QtrVisitatore::Agente(*a.Session()));
}

void AreaRiservataProfilo::Rifiuta()
{
    AreaRiservata& a = m_area;
    a.UserID.clear();
    a.Gruppo.clear();
    for (const MembroCampo& campo : MembriCampi::Campi())
        a.ImpostaCampo(QLatin1String(campo.nome), QString());
    a.ScontoPredefinito.clear();
    a.Pagamento.clear();
    a.ScontoPeriodo.clear();
    a.IDUtente = a.IDAgente = a.IDGruppo = a.IDListino = 0;
    a.TipoUtente = 0;
    a.Fido = a.FidoResiduo = 0;
}

void AreaRiservataProfilo::AzzeraDatiUtente()
{
    // Clearing the Session keys as well means the next anonymous CaricaDatiUtente reads empty
    // fields.
    for (const MembroCampo& campo : MembriCampi::Campi()) {
        m_area.ImpostaCampo(QLatin1String(campo.nome), QString());
        m_area.SetSession(MembriCampi::ChiaveSessione(campo), QString());
    }
    m_area.Errore.clear();
    m_area.IDListino = 0;
}
