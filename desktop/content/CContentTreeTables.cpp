/*
 * Implements table access for the content tree editors once, as the TreeTables template, with a
 * traits struct for what sections and topics do differently: column names, the five switches only
 * sections have, the picture flag on section texts, and the Tipo that splits forum topics from
 * chat topics. Each method opens its own recordset on the shared database and finds rows by ID, or
 * by owner and language. Every row it writes is marked with m_Modificato. A negative kind stands
 * for sections throughout, and KindCriteria narrows topic queries to one Tipo. The two factory
 * functions at the end are the only way to reach the template.
 */
#include "desktop/content/CContentTreeTables.h"

#include "desktop/shell/controls/CRecordRows.h"
#include "desktop/shell/controls/CIdTree.h"
#include "platform/dao/CDaoCriteria.h"
#include "platform/dao/CDaoDatabase.h"
#include "recordset/CArgomentiLingueSet.h"
#include "recordset/CArgomentiSet.h"
#include "recordset/CConfigurazioneSet.h"
#include "recordset/CSezioniLingueSet.h"
#include "recordset/CSezioniSet.h"

#include <QSqlQuery>

namespace {

using Rows = CRecordRows;

// What differs between the sections and the topics.
struct SezioniTraits
{
    using Main = CSezioniSet;
    using Lang = CSezioniLingueSet;
    // Column that points a row at its parent; Rows sorts on it and then on Ordine, so children
    // arrive grouped by parent in their set order.
    static constexpr const char* kParent = "IDSezionePadre";
    static constexpr const char* kOwnerCriteria = "IDSezione=%d AND CodiceLingua='%s'";
    // Counts each article once even when it hangs under several of the deleted sections; %1
    // receives one placeholder per id.
    static constexpr const char* kLinks = "SELECT COUNT(DISTINCT IDArticolo) FROM SezioniArticoli WHERE IDSezione IN (%1)";
    static qint32& Parent(Main& row) { return row.m_IDSezionePadre; }
    static qint32& Owner(Lang& row) { return row.m_IDSezione; }
    // The index follows the order in which the view lists the section switches (Attivo, Data
    // pubblicazione, Stampa, Segnalazione, Voto); i must stay within these five.
    static bool* Switch(Main& row, int i)
    {
        bool* switches[] = {&row.m_Attivo, &row.m_DataPubblicazione, &row.m_Stampa, &row.m_Segnalazione, &row.m_Voto};
        return switches[i];
    }
    // WriteTexts calls this when its flagPicture argument is set, marking the section text as
    // having a changed icon.
    static void FlagPicture(Lang& row) { row.m_ModificataFoto = true; }
    static void CopyExtra(Lang& to, Lang& from) { to.m_ModificataFoto = from.m_ModificataFoto; }
    // Sections have no Tipo, so the kind is neither written nor copied.
    static void SetKind(Main&, int) {}
    static void CopyKind(Main&, Main&) {}
};

struct ArgomentiTraits
{
    using Main = CArgomentiSet;
    using Lang = CArgomentiLingueSet;
    static constexpr const char* kParent = "IDArgomentoPadre";
    static constexpr const char* kOwnerCriteria = "IDArgomento=%d AND CodiceLingua='%s'";
    // In LinkedCount, %2 becomes the chat or forum posts table, chosen by the kind.
    static constexpr const char* kLinks = "SELECT COUNT(*) FROM %2 WHERE IDArgomento IN (%1)";
    static qint32& Parent(Main& row) { return row.m_IDArgomentoPadre; }
    static qint32& Owner(Lang& row) { return row.m_IDArgomento; }
    // Topics have no switches: the null pointer makes every switch loop skip the index.
    static bool* Switch(Main&, int) { return nullptr; }
    static void FlagPicture(Lang&) {}
    static void CopyExtra(Lang&, Lang&) {}
    // The kind is stored in one byte as the topic's Tipo, and KindCriteria filters on it, so a
    // forum tree and a chat tree never see each other's rows.
    static void SetKind(Main& row, int kind) { row.m_Tipo = static_cast<quint8>(kind); }
    static void CopyKind(Main& to, Main& from) { to.m_Tipo = from.m_Tipo; }
};

template <class T>
class TreeTables : public ITreeEditTables
{
public:
    using Main = typename T::Main;
    using Lang = typename T::Lang;

