/*
 * Fills the shared catalogue's category fields for pages, from three walks. Leggi loads one
 * category by ID or code. ApriPagina, then Successiva until it returns false, then ChiudiPagina
 * step through the children of one parent; both sets of calls use the same recordset.
 * PrimaDelProdotto, then SuccessivaDelProdotto step through the categories of the current product
 * on a second recordset, which they close themselves at the end. The parent links come from the
 * category tree, and paths and ancestry are found by walking it upwards with a set of visited IDs.
 */
#include "server/core/catalogo/CatalogoCategorie.h"

#include "server/core/CacheNegozio.h"
#include "server/core/QtrVisitatore.h"
#include "server/core/catalogo/Catalogo.h"
#include "server/core/catalogo/CatalogoAlbero.h"
#include "server/core/catalogo/CatalogoRiga.h"
#include "server/core/catalogo/CatalogoSql.h"
#include "server/core/catalogo/CatalogoValori.h"
#include "server/core/catalogo/CatalogoVisitatore.h"

#include <QSet>

CatalogoAlbero CatalogoCategorie::Albero() const { return CatalogoAlbero(m_visitatore.Connection()); }

void CatalogoCategorie::Testi(qint32 id, QString& nome, QString& descrizione)
{
    CAdoRecordset rs;
    // Cleared first, so a category without a row in the visitor's language leaves both texts empty
    // rather than those of the previous category.
    nome.clear();
    descrizione.clear();
    if (!m_visitatore.ApriInLingua(rs, QStringLiteral("SELECT Nome, Descrizione FROM CategorieLingue WHERE "
                                                      "CodiceLingua=? AND IDCategoria=?"),
                                   id, true))
        return;
    nome = CatalogoRiga::Decifrato(rs, QStringLiteral("Nome"));
    descrizione = CatalogoRiga::Decifrato(rs, QStringLiteral("Descrizione"));
}

// The links of the category's ancestors from the top down; a missing
// ancestor or a loop in the tree ends the path instead of the page.
QString CatalogoCategorie::Percorso(qint32 id)
{
    QString percorso;
    QSet<qint32> visti;
    const CatalogoAlbero albero = Albero();
    // The walk starts from `id` itself and puts each ancestor before what it has built. For
    // example, 7 under 3 under the top (0) gives the link of 3, " | ", then the link of 7; the
    // walk then reaches 0 and stops.
    while (id != 0 && !visti.contains(id)) {
        visti.insert(id);
        const std::optional<qint32> padre = albero.Padre(id);
        // An ID the tree does not know adds no link of its own.
        if (!padre)
            break;
        QString nome, descrizione;
        Testi(id, nome, descrizione);
        // A category with children links to the categories page, one without links to its product
        // list.
        const QString pagina = albero.HaFigli(id)
            ? m_visitatore.SessionText(QStringLiteral("URLPaginaCategorie")) + QStringLiteral("?IDCategoria=")
            : m_visitatore.SessionText(QStringLiteral("URLPaginaProdotti")) + QStringLiteral("?Action=I&IDCategoria=");
        const QString link =
            QStringLiteral("<a href=\"") + pagina + QString::number(id) + QStringLiteral("\">") + nome + QStringLiteral("</a>");
        percorso = percorso.isEmpty() ? link : link + QStringLiteral(" | ") + percorso;
        id = *padre;
    }
    return percorso;
}

// The active base products the visitor may see in the category and all
// its descendants, each counted once: counted again only once the shop's
// data change.
qint32 CatalogoCategorie::ContaProdotti(qint32 id)
{
    const QList<qint32> ids = Albero().ConDiscendenti(id);
    CAdoRecordset rs;
    // COUNT(DISTINCT) counts a product filed under several of the categories only once.
    CatalogoSql sql(QStringLiteral("SELECT COUNT(DISTINCT Prodotti.ID) AS N FROM Prodotti INNER JOIN CategorieProdotti ON "
                                   "Prodotti.ID=CategorieProdotti.IDProdotto WHERE Prodotti.Attivo=1 AND "
                                   "Prodotti.IDProdottoBase=0 AND CategorieProdotti.IDCategoria IN (")
                    + CatalogoSql::Segnaposti(ids.size()) + QStringLiteral(")"));
    sql.Aggiungi(QString(), CatalogoSql::Valori(ids));
    // The visitor's own product filters narrow the count to what the visitor can see.
    m_visitatore.FiltriProdotti(sql);
    CacheNegozio::Apri(rs, sql.Testo(), m_visitatore.Connection(), sql.Parametri());
    return rs.Field(QStringLiteral("N")).toInt();
}

void CatalogoCategorie::Carica(const CAdoRecordset& rs)
{
    Catalogo& c = m_catalogo;
    const qint32 id = rs.Field(QStringLiteral("ID")).toInt();
    c.FlagSottoCategorie = Albero().HaFigli(id);
    c.IDCategoria = id;
    c.CodiceCategoria = CatalogoRiga::Testo(rs, QStringLiteral("Codice"));
    Testi(id, c.NomeCategoria, c.DescrizioneCategoria);
    // The path starts from the parent, so it leads up to the category without its own link.
    c.PercorsoCategorie = Percorso(rs.Field(QStringLiteral("IDCategoriaPadre")).toInt());
    // Counting is a query over the whole subtree, so it runs only when the shop's flag is 1;
    // otherwise the field keeps its earlier value.
    if (CatalogoValori::Intero(m_visitatore.SessionValue(QStringLiteral("FlagCalNumProCat")), "FlagCalNumProCat") == 1)
        c.NumeroProdottiCategoria = ContaProdotti(id);
}

