/*
 * Reads and writes the category tables for the generic tree editor, each call opening its own
 * recordset on the database it was given. Categorie rows (code, parent, Ordine) go through
 * CCategorieGenSet and per-language texts through CCategorieLinSet, while the product count is a
 * prepared query on CategorieProdotti. The tree's shape and names come from CCategoryTree. A new
 * row takes the next ID from its recordset and reuses it as Ordine, which puts it after the rows
 * already there.
 */
#include "desktop/catalogue/CCategorieTables.h"

#include "desktop/catalogue/CCategoryTree.h"
#include "desktop/shell/controls/CRecordRows.h"
#include "platform/dao/CDaoException.h"
#include "recordset/CCategorieGenSet.h"
#include "recordset/CCategorieLinSet.h"
#include "recordset/CConfigurazioneSet.h"

#include <QSqlQuery>

namespace {

using Rows = CRecordRows;

// Picks the single language row of one category, which Texts, WriteTexts and CopyRow read or
// replace.
CDaoCriteria LanguageRow(qint32 category, const QString& language)
{
    return CDaoCriteria::Format(QStringLiteral("IDCategoria=%d AND CodiceLingua='%s'"), {category, language});
}

} // namespace

CCategorieTables::CCategorieTables(CDaoDatabase& database, const QString& projectFolder)
    : m_db(database), m_strProjectFolder(projectFolder)
{
}

qint32 CCategorieTables::PictureWidth()
{
    CConfigurazioneSet configuration(&m_db);
    configuration.Open();
    // The width comes from the configuration's first row; with no row it is 0.
    return configuration.IsEOF() ? 0 : configuration.m_DimCategorie;
}

// The table classes delete a category's language rows, product links,
// field definitions, discounts, rights and pictures; the products stay.
QString CCategorieTables::DeleteQuestion(const QString& name, const QVector<qint32>& ids)
{
    // Every id but one counts as a subcategory: three ids give below 2 and the plural wording. An
    // empty list also gives 0 rather than -1.
    const int below = qMax(0, static_cast<int>(ids.size()) - 1);
    QString text =
        QStringLiteral("ATTENZIONE:\nquesta operazione cancellerà definitivamente la categoria \"%1\"").arg(name);
    if (below == 1)
        text += QStringLiteral(" e la sua sottocategoria");
    else if (below > 1)
        text += QStringLiteral(" e le sue %1 sottocategorie").arg(below);
    text += QStringLiteral(", con i loro testi e le loro immagini.\n");
    // Counted across all the ids together, so a product linked to two of them counts once.
    if (const int products = ProductCount(ids); products > 0)
        text += QStringLiteral("%1 prodotti non saranno più collegati a queste categorie, ma resteranno in archivio.\n")
                    .arg(products);
    return text + QStringLiteral("\nConfermi ?");
}