    // kind: the topics' Tipo; -1 for sections, which have none.
    TreeTables(CDaoDatabase& db, int kind, const QString& projectFolder)
        : m_db(db), m_nKind(kind), m_strProjectFolder(projectFolder)
    {
    }

    QString RowWord() const override
    {
        return m_nKind < 0 ? QStringLiteral("sezione") : QStringLiteral("argomento");
    }

    QString DeleteCaption() const override
    {
        return m_nKind < 0 ? QStringLiteral("Cancellazione sezione") : QStringLiteral("Cancellazione argomento");
    }

    // The cascades delete the rows' texts, rights and icons; the articles
    // of a section and the posts of a topic stay, no longer linked to it.
    QString DeleteQuestion(const QString& name, const QVector<qint32>& ids) override
    {
        // ids holds the row and everything under it, so there is one descendant fewer than there
        // are ids; with four ids the section text reads "e le sue 3 sottosezioni". qMax keeps an
        // empty list from giving -1.
        const int below = qMax(0, static_cast<int>(ids.size()) - 1);
        const int linked = LinkedCount(ids);
        QString text;
        if (m_nKind < 0) {
            text = QStringLiteral("ATTENZIONE:\nquesta operazione cancellerà definitivamente la sezione \"%1\"")
                       .arg(name);
            if (below == 1)
                text += QStringLiteral(" e la sua sottosezione");
            else if (below > 1)
                text += QStringLiteral(" e le sue %1 sottosezioni").arg(below);
            text += QStringLiteral(", con i loro testi e le loro icone.\n");
            if (linked > 0)
                text += QStringLiteral(
                            "%1 articoli non saranno più collegati a queste sezioni, ma resteranno in archivio.\n")
                            .arg(linked);
        } else {
            text = QStringLiteral("ATTENZIONE:\nquesta operazione cancellerà definitivamente l'argomento \"%1\"")
                       .arg(name);
            if (below == 1)
                text += QStringLiteral(" e il suo sottoargomento");
            else if (below > 1)
                text += QStringLiteral(" e i suoi %1 sottoargomenti").arg(below);
            text += QStringLiteral(", con i loro testi.\n");
            if (linked > 0)
                text += QStringLiteral("%1 interventi resteranno in archivio, non più collegati ad alcun argomento.\n")
                            .arg(linked);
        }
        return text + QStringLiteral("\nConfermi ?");
    }

    // Only sections have icons; topics return an empty folder.
    QString PictureFolder() const override { return m_nKind < 0 ? QStringLiteral("sezioni") : QString(); }

    qint32 PictureWidth() override
    {
        CConfigurazioneSet configuration(&m_db);
        configuration.Open();
        // The width comes from the first configuration row; with no row it is 0.
        return configuration.IsEOF() ? 0 : configuration.m_DimSezioni;
    }

    // Rows whose parent is not in the tree (left by an old deletion) stand
    // at the top level, so nothing the merchant made disappears from view.
    void Load(CIdTree& tree, const QString& current, const QString& fallback) override
    {
        tree.Clear();
        const QVector<Row> rows = Rows();
        for (const Row& row : rows) {
            QString name;
            QString descrizione;
            // Falls back to the second language when the current one has no text; with neither,
            // the node gets an empty name.
            if (!Texts(row.nId, current, &name, &descrizione))
                Texts(row.nId, fallback, &name, &descrizione);
            tree.Add(row.nId, name);
        }
        for (const Row& row : rows) {
            const int index = tree.IndexOf(row.nId);
            // An index below zero, as for a parent id that was not loaded, becomes 0, the top
            // level.
            int parent = qMax(0, tree.IndexOf(row.nParent));
            // A parent inside the row's own subtree would make a loop.
            for (int up = parent; up > 0; up = tree.Nodes().at(up).nParent)
                if (up == index) {
                    // Example: rows 1 and 2 name each other as parent. Row 1 links under row 2.
                    // For row 2 the walk starts at row 1's node and climbs to row 2's own node, so
                    // row 2 goes to the top level instead of closing the loop.
                    parent = 0;
                    break;
                }
            tree.Link(index, parent);
        }
    }

    struct Row
    {
        qint32 nId = 0;
        qint32 nParent = 0;
    };

