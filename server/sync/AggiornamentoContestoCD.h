#pragma once

#include "platform/asp/IAspScriptingContext.h"
#include "platform/asp/IAspSession.h"

#include <QHash>

// The page of an offline catalogue's request as the shop's objects see it
// when they work for the CD's customer: the page's request, response,
// server and Application, and a Session of its own that reads the page's
// Session and keeps whatever is written to it (the customer's login, the
// basket) to itself. So the basket and the catalogue price for that
// customer while the page's Session is left as it was.
class AggiornamentoContestoCD : public IAspScriptingContext, public IAspSession
{
public:
    explicit AggiornamentoContestoCD(IAspScriptingContext& pagina) : m_pagina(pagina) {}

    IAspRequest* Request() override { return m_pagina.Request(); }
    IAspResponse* Response() override { return m_pagina.Response(); }
    IAspServer* Server() override { return m_pagina.Server(); }
    IAspSession* Session() override { return this; }
    IAspApplication* Application() override { return m_pagina.Application(); }
    bool IsLocalMode() const override { return m_pagina.IsLocalMode(); }
    void RaiseError(const QString& message) override { m_pagina.RaiseError(message); }

    QVariant Value(const QString& key) const override;
    void SetValue(const QString& key, const QVariant& value) override { m_scritti.insert(key.toLower(), value); }

private:
    IAspScriptingContext& m_pagina;
    QHash<QString, QVariant> m_scritti;   // by lower-case key
};
