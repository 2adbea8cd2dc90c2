/*
 * Seeds and reads the content tables of a test database: dictionary entries and texts, company
 * texts, articles with their texts, sections, topics and section-article links. Parent rows go in
 * through Row with every column named. Per-language texts go in through the recordsets, most of
 * them via AddSetRowWithNextId, whose callbacks set no ID field. The readers return the first
 * matching text through FirstSetText and report in found whether a row matched. Count and
 * ClearModified take any table by name.
 */
#include "desktop/content/tests/ContentFixture.h"

#include "desktop/shell/controls/tests/SetRows.h"
#include "platform/dao/CDaoCriteria.h"
#include "recordset/CArgomentiLingueSet.h"
#include "recordset/CArticoliLinSet.h"
#include "recordset/CChiSiamoSet.h"
#include "recordset/CSezioniLingueSet.h"
#include "recordset/CDizionarioGenSet.h"
#include "recordset/CDizionarioLinSet.h"

void ContentFixture::AddDictionaryEntry(qint32 id, const QString& code)
{
    // Modificato is written as 0, so any later non-zero value was set by the code under test.
    Row(QStringLiteral("Dizionario"), {{"ID", id}, {"Codice", code}, {"Modificato", 0}});
}

void ContentFixture::AddDictionaryText(qint32 entryId, const QString& language, const QString& text)
{
    // The callback fills only the link to the entry, the language and the text; the row's ID is
    // left to AddSetRowWithNextId.
    AddSetRowWithNextId<CDizionarioLinSet>(Db(), [&](CDizionarioLinSet& texts) {
        texts.m_IDCodice = entryId;
        texts.m_CodiceLingua = language;
        texts.m_Testo = text;
        texts.m_Modificato = false;
    });
}

QString ContentFixture::DictionaryText(qint32 entryId, const QString& language, bool* found)
{
    // Only the first row matching both the entry and the language is read, and found tells whether
    // there was one.
    return FirstSetText<CDizionarioLinSet>(
        Db(), CDaoCriteria::Format(QStringLiteral("IDCodice=%d AND CodiceLingua='%s'"), {entryId, language}), found,
        [](CDizionarioLinSet& texts) { return texts.m_Testo; });
}

void ContentFixture::AddCompanyText(qint32 id, const QString& language, const QString& text)
{
    // Unlike the other text rows, the caller gives this row's ID, and both change flags, for the
    // text and for the photo, start false.
    AddSetRow<CChiSiamoSet>(Db(), [&](CChiSiamoSet& rows) {
        rows.m_ID = id;
        rows.m_CodiceLingua = language;
        rows.m_Testo = text;
        rows.m_Modificato = false;
        rows.m_ModificataFoto = false;
    });
}

QString ContentFixture::CompanyText(const QString& language, bool* found)
{
    // Filters by language alone, so with several rows in one language the first one the recordset
    // returns is read.
    return FirstSetText<CChiSiamoSet>(Db(), CDaoCriteria::Format(QStringLiteral("CodiceLingua='%s'"), {language}),
                                      found, [](CChiSiamoSet& rows) { return rows.m_Testo; });
}

int ContentFixture::Count(const QString& table)
{
    // table is pasted into the query as it stands, so it must be a bare table name; the count
    // comes back through Value as an int.
    return Value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

void ContentFixture::ClearModified(const QString& table)
{
    // Resets the change flag on every row of the table, so a test can clear what seeding left and
    // then see only the flags its own steps set.
    Db().Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET Modificato=0"));
}

void ContentFixture::AddArticle(qint32 id, const QString& code, qint32 order, bool attivo, bool novita)
{
    // The two flags become 1 or 0, Mailing and Modificato start at 0, and the publication date is
    // fixed, so results do not depend on the clock.
    Row(QStringLiteral("Articoli"), {{"ID", id}, {"Codice", code}, {"Ordine", order}, {"Attivo", attivo ? 1 : 0},
                                     {"Novita", novita ? 1 : 0}, {"Mailing", 0}, {"Modificato", 0},
                                     {"DataPubblicazione", "2026-01-15 10:30:00"}});
}

void ContentFixture::AddArticleText(qint32 article, const QString& language, const QString& titolo,
                                    const QString& testo, const QString& sottotitolo)
{
    AddSetRowWithNextId<CArticoliLinSet>(Db(), [&](CArticoliLinSet& texts) {
        texts.m_IDArticolo = article;
        texts.m_CodiceLingua = language;
        texts.m_Titolo = titolo;
        texts.m_Testo = testo;
        texts.m_Sottotitolo = sottotitolo;
        texts.m_Modificato = false;
    });
}

QString ContentFixture::ArticleTitle(qint32 article, const QString& language, bool* found)
{
    // Reads the title only; the text and subtitle are not returned.
    return FirstSetText<CArticoliLinSet>(
        Db(), CDaoCriteria::Format(QStringLiteral("IDArticolo=%d AND CodiceLingua='%s'"), {article, language}), found,
        [](CArticoliLinSet& texts) { return texts.m_Titolo; });
}

void ContentFixture::AddSection(qint32 id, qint32 parent, const QString& language, const QString& name)
{
    // Ordine takes the ID, so sections sort by ID; for example, sections 3 and 7 get orders 3 and
    // 7. The first text follows, and further languages go through AddSectionText.
    Row(QStringLiteral("Sezioni"), {{"ID", id}, {"IDSezionePadre", parent}, {"Ordine", id}, {"Modificato", 0}});
    AddSectionText(id, language, name);
}

void ContentFixture::AddSectionText(qint32 id, const QString& language, const QString& name)
{
    AddSetRowWithNextId<CSezioniLingueSet>(Db(), [&](CSezioniLingueSet& texts) {
        texts.m_IDSezione = id;
        texts.m_CodiceLingua = language;
        texts.m_Nome = name;
        texts.m_Modificato = false;
    });
}

void ContentFixture::AddTopic(qint32 id, int tipo, qint32 parent, const QString& language, const QString& name)
{
    // As for sections, Ordine copies the ID. The topic row is written first, then its one text in
    // the given language.
    Row(QStringLiteral("Argomenti"),
        {{"ID", id}, {"Tipo", tipo}, {"IDArgomentoPadre", parent}, {"Ordine", id}, {"Modificato", 0}});
    AddSetRowWithNextId<CArgomentiLingueSet>(Db(), [&](CArgomentiLingueSet& texts) {
        texts.m_IDArgomento = id;
        texts.m_CodiceLingua = language;
        texts.m_Nome = name;
        texts.m_Modificato = false;
    });
}

void ContentFixture::LinkArticle(qint32 section, qint32 article)
{
    // The next link ID is one past the highest. On an empty table MAX gives NULL, which COALESCE
    // turns into 0, so the first link gets 1; with links 1 and 4 present, the next gets 5.
    const qint32 id = Value(QStringLiteral("SELECT COALESCE(MAX(ID),0)+1 FROM SezioniArticoli")).toInt();
    Row(QStringLiteral("SezioniArticoli"), {{"ID", id}, {"IDSezione", section}, {"IDArticolo", article}, {"Modificato", 0}});
}
