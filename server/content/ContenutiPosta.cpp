/*
 * Helpers for mail sent on a visitor's behalf: a per-Session counter on top of
 * QtrLimitiVisitatori's limits, a test that a path stays on this site, and the referral text. The
 * count is kept in the Session under one key.
 */
#include "server/content/ContenutiPosta.h"

#include "platform/asp/IAspSession.h"
#include "server/core/QtrLimitiVisitatori.h"
#include "server/core/catalogo/CatalogoValori.h"

namespace {

const QString kChiaveSessione = QStringLiteral("PostaContenutiInviata");

} // namespace

QtrLimiteFrequenza::Esito ContenutiPosta::Consentita(IAspSession& session, const QString& negozio,
                                                     const QString& indirizzoRete, const QString& destinatario)
{
    // A missing or non-numeric Session value counts as zero sent.
    const qint32 inviate = CatalogoValori::Numero(session.Value(kChiaveSessione)).value_or(0);
    // A Session that sent its share waits for its end, as long as it lives.
    if (inviate >= kPerSessione)
        return {false, 20 * 60 * 1000};
    const QtrLimiteFrequenza::Esito esito = QtrLimitiVisitatori::Posta(negozio, indirizzoRete, destinatario);
    // Only an allowed send is counted, so refusals by the shared limits don't use up the Session's
    // share.
    if (esito.consentito)
        session.SetValue(kChiaveSessione, inviate + 1);
    return esito;
}

bool ContenutiPosta::PercorsoLocale(const QString& percorso)
{
    // A path must start with exactly one slash and be at most 500 characters: "/a/b.asp" passes,
    // "//x" or "a/b" do not.
    if (!percorso.startsWith(QLatin1Char('/')) || percorso.startsWith(QStringLiteral("//")) || percorso.size() > 500)
        return false;
    for (const QChar c : percorso) {
        // Besides blanks and controls (up to 0x20, and 0x7f), a backslash, double quote or angle
        // bracket also rejects the path.
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\') || c == QLatin1Char('"')
            || c == QLatin1Char('<') || c == QLatin1Char('>'))
            return false;
    }
    return true;
}

QString ContenutiPosta::Collegamento(const QString& sito, const QString& percorso, const QString& riserva)
{
    return sito + (PercorsoLocale(percorso) ? percorso : riserva);
}

QString ContenutiPosta::CorpoSegnalazione(const QString& mittente, const QString& email, const QString& link,
                                          const QString& note, const QString& ulterioriNote,
                                          const std::function<QString(const QString&)>& testo)
{
    // Lines end in CRLF, and every block is followed by an empty line.
    const QString crlf = QStringLiteral("\r\n");
    QString corpo;
    if (!mittente.isEmpty())
        corpo += mittente + crlf;
    corpo += email + crlf + crlf;
    corpo += testo(QStringLiteral("MSGTESTOSEGN")) + crlf + crlf;
    if (!link.isEmpty())
        corpo += link + crlf + crlf;
    corpo += note + crlf + crlf;
    if (!ulterioriNote.isEmpty())
        corpo += ulterioriNote + crlf + crlf;
    return corpo + testo(QStringLiteral("MSGFIRMASEGN")) + crlf + crlf;
}
