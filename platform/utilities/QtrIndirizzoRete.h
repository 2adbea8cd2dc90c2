#pragma once

#include <QHostAddress>
#include <QString>

// The key under which the shop counts a visitor's address for its limits
// (connections, logins, recovery, mails, posts). An IPv4 address counts as
// itself; an IPv6 address counts by its /64, since one host is handed a
// whole /64 and could otherwise take a fresh address for every request.
// An IPv4 address written as IPv6 (::ffff:a.b.c.d) counts as the IPv4 one.
class QtrIndirizzoRete
{
public:
    static QString Chiave(const QHostAddress& indirizzo);
    // Text that is no address (a test's name, an empty variable) is its
    // own key, so it is still counted.
    static QString Chiave(const QString& indirizzo);
};