    QVector<Row> Rows()
    {
        QVector<Row> rows;
        Main set(&m_db);
        // Topics are limited to this tree's Tipo; sections take every row.
        set.SetFilter(KindCriteria());
        set.m_strSort = QString::fromLatin1(T::kParent) + QStringLiteral(",Ordine");
        set.Open();
        for (; !set.IsEOF(); set.MoveNext())
            rows.append({set.m_ID, T::Parent(set)});
        return rows;
    }

    bool Texts(qint32 id, const QString& language, QString* nome, QString* descrizione) override
    {
        Lang texts(&m_db);
        if (!FindTexts(texts, id, language))
            return false;
        *nome = texts.m_Nome;
        *descrizione = texts.m_Descrizione;
        return true;
    }

    // Returns the same set, now on the row, or null when no row has that ID.
    Main* Find(Main& set, qint32 id) { return Rows::OpenWhere(set, Rows::ById(id)) ? &set : nullptr; }

    ITreeEditTables::Main ReadMain(qint32 id) override
    {
        ITreeEditTables::Main values;
        Main set(&m_db);
        if (!Find(set, id))
            return values;
        values.codice = set.m_Codice;
        for (int i = 0; i < kSwitchCount; ++i)
            if (bool* value = T::Switch(set, i))
                values.switches[i] = *value;
        return values;
    }

    bool CodeInUse(const QString& code, qint32 self) override
    {
        Main set(&m_db);
        // True when another row of the same kind already uses the code; ID<>self leaves the row
        // itself out. Example: code NEWS with self 5 counts as in use only if some row other than
        // 5 holds NEWS.
        return Rows::OpenWhere(set, CDaoCriteria::Format(QStringLiteral("Codice='%s' AND ID<>%d"), {code, self})
                                  .And(KindCriteria()));
    }

    qint32 NextID() override
    {
        Main set(&m_db);
        // The criteria can match no row, so the set opens empty and serves only for GetNextID; the
        // insert methods open their sets the same way just to add a row.
        set.SetFilter(CDaoCriteria(QStringLiteral("ID=0 AND ID<>0")));
        set.Open();
        return set.GetNextID();
    }

    void InsertMain(qint32 id, qint32 parent, const ITreeEditTables::Main& values) override
    {
        Main set(&m_db);
        set.SetFilter(CDaoCriteria(QStringLiteral("ID=0 AND ID<>0")));
        set.Open();
        set.AddNew();
        set.m_ID = id;
        T::Parent(set) = parent;
        set.m_Ordine = id;   // after its sisters
        T::SetKind(set, m_nKind);
        Write(set, values);
    }

    void UpdateMain(qint32 id, const ITreeEditTables::Main& values) override
    {
        Main set(&m_db);
        if (!Find(set, id))
            return;
        set.Edit();
        Write(set, values);
    }

    void WriteTexts(qint32 id, const QString& language, const QString& nome, const QString& descrizione,
                    bool flagPicture) override
    {
        Lang texts(&m_db);
        if (FindTexts(texts, id, language)) {
            texts.Edit();
            // For an existing text with flagPicture set, name and description are kept, and the
            // row only gets the picture flag and the modified mark. A new text is always written
            // in full.
            if (!flagPicture) {
                texts.m_Nome = nome;
                texts.m_Descrizione = descrizione;
            }
        } else {
            const qint32 rowId = texts.GetNextID();
            texts.AddNew();
            texts.m_ID = rowId;
            T::Owner(texts) = id;
            texts.m_CodiceLingua = language;
            texts.m_Nome = nome;
            texts.m_Descrizione = descrizione;
        }
        if (flagPicture)
            T::FlagPicture(texts);
        texts.m_Modificato = true;
        texts.Update();
    }

    void SwapOrder(qint32 a, qint32 b) override { Rows::SwapOrder<Main>(m_db, a, b); }

    void SetParent(qint32 id, qint32 parent) override
    {
        Main set(&m_db);
        if (!Find(set, id))
            return;
        set.Edit();
        T::Parent(set) = parent;
        set.m_Modificato = true;
        set.Update();
    }

    void Delete(qint32 id) override
    {
        Main set(&m_db);
        // The project folder is handed to the set before Delete; this is the only place TreeTables
        // passes it on.
        set.m_strProjectFolder = m_strProjectFolder;
        if (Find(set, id))
            set.Delete();
    }

