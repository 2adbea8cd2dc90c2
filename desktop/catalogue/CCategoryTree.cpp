/*
 * Fills an id tree with the categories. Names come from CategorieLingue in the current language,
 * falling back to the default one. The shape comes from Categorie's parent links, walked breadth
 * first from the root so that sisters keep their Ordine order.
 */
#include "desktop/catalogue/CCategoryTree.h"

#include "recordset/CCategorieGenSet.h"
#include "recordset/CCategorieLinSet.h"

#include <QHash>
#include <QMultiHash>
#include <QSet>

namespace {

struct Category
{
    qint32 id;
    qint32 parent;
};

} // namespace

void CCategoryTree::Load(CDaoDatabase& database, const QString& currentLanguage, const QString& defaultLanguage)
{
    LoadInto(*this, database, currentLanguage, defaultLanguage);
}

void CCategoryTree::LoadInto(CIdTree& tree, CDaoDatabase& database, const QString& currentLanguage,
                             const QString& defaultLanguage)
{
    QHash<qint32, QString> current;
    QHash<qint32, QString> fallback;
    CCategorieLinSet names(&database);
    // Both languages are read in one pass. When the two languages are the same, every name lands
    // in current.
    names.m_strFilter = QStringLiteral("CodiceLingua=? OR CodiceLingua=?");
    names.m_filterParams = {currentLanguage, defaultLanguage};
    names.Open();
    for (; !names.IsEOF(); names.MoveNext()) {
        QHash<qint32, QString>& into = names.m_CodiceLingua == currentLanguage ? current : fallback;
        // The first row seen for a category in a language wins.
        if (!into.contains(names.m_IDCategoria))
            into.insert(names.m_IDCategoria, names.m_Nome);
    }
    names.Close();

    // Children by parent, each list in the order of Ordine.
    QHash<qint32, QVector<qint32>> children;
    CCategorieGenSet categories(&database);
    // ID breaks ties in Ordine, so sisters with the same Ordine keep a stable order.
    categories.m_strSort = QStringLiteral("Ordine, ID");
    categories.Open();
    for (; !categories.IsEOF(); categories.MoveNext())
        children[categories.m_IDCategoriaPadre].append(categories.m_ID);
    categories.Close();

    tree.Clear(AllCategoriesText());
    // Breadth first from the root; a category met twice (a loop in the
    // parents) is shown once.
    QSet<qint32> seen{0};
    // The walk starts at node index 0, taking that node's nId as the first parent; seen starts
    // with 0, so a category with ID 0 is never added.
    QVector<int> queue{0};
    for (int q = 0; q < queue.size(); ++q) {
        const int parentIndex = queue.at(q);
        const qint32 parentId = tree.Nodes().at(parentIndex).nId;
        // Categories whose parent is never reached, such as those with a missing parent, are left
        // out of the tree.
        for (qint32 id : children.value(parentId)) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            // A category with no name in either language is added with an empty name.
            const QString name = current.contains(id) ? current.value(id) : fallback.value(id);
            const int index = tree.Add(id, name);
            tree.Link(index, parentIndex);
            queue.append(index);
        }
    }
}
