/*
 * Bridges ContenutiModulo to the page. Apri opens the form the article names, and each read copies
 * m_modulo's current field or option into the shared Contenuti fields the page prints. Fields and
 * options share one cursor in m_modulo, so LeggiOpzioneCampoSuccessiva walks the options of the
 * field last read. InviaModulo stands apart: it composes the message from the posted values,
 * checks the sending limits and mails it.
 */
#include "server/content/ContenutiModuloPagina.h"

#include "platform/asp/IAspRequest.h"
#include "platform/mail/CSmtpMessage.h"
#include "server/content/Contenuti.h"
#include "server/content/ContenutiDizionario.h"
#include "server/content/ContenutiPosta.h"
#include "server/core/Funzioni.h"
#include "server/core/QtrLimitiVisitatori.h"
#include "server/core/QtrVisitatore.h"
#include "server/core/catalogo/CatalogoValori.h"

#include <functional>

// The form's first field and option come with the article.
void ContenutiModuloPagina::Apri()
{
    Contenuti& c = m_contenuti;
    m_modulo.ImpostaLingua(c.Lingua(), c.Predefinita());
    // If Apri fails, nothing is copied, and the field and option members keep what they held
    // before.
    if (m_modulo.Apri(c.Connection(), c.IDModulo, c.NomeModulo, c.DescrizioneModulo)) {
        CopiaCampo();
        CopiaOpzione();
    }
}

void ContenutiModuloPagina::CopiaCampo()
{
    Contenuti& c = m_contenuti;
    const ContenutiModulo::Campo& campo = m_modulo.Corrente();
    c.CodiceCampoModulo = campo.codice;
    c.TipoCampoModulo = campo.tipo;
    c.LunghezzaCampoModulo = campo.lunghezza;
    c.NumeroDecimaliCampoModulo = campo.decimali;
    c.NomeCampoModulo = campo.nome;
    // The option ID is set for every field type, so a non-menu field overwrites the previous
    // option ID while OpzioneCampoModulo keeps its old text.
    c.IDOpzioneCampoModulo = campo.idOpzione;
}

void ContenutiModuloPagina::CopiaOpzione()
{
    Contenuti& c = m_contenuti;
    c.IDOpzioneCampoModulo = m_modulo.Corrente().idOpzione;
    c.OpzioneCampoModulo = m_modulo.Corrente().opzione;
}

bool ContenutiModuloPagina::LeggiCampoModuloSuccessivo()
{
    Contenuti& c = m_contenuti;
    if (!m_modulo.CampoSuccessivo())
        return false;
    CopiaCampo();
    // Only a drop-down menu gets its first option copied along with the field.
    if (c.TipoCampoModulo == ContenutiModulo::MenuADiscesa)
        CopiaOpzione();
    return true;
}

bool ContenutiModuloPagina::LeggiOpzioneCampoSuccessiva()
{
    if (!m_modulo.OpzioneSuccessiva())
        return false;
    CopiaOpzione();
    return true;
}

// Mailed in the shop's default language from the shop's own address, to
// the one address the form names; a signed-in member is the one answers
// go to.
bool ContenutiModuloPagina::InviaModulo()
{
    Contenuti& c = m_contenuti;
    c.Errore.clear();
    ContenutiDizionario testi(c.Server(), c.SessionFlag(QStringLiteral("ShareConn")), c.Connection());
    // The form comes from the posted IDModulo, not from the article's IDModulo, and must read as a
    // number.
    const auto id = CatalogoValori::Numero(c.Request()->Form(QStringLiteral("IDModulo")));
    ContenutiModulo::Posta posta;
    const auto postato = [&](const QString& campo) { return c.Request()->Form(campo); };
    // Three failures give the same message: a non-numeric ID, a form ComponiPosta cannot compose,
    // or a recipient CheckMailbox answers with a non-empty error.
    if (!id || !ContenutiModulo::ComponiPosta(c.Connection(), *id, c.Predefinita(), postato, posta)
        || !CSmtpMessage::CheckMailbox(posta.destinatario).isEmpty()) {
        c.Errore = testi(QStringLiteral("ERRMODULONONVALIDO"));
        return false;
    }
    QString rispondiA;
    // A signed-in member's data go before the posted fields in the body, and DatiMembro fills
    // rispondiA; for a guest, rispondiA stays empty.
    if (const qint32 cliente = QtrVisitatore::Cliente(*c.Session()))
        posta.corpo = ContenutiModulo::DatiMembro(c.Connection(), cliente, std::cref(testi), rispondiA) + posta.corpo;
    // The form's mailbox is the merchant's own: only the visitor's address counts.
    if (const auto esito = ContenutiPosta::Consentita(*c.Session(), c.SessionText(QStringLiteral("DbPath")),
                                                      c.Request()->ServerVariable(QStringLiteral("REMOTE_ADDR")),
                                                      QString());
        !esito.consentito) {
        c.Errore = QtrLimitiVisitatori::Rifiuto(testi(QStringLiteral("ERRTROPPIINVII")), esito);
        return false;
    }
    // The InviaEmail result is not read here, so true means the checks passed.
    Funzioni::InviaEmail(c.Context(), c.SessionText(QStringLiteral("EmailInfo")), posta.destinatario, posta.oggetto,
                         posta.corpo, rispondiA);
    return true;
}