    qint32 CopyRow(qint32 source, qint32 parent, const QStringList& languages) override
    {
        Main from(&m_db);
        // When the source no longer exists, its own id is returned and nothing is copied.
        if (!Find(from, source))
            return source;
        const qint32 id = NextID();
        Main to(&m_db);
        to.SetFilter(CDaoCriteria(QStringLiteral("ID=0 AND ID<>0")));
        to.Open();
        to.AddNew();
        to.m_ID = id;
        to.m_IDEsterno = from.m_IDEsterno;
        // The copy starts with an empty code, since CodeInUse keeps codes distinct among rows of a
        // kind.
        to.m_Codice.clear();
        to.m_Ordine = id;
        T::Parent(to) = parent;
        T::CopyKind(to, from);
        // For topics Switch gives null on both rows, so only sections copy their switches from the
        // source.
        for (int i = 0; i < kSwitchCount; ++i)
            if (bool* value = T::Switch(to, i))
                *value = *T::Switch(from, i);
        to.m_Modificato = true;
        to.Update();
        for (const QString& language : languages) {
            Lang texts(&m_db);
            // Languages without a source text are skipped, so the copy may have fewer texts than
            // the list names.
            if (!FindTexts(texts, source, language))
                continue;
            Lang copy(&m_db);
            copy.SetFilter(CDaoCriteria(QStringLiteral("ID=0 AND ID<>0")));
            copy.Open();
            const qint32 rowId = copy.GetNextID();
            copy.AddNew();
            copy.m_ID = rowId;
            T::Owner(copy) = id;
            copy.m_CodiceLingua = language;
            copy.m_Nome = texts.m_Nome;
            copy.m_Descrizione = texts.m_Descrizione;
            T::CopyExtra(copy, texts);
            copy.m_Modificato = true;
            copy.Update();
        }
        return id;
    }

    int LinkedCount(const QVector<qint32>& ids)
    {
        if (ids.isEmpty())
            return 0;
        QStringList marks;
        // One placeholder per id, so three ids give IN (?,?,?), bound below in the same order.
        for (int i = 0; i < ids.size(); ++i)
            marks << QStringLiteral("?");
        QString sql = QString::fromLatin1(T::kLinks).arg(marks.join(QLatin1Char(',')));
        // Once the first arg has filled %1, the next arg fills %2 with the posts table: kind 1
        // gives InterventiChat, and any other topic kind gives InterventiForum. Sections have no
        // %2 and skip this step.
        if (m_nKind >= 0)
            sql = sql.arg(m_nKind == 1 ? QStringLiteral("InterventiChat") : QStringLiteral("InterventiForum"));
        QSqlQuery query(m_db.Connection());
        query.prepare(sql);
        for (qint32 id : ids)
            query.addBindValue(id);
        CDaoDatabase::Exec(query, sql);
        // A query that returns no row counts as 0.
        return query.next() ? query.value(0).toInt() : 0;
    }

private:
    CDaoCriteria KindCriteria() const
    {
        // Sections get empty criteria; topics get Tipo equal to this tree's kind.
        return m_nKind < 0 ? CDaoCriteria() : CDaoCriteria::Format(QStringLiteral("Tipo=%d"), {m_nKind});
    }

    bool FindTexts(Lang& texts, qint32 id, const QString& language)
    {
        return Rows::OpenWhere(texts, CDaoCriteria::Format(QString::fromLatin1(T::kOwnerCriteria), {id, language}));
    }

    // Both inserts and updates end here, so every main row written gets the code, the switches
    // where they exist, and the modified mark.
    void Write(Main& set, const ITreeEditTables::Main& values)
    {
        set.m_Codice = values.codice;
        for (int i = 0; i < kSwitchCount; ++i)
            if (bool* value = T::Switch(set, i))
                *value = values.switches[i];
        set.m_Modificato = true;
        set.Update();
    }

    CDaoDatabase& m_db;
    int m_nKind;
    QString m_strProjectFolder;
};

} // namespace

std::unique_ptr<ITreeEditTables> CContentTreeTables::Sezioni(CDaoDatabase& database, const QString& projectFolder)
{
    return std::make_unique<TreeTables<SezioniTraits>>(database, -1, projectFolder);
}

std::unique_ptr<ITreeEditTables> CContentTreeTables::Argomenti(CDaoDatabase& database, int kind,
                                                                   const QString& projectFolder)
{
    // kind is the topics' Tipo: Forum 0 or Chat 1, as CContentTreeTables defines them.
    return std::make_unique<TreeTables<ArgomentiTraits>>(database, kind, projectFolder);
}
