#pragma once

#include <QString>

class CDaoDatabase;

// How the desktop reaches its shop and signs in there, as the project's
// Configurazione row holds it: the shop's address and port, the proxy and
// its account, the site account's code and password. The site upload and
// the graphic template upload read it alike.
struct CSiteAccount
{
    QString host;
    QString proxy;
    int port = 0;   // none: the address's or the scheme's
    QString proxyUser;
    QString proxyPassword;
    QString userCode;
    QString password;

    // Throws CDaoException when the project has no Configurazione row.
    static CSiteAccount Read(CDaoDatabase* database);
};