int CCategorieTables::ProductCount(const QVector<qint32>& ids)
{
    // An empty list answers 0 without querying, which would otherwise produce "IN ()".
    if (ids.isEmpty())
        return 0;
    // One placeholder per id, bound below: three ids give "IN (?,?,?)".
    QStringList marks;
    for (int i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery query(m_db.Connection());
    query.prepare(QStringLiteral("SELECT COUNT(DISTINCT IDProdotto) FROM CategorieProdotti WHERE IDCategoria IN (%1)")
                      .arg(marks.join(QLatin1Char(','))));
    for (qint32 id : ids)
        query.addBindValue(id);
    CDaoDatabase::Exec(query, query.lastQuery());
    return query.next() ? query.value(0).toInt() : 0;
}

void CCategorieTables::Load(CIdTree& tree, const QString& current, const QString& fallback)
{
    CCategoryTree::LoadInto(tree, m_db, current, fallback);
}

bool CCategorieTables::Texts(qint32 id, const QString& language, QString* nome, QString* descrizione)
{
    CCategorieLinSet rows(&m_db);
    // With no row in that language it answers false and leaves both outputs as they were.
    if (!Rows::OpenWhere(rows, LanguageRow(id, language)))
        return false;
    *nome = rows.m_Nome;
    *descrizione = rows.m_Descrizione;
    return true;
}

ITreeEditTables::Main CCategorieTables::ReadMain(qint32 id)
{
    Main values;
    CCategorieGenSet categories(&m_db);
    // An unknown id leaves the code at Main's default.
    if (Rows::FindById(categories, id))
        values.codice = categories.m_Codice;
    return values;
}

bool CCategorieTables::CodeInUse(const QString& code, qint32 self)
{
    CCategorieGenSet categories(&m_db);
    // True when a category other than self already has the code, so a row that keeps its own code
    // is not counted against itself.
    return Rows::OpenWhere(categories, CDaoCriteria::Format(QStringLiteral("Codice='%s' AND ID<>%d"), {code, self}));
}

qint32 CCategorieTables::NextID()
{
    CCategorieGenSet categories(&m_db);
    // Opened empty only to ask for the next free ID.
    Rows::OpenEmpty(categories);
    return categories.GetNextID();
}

void CCategorieTables::InsertMain(qint32 id, qint32 parent, const Main& values)
{
    CCategorieGenSet categories(&m_db);
    Rows::OpenEmpty(categories);
    categories.AddNew();
    categories.m_ID = id;
    categories.m_Codice = values.codice;
    categories.m_IDCategoriaPadre = parent;
    categories.m_Ordine = id;   // after its sisters
    categories.Update();
}

void CCategorieTables::UpdateMain(qint32 id, const Main& values)
{
    CCategorieGenSet categories(&m_db);
    // Unlike SetParent and Delete, a missing row is an error here.
    if (!Rows::FindById(categories, id))
        throw CDaoException(QStringLiteral("Categoria %1 non trovata.").arg(id));
    categories.Edit();
    categories.m_Codice = values.codice;
    categories.Update();
}

void CCategorieTables::WriteTexts(qint32 id, const QString& language, const QString& nome,
                                  const QString& descrizione, bool flagPicture)
{
    CCategorieLinSet rows(&m_db);
    // A missing row is created with the texts. On an existing row with flagPicture, only the flag
    // changes and the texts are kept. This method only ever sets ModificataFoto, never clears it.
    if (!Rows::OpenWhere(rows, LanguageRow(id, language))) {
        const qint32 rowId = rows.GetNextID();
        rows.AddNew();
        rows.m_ID = rowId;
        rows.m_IDCategoria = id;
        rows.m_CodiceLingua = language;
        rows.m_Nome = nome;
        rows.m_Descrizione = descrizione;
    } else {
        rows.Edit();
        if (!flagPicture) {
            rows.m_Nome = nome;
            rows.m_Descrizione = descrizione;
        }
    }
    if (flagPicture)
        rows.m_ModificataFoto = true;
    rows.Update();
}

void CCategorieTables::SwapOrder(qint32 a, qint32 b)
{
    Rows::SwapOrder<CCategorieGenSet>(m_db, a, b);
}

void CCategorieTables::SetParent(qint32 id, qint32 parent)
{
    CCategorieGenSet category(&m_db);
    // A missing id is ignored.
    if (!Rows::FindById(category, id))
        return;
    category.Edit();
    category.m_IDCategoriaPadre = parent;
    category.Update();
}

void CCategorieTables::Delete(qint32 id)
{
    CCategorieGenSet category(&m_db);
    // Set before Delete because the recordset's delete also removes the category's pictures under
    // the project folder.
    category.m_strProjectFolder = m_strProjectFolder;
    if (Rows::FindById(category, id))
        category.Delete();
}

// A copy is a new category: no code and no outside ID of its own (an ID
// from another system names one category only).
qint32 CCategorieTables::CopyRow(qint32 source, qint32 parent, const QStringList& languages)
{
    // Only the row itself and its language texts are copied; subcategories and product links are
    // not. Languages with no row on the source are skipped.
    const qint32 id = NextID();
    CCategorieGenSet copy(&m_db);
    Rows::OpenEmpty(copy);
    copy.AddNew();
    copy.m_ID = id;
    copy.m_Codice.clear();
    copy.m_IDEsterno.clear();
    copy.m_Ordine = id;
    copy.m_IDCategoriaPadre = parent;
    copy.Update();
    for (const QString& language : languages) {
        CCategorieLinSet from(&m_db);
        if (!Rows::OpenWhere(from, LanguageRow(source, language)))
            continue;
        CCategorieLinSet to(&m_db);
        Rows::OpenEmpty(to);
        const qint32 rowId = to.GetNextID();
        to.AddNew();
        to.m_ID = rowId;
        to.m_IDCategoria = id;
        to.m_CodiceLingua = language;
        to.m_Nome = from.m_Nome;
        to.m_Descrizione = from.m_Descrizione;
        // The picture flag is carried over with the texts.
        to.m_ModificataFoto = from.m_ModificataFoto;
        to.Update();
    }
    return id;
}
