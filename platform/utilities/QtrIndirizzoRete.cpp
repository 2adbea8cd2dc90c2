/*
 * Reduces an address to its counting key. IPv4, including an IPv4-mapped IPv6 address, stays as it
 * is, and other IPv6 addresses keep their first 64 bits plus "/64". The text overload drops any
 * scope before parsing.
 */
#include "platform/utilities/QtrIndirizzoRete.h"

QString QtrIndirizzoRete::Chiave(const QHostAddress& indirizzo)
{
    bool ok = false;
    const quint32 v4 = indirizzo.toIPv4Address(&ok);
    if (ok) {
        return QHostAddress(v4).toString();
    }
    if (indirizzo.protocol() != QAbstractSocket::IPv6Protocol) {
        return indirizzo.toString();
    }
    Q_IPV6ADDR byte = indirizzo.toIPv6Address();
    // Zeroes the interface half, so 2001:db8:1:2::10 becomes 2001:db8:1:2::/64.
    for (int i = 8; i < 16; ++i) {
        byte[i] = 0;
    }
    return QHostAddress(byte).toString() + QStringLiteral("/64");
}

QString QtrIndirizzoRete::Chiave(const QString& indirizzo)
{
    QString testo = indirizzo.trimmed();
    // A scoped link-local address ("fe80::1%eth0") keeps its /64 without the scope.
    const qsizetype scope = testo.indexOf(QLatin1Char('%'));
    if (scope >= 0) {
        testo.truncate(scope);
    }
    const QHostAddress indirizzoRete(testo);
    if (indirizzoRete.isNull()) {
        return testo;
    }
    return Chiave(indirizzoRete);
}
