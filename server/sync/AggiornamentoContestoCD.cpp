/*
 * Answers a Session read from values written through this context, keyed in lower case, else from
 * the page's Session.
 */
#include "server/sync/AggiornamentoContestoCD.h"

QVariant AggiornamentoContestoCD::Value(const QString& key) const
{
    const auto scritto = m_scritti.constFind(key.toLower());
    if (scritto != m_scritti.constEnd())
        return *scritto;
    IAspSession* pagina = m_pagina.Session();
    return pagina ? pagina->Value(key) : QVariant();
}