bool CatalogoCategorie::Leggi(const QVariant& idOCodice)
{
    CatalogoSql sql(QStringLiteral("SELECT * FROM Categorie WHERE "));
    // A numeric value is taken as the ID, anything else as the category's code.
    if (const auto id = CatalogoValori::Numero(idOCodice))
        sql.Aggiungi(QStringLiteral("ID=?"), {*id});
    else
        sql.Aggiungi(QStringLiteral("Codice=?"), {idOCodice.toString()});
    // Restricts the query to the categories the visitor's group and user have rights to, so a
    // hidden category reads as not found.
    sql.DirittiCategoria(QtrVisitatore::Gruppo(*m_visitatore.Session()), QtrVisitatore::Utente(*m_visitatore.Session()));
    CacheNegozio::Apri(m_rsCategorie, sql.Testo(), m_visitatore.Connection(), sql.Parametri());
    const bool trovata = !m_rsCategorie.IsEOF();
    if (trovata)
        Carica(m_rsCategorie);
    // Uses and closes the page's recordset, so calling Leggi in the middle of an ApriPagina walk
    // ends that walk.
    m_rsCategorie.Close();
    return trovata;
}

bool CatalogoCategorie::ApriPagina(const QVariant& idOCodice)
{
    m_rsCategorie.Close();
    qint32 padre = 0;
    // A number is the parent's ID, an empty value means the top level (0), and any other value is
    // looked up as a code; a code the tree does not know gives false.
    if (const auto id = CatalogoValori::Numero(idOCodice)) {
        padre = *id;
    } else if (!CatalogoValori::Vuoto(idOCodice)) {
        const auto trovata = Albero().Cerca(idOCodice);
        if (!trovata)
            return false;
        padre = *trovata;
    }
    CatalogoSql sql;
    sql.Aggiungi(QStringLiteral("SELECT * FROM Categorie WHERE IDCategoriaPadre=?"), {padre})
        .DirittiCategoria(QtrVisitatore::Gruppo(*m_visitatore.Session()), QtrVisitatore::Utente(*m_visitatore.Session()))
        .Aggiungi(QStringLiteral(" ORDER BY Ordine, ID"));
    CacheNegozio::Apri(m_rsCategorie, sql.Testo(), m_visitatore.Connection(), sql.Parametri());
    if (m_rsCategorie.IsEOF())
        return false;
    Carica(m_rsCategorie);
    return true;
}

bool CatalogoCategorie::Successiva()
{
    m_rsCategorie.MoveNext();
    if (m_rsCategorie.IsEOF())
        return false;
    Carica(m_rsCategorie);
    return true;
}

void CatalogoCategorie::ChiudiPagina()
{
    m_rsCategorie.Close();
}

// True when `prova` lies strictly below the sought parent, or below the current category when no
// parent is given. For example, with 9 under 5 under 2 and a sought parent of 2, the walk moves
// from 9 to 5, then to 2 and returns true. A category is never its own descendant, because each
// step compares only after moving up.
bool CatalogoCategorie::Discende(const QVariant& prova, const QVariant& padreCercato)
{
    const std::optional<qint32> daProvare = Albero().Cerca(prova);
    if (!daProvare)
        return false;
    qint32 padre = m_catalogo.IDCategoria;
    if (!CatalogoValori::Zero(padreCercato)) {
        const std::optional<qint32> trovato = Albero().Cerca(padreCercato);
        if (!trovato)
            return false;
        padre = *trovato;
    }
    QSet<qint32> visti;
    for (qint32 id = *daProvare; id != 0 && !visti.contains(id);) {
        visti.insert(id);
        const std::optional<qint32> suo = Albero().Padre(id);
        // An ancestor the tree does not know ends the walk with false.
        if (!suo)
            return false;
        id = *suo;
        if (id == padre)
            return true;
    }
    return false;
}

// Read through the catalogue's own LeggiCategoria, as a page would call it.
bool CatalogoCategorie::CategoriaProdottoCorrente()
{
    m_catalogo.IDCategoria = m_rsCategorieProdotto.Field(QStringLiteral("IDCategoria")).toInt();
    // The ID is kept aside and written back after LeggiCategoria. Whatever that call leaves in
    // IDCategoria, the fields then describe this row's category, and the path is rebuilt from the
    // category itself, so it ends with its own link.
    const qint32 id = m_catalogo.IDCategoria;
    m_catalogo.LeggiCategoria(id);
    m_catalogo.IDCategoria = id;
    m_catalogo.PercorsoCategorie = Percorso(id);
    return true;
}

bool CatalogoCategorie::PrimaDelProdotto()
{
    // Needs the current product's ID already in the catalogue. The rows are read directly rather
    // than through the shop's cache and come in the order the links were stored.
    m_rsCategorieProdotto.Open(QStringLiteral("SELECT IDCategoria FROM CategorieProdotti WHERE IDProdotto=? ORDER BY ID"),
                               m_visitatore.Connection(), {m_catalogo.IDProdotto});
    if (m_rsCategorieProdotto.IsEOF()) {
        m_rsCategorieProdotto.Close();
        return false;
    }
    return CategoriaProdottoCorrente();
}

bool CatalogoCategorie::SuccessivaDelProdotto()
{
    m_rsCategorieProdotto.MoveNext();
    if (m_rsCategorieProdotto.IsEOF()) {
        m_rsCategorieProdotto.Close();
        return false;
    }
    return CategoriaProdottoCorrente();
}
