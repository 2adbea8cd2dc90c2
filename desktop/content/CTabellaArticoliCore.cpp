/*
 * Lists articles in a grid with one chosen text, three publication dates and an active check, and
 * writes the dates and check back. LoadEntries gives the articles in Ordine order, optionally
 * limited to one section. FillRow fills one row from the article's language rows and its main row.
 * RowState returns a row's editable cells as strings, and WriteRow stores those same cells into
 * the article. m_nText, set by ChooseShownText, selects which of the four texts every row shows,
 * and TradeOrder swaps the order of two articles.
 */
#include "desktop/content/CTabellaArticoliCore.h"

#include "desktop/shell/controls/CRecordRows.h"
#include "desktop/shell/controls/CValueFormat.h"
#include "platform/dao/CDaoCriteria.h"
#include "platform/dao/CDaoException.h"
#include "recordset/CArticoliGenSet.h"
#include "recordset/CArticoliLinSet.h"

namespace {

// Date k of kDateColumns sits in grid column kFirstDateCol + k, so PubblicazioneAllaData (k = 2)
// is column 4, matching SetColumns and HeaderRow.
constexpr int kFirstDateCol = 2;
constexpr int kCheckCol = 5;
constexpr int kTextLength = 100;
// The order must match the grid columns, and WriteRow treats index 0 differently from the two
// window dates.
const char* const kDateColumns[3] = {"DataPubblicazione", "PubblicazioneDallaData", "PubblicazioneAllaData"};

// A false result means no article has this ID, and callers rely on that to skip the row or throw.
bool FindById(CArticoliGenSet& set, qint32 id)
{
    return CRecordRows::FindById(set, id);
}

} // namespace

CTabellaArticoliCore::CTabellaArticoliCore(CDaoDatabase& database, CGridCore& grid)
    : COrderedTableCore(database, grid)
{
}

// The order matches the all[4] array in FillRow, so index i here names the text that m_nText = i
// shows.
QStringList CTabellaArticoliCore::TextNames()
{
    return {QStringLiteral("Titolo"), QStringLiteral("Sottotitolo"), QStringLiteral("Testo"), QStringLiteral("Autore")};
}

void CTabellaArticoliCore::SetColumns()
{
    m_grid.SetColumn(2, 100, GridCell::Edit, {}, GridCell::Centre, CValueFormat::Date, 8);
    m_grid.SetColumn(3, 70, GridCell::Edit, {}, GridCell::Centre, CValueFormat::Date, 8);
    m_grid.SetColumn(4, 70, GridCell::Edit, {}, GridCell::Centre, CValueFormat::Date, 8);
    m_grid.SetColumn(kCheckCol, 40, GridCell::Check, {}, GridCell::Centre);
}

// One tab-separated title per grid column 0 to 5, with a trailing tab.
QString CTabellaArticoliCore::HeaderRow() const
{
    return QStringLiteral("Codice\tDescrizione\tData Pubblicazione\tDalla Data\tAlla Data\tAttivo\t");
}

// A typed row is saved before the rows are shown again from the first.
void CTabellaArticoliCore::ChooseShownText(int index)
{
    // A failed save leaves the shown text unchanged, so the typed row is not lost.
    if (!SaveIfModified())
        return;
    // Keeps all[m_nText] in range: index 7 becomes 3 (Autore) and -1 becomes 0 (Titolo).
    m_nText = qBound(0, index, 3);
    m_grid.SetVirtualPos(1);
    ShowPage(0);
}

// With a section, the table class's join lists each article of it once
// per link; "Tutte le sezioni" lists every article once.
QVector<COrderedTableCore::Entry> CTabellaArticoliCore::LoadEntries(qint32 section)
{
    QVector<Entry> articles;
    CArticoliGenSet set(&m_db);
    // A section of 0 or less sets no filter and lists all articles.
    if (section > 0) {
        set.m_bJoin = true;
        set.SetFilter(CDaoCriteria::Format(QStringLiteral("IDSezione=%d"), {section}));
    }
    // Sorting by Ordine makes the entries come in display order.
    set.m_strSort = QStringLiteral("Ordine");
    set.Open();
    for (; !set.IsEOF(); set.MoveNext())
        articles.append(Entry{set.m_ID, set.m_Codice, set.m_Ordine});
    return articles;
}

