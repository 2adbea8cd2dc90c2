/*
 * Reads the shop's connection and sign-in settings from the row the Configurazione recordset opens
 * on, copying each column into a new CSiteAccount. An empty recordset throws CDaoException rather
 * than returning an account with empty fields.
 */
#include "exchange/CSiteAccount.h"

#include "platform/dao/CDaoException.h"
#include "recordset/CConfigurazioneSet.h"

CSiteAccount CSiteAccount::Read(CDaoDatabase* database)
{
    CConfigurazioneSet configurazione(database);
    configurazione.Open();
    if (configurazione.IsEOF())
        throw CDaoException(QStringLiteral("Manca la riga di Configurazione"));
    CSiteAccount account;
    account.host = configurazione.m_URLSito;
    account.proxy = configurazione.m_ServerProxy;
    account.port = configurazione.m_PortaHttp;
    account.proxyUser = configurazione.m_UserIDProxy;
    account.proxyPassword = configurazione.m_PasswordProxy;
    account.userCode = configurazione.m_CodiceUtente;
    account.password = configurazione.m_Password;
    return account;
}
