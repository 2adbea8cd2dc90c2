/*
 * Turns a configured or merchant-given address into the shop's base address. ConSchema trims and
 * adds a scheme when none is written. Normalizzato accepts only an http or https URL with a host
 * and no user, query or fragment, and drops closing slashes. Base tries the configured address
 * before URLSito.
 */
#include "server/core/QtrIndirizzoNegozio.h"

#include "platform/asp/IAspRequest.h"

#include <QUrl>

namespace {

// "https://", "http://" or nothing: a text with a scheme and no host
// names no address.
QString ConSchema(QString indirizzo, bool https)
{
    indirizzo = indirizzo.trimmed();
    if (indirizzo.isEmpty())
        return QString();
    // Text already holding "://" keeps its own scheme, which Normalizzato then checks.
    if (!indirizzo.contains(QStringLiteral("://")))
        indirizzo.prepend(https ? QStringLiteral("https://") : QStringLiteral("http://"));
    return indirizzo;
}

} // namespace

QString QtrIndirizzoNegozio::Normalizzato(const QString& indirizzo)
{
    const QUrl url(indirizzo.trimmed(), QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || (schema != QLatin1String("http") && schema != QLatin1String("https"))
        || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return QString();
    QString testo = url.toString(QUrl::FullyEncoded);
    // Every closing slash goes, so an address written with or without one gives the same text.
    while (testo.endsWith(QLatin1Char('/')))
        testo.chop(1);
    return testo;
}

QString QtrIndirizzoNegozio::Base(const QString& configurato, const QString& urlSito, bool https)
{
    const QString dallaConfigurazione = Normalizzato(ConSchema(configurato, https));
    if (!dallaConfigurazione.isEmpty())
        return dallaConfigurazione;
    return Normalizzato(ConSchema(urlSito, https));
}

QString QtrIndirizzoNegozio::DellaPagina(const IAspRequest& request, const QString& urlSito)
{
    // HTTPS set to "on", in any case, gives bare addresses https.
    const bool https = request.ServerVariable(QStringLiteral("HTTPS")).compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
    return Base(request.ServerVariable(QString::fromLatin1(kVariabile)), urlSito, https);
}