void CTabellaArticoliCore::FillRow(int row, const Entry& article)
{
    // One recordset serves both languages, reopened with Requery on the second pass.
    CArticoliLinSet texts(&m_db);
    QString text;
    // The current language is tried first, then the default. If neither has a row, the cell gets
    // an empty text.
    for (const QString& language : {m_strCurrent, m_strDefault}) {
        texts.SetFilter(CDaoCriteria::Format(QStringLiteral("IDArticolo=%d AND CodiceLingua='%s'"),
                                             {article.id, language}));
        if (texts.IsOpen())
            texts.Requery();
        else
            texts.Open();
        if (!texts.IsEOF()) {
            const QString all[4] = {texts.m_Titolo, texts.m_Sottotitolo, texts.m_Testo, texts.m_Autore};
            text = all[m_nText].left(kTextLength);
            break;
        }
    }
    // Tabs and line breaks become spaces, which keeps the cell on one line and free of the tab
    // HeaderRow uses between columns.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_grid.SetCellText(row, 1, text);
    CArticoliGenSet set(&m_db);
    // If the article is missing, the dates and the check are left as they are.
    if (FindById(set, article.id)) {
        for (int k = 0; k < 3; ++k) {
            const QString column = QString::fromLatin1(kDateColumns[k]);
            // A NULL date leaves its cell untouched.
            if (!set.IsFieldNull(column))
                m_grid.SetCellDate(row, kFirstDateCol + k, set.GetFieldValue(column).toDateTime());
        }
        m_grid.SetCellCheck(row, kCheckCol, set.m_Attivo ? 1 : 0);
    }
}

// Returns four strings: the three date cells' texts and then the check state as "0" or "1".
QStringList CTabellaArticoliCore::RowState(int row)
{
    QStringList state;
    for (int k = 0; k < 3; ++k)
        state << m_grid.GetCellText(row, kFirstDateCol + k);
    state << QString::number(m_grid.GetCellCheck(row, kCheckCol));
    return state;
}

// An emptied "Dalla Data" or "Alla Data" opens the window on that side
// (NULL); the publication date always has a value, so an emptied one keeps
// the stored date.
void CTabellaArticoliCore::WriteRow(int row, qint32 id)
{
    CArticoliGenSet set(&m_db);
    try {
        // A missing article becomes an exception, so it takes the same cancel-and-rethrow path as
        // a database error.
        if (!FindById(set, id))
            throw CDaoException(QStringLiteral("Articolo %1 non trovato.").arg(id));
        set.Edit();
        for (int k = 0; k < 3; ++k) {
            const QString column = QString::fromLatin1(kDateColumns[k]);
            // A cell holding only spaces counts as empty.
            const bool empty = m_grid.GetCellText(row, kFirstDateCol + k).trimmed().isEmpty();
            if (!empty)
                set.SetFieldValue(column, m_grid.GetCellDate(row, kFirstDateCol + k));
            else if (k > 0)
                set.SetFieldValueNull(column);
        }
        set.m_Attivo = m_grid.GetCellCheck(row, kCheckCol) != 0;
        // Every write marks the article as modified.
        set.m_Modificato = true;
        set.Update();
    } catch (const CDaoException&) {
        // A pending edit is cancelled so the recordset does not leave edit mode half done. When
        // FindById failed there is no edit to cancel.
        if (set.IsOpen() && set.GetEditMode() != dbEditNone)
            set.CancelUpdate();
        throw;
    }
}

void CTabellaArticoliCore::TradeOrder(const Entry& a, const Entry& b)
{
    // SwapOrder reports false when either article cannot be found, and that becomes an exception.
    if (!CRecordRows::SwapOrder<CArticoliGenSet>(m_db, a.id, b.id))
        throw CDaoException(QStringLiteral("Articolo non trovato."));
}
