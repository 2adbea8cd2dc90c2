/*
 * Walks the content tree one row per call: a level query gives the top sections, and after each
 * section the walk may list its active subsections and then its articles before moving on to the
 * next section. TipoRecord carries the walk's state between calls, so Apri must come first. Any
 * value the page writes into TipoRecord other than these states skips the rest of the current
 * section's children.
 */
#include "server/content/ContenutiAlbero.h"

#include "server/content/Contenuti.h"
#include "server/core/catalogo/CatalogoSql.h"

bool ContenutiAlbero::Apri(Contenuti& contenuti, const CatalogoSql& livello)
{
    // Subsections left open by an earlier walk are closed before the level query is replaced.
    m_sottoSezioni.Close();
    m_livello.Open(livello.Testo(), contenuti.Connection(), livello.Parametri());
    if (m_livello.IsEOF())
        return false;
    contenuti.m_sezioni.LeggiDatiSezione(m_livello, true, true);
    // Livello tells Successivo that this section's children have not been looked at yet.
    contenuti.TipoRecord = Livello;
    return true;
}

void ContenutiAlbero::Chiudi()
{
    m_livello.Close();
    m_sottoSezioni.Close();
}

bool ContenutiAlbero::ApriSottoSezioni(Contenuti& contenuti)
{
    CatalogoSql sql(QStringLiteral("SELECT * FROM Sezioni WHERE Attivo=1 AND IDSezionePadre=?"));
    // The parent is the level row the walk stands on, so subsections must be opened before the
    // level moves on.
    sql.Aggiungi(QString(), {m_livello.Field(QStringLiteral("ID"))});
    contenuti.VisibilitaSezione(sql);
    sql.Aggiungi(QStringLiteral(" ORDER BY Ordine, ID"));
    m_sottoSezioni.Open(sql.Testo(), contenuti.Connection(), sql.Parametri());
    if (m_sottoSezioni.IsEOF()) {
        m_sottoSezioni.Close();
        return false;
    }
    contenuti.TipoRecord = SottoSezione;
    contenuti.m_sezioni.LeggiDatiSezione(m_sottoSezioni, false, true);
    return true;
}

bool ContenutiAlbero::ApriArticoli(Contenuti& contenuti)
{
    // The section's DataPubblicazione flag picks newest-first order, as on the section's own
    // article pages.
    const CatalogoSql sql = contenuti.m_articoli.QueryArticoliSezione(m_livello.Field(QStringLiteral("ID")).toInt(),
                                                           m_livello.Field(QStringLiteral("DataPubblicazione")).toInt() != 0);
    m_articoli.Open(sql.Testo(), contenuti.Connection(), sql.Parametri());
    if (m_articoli.IsEOF()) {
        m_articoli.Close();
        return false;
    }
    contenuti.TipoRecord = Articolo;
    contenuti.m_articoli.LeggiDatiArticolo(m_articoli);
    return true;
}

bool ContenutiAlbero::Successivo(Contenuti& contenuti, bool sezioni, bool articoli)
{
    if (!m_livello.IsOpen())
        return false;
    // Each branch either returns a row or sets Fatto and loops, so a section with no wanted
    // children falls through to the next section within one call. With both flags false, every
    // call just steps to the next level row.
    for (;;) {
        switch (contenuti.TipoRecord) {
        case Livello:
            if (sezioni && ApriSottoSezioni(contenuti))
                return true;
            if (articoli && ApriArticoli(contenuti))
                return true;
            contenuti.TipoRecord = Fatto;
            break;
        case SottoSezione:
            if (m_sottoSezioni.IsOpen()) {
                m_sottoSezioni.MoveNext();
                if (!m_sottoSezioni.IsEOF()) {
                    contenuti.m_sezioni.LeggiDatiSezione(m_sottoSezioni, false, true);
                    return true;
                }
                m_sottoSezioni.Close();
            }
            if (articoli && ApriArticoli(contenuti))
                return true;
            contenuti.TipoRecord = Fatto;
            break;
        case Articolo:
            if (m_articoli.IsOpen()) {
                m_articoli.MoveNext();
                if (!m_articoli.IsEOF()) {
                    contenuti.m_articoli.LeggiDatiArticolo(m_articoli);
                    return true;
                }
                m_articoli.Close();
            }
            contenuti.TipoRecord = Fatto;
            break;
        default:
            // Done with a section's children, or a state the page set.
            if (m_livello.IsEOF())
                return false;
            // Reached from Fatto, the next top section becomes the current row, and its children
            // are looked at on the following call.
            m_livello.MoveNext();
            if (m_livello.IsEOF())
                return false;
            contenuti.TipoRecord = Livello;
            contenuti.m_sezioni.LeggiDatiSezione(m_livello, false, true);
            return true;
        }
    }
}
