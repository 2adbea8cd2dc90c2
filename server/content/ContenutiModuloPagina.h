#pragma once

#include "server/content/ContenutiModulo.h"

class Contenuti;

// The current article's form as the page reads it, field by field and
// option by option, and as the visitor posts it: checked and mailed.
class ContenutiModuloPagina
{
public:
    explicit ContenutiModuloPagina(Contenuti& contenuti) : m_contenuti(contenuti) {}

    // The form the article names (IDModulo), in the visitor's language.
    void Apri();
    bool LeggiCampoModuloSuccessivo();
    bool LeggiOpzioneCampoSuccessiva();
    bool InviaModulo();

private:
    void CopiaCampo();
    void CopiaOpzione();

    Contenuti& m_contenuti;
    ContenutiModulo m_modulo;
};
