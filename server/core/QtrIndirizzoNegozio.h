#pragma once

#include <QString>

class IAspRequest;

// Where an absolute link to the shop may point: only at the address the
// shop was given, never at the host a request names (anyone can send any
// Host header). The host's configuration gives the shop's public address
// to its pages in the server variable kVariabile; the merchant's URLSito
// counts when it names a host. An address written without a scheme takes
// the one the page was served on.
class QtrIndirizzoNegozio
{
public:
    QtrIndirizzoNegozio() = delete;

    static constexpr const char* kVariabile = "QTR_SHOP_URL";

    // "scheme://host[:port][/path]" without a closing "/", from the
    // configured address, else from URLSito; empty when neither names a
    // host.
    static QString Base(const QString& configurato, const QString& urlSito, bool https);
    // The same for the page's request.
    static QString DellaPagina(const IAspRequest& request, const QString& urlSito);
    // An address as the configuration may give it: http or https, a host,
    // no user, query or fragment; empty text when it is no such address.
    static QString Normalizzato(const QString& indirizzo);
};
