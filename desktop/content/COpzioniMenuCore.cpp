/*
 * Manages the dropdown options of one field: m_options holds each option's ID and text in Ordine
 * order, and m_nSelected is the selected index or -1. Read loads options with text in the current
 * language, else the default, else empty. Add, Save, Delete and Move change the database and
 * mirror the change in m_options, so the dialog can redraw without reading again. A successful Add
 * or Save, and any Delete attempt, clears the selection, while Move keeps the moved option
 * selected.
 */
#include "desktop/content/COpzioniMenuCore.h"

#include "desktop/shell/controls/CRecordRows.h"
#include "desktop/shell/controls/CMessageBox.h"
#include "platform/dao/CDaoCriteria.h"
#include "platform/dao/CDaoTransaction.h"
#include "recordset/CModuliOpzioniLingueSet.h"
#include "recordset/CModuliOpzioniSet.h"

namespace {

// Returns true for non-blank text; otherwise shows the message and returns false.
bool Required(const QString& text)
{
    if (!text.trimmed().isEmpty())
        return true;
    CMessageBox::Show(nullptr, QStringLiteral("Campo obbligatorio!"), QStringLiteral("Validazione campi"),
                      CMessageBox::Stop);
    return false;
}

} // namespace

COpzioniMenuCore::COpzioniMenuCore(CDaoDatabase& database, qint32 field, const QString& current,
                                   const QString& fallback)
    : m_db(database), m_nField(field), m_strCurrent(current), m_strDefault(fallback)
{
    Read();
}

void COpzioniMenuCore::Read()
{
    m_options.clear();
    m_nSelected = -1;
    CModuliOpzioniSet options(&m_db);
    options.SetFilter(CDaoCriteria::Format(QStringLiteral("IDCampo=%d"), {m_nField}));
    options.m_strSort = QStringLiteral("Ordine");
    options.Open();
    CModuliOpzioniLingueSet texts(&m_db);
    for (; !options.IsEOF(); options.MoveNext()) {
        // Text stays empty when neither language has a row for the option.
        Option option{options.m_ID, QString()};
        for (const QString& language : {m_strCurrent, m_strDefault}) {
            texts.SetFilter(CDaoCriteria::Format(QStringLiteral("IDOpzione=%d AND CodiceLingua='%s'"),
                                                 {options.m_ID, language}));
            // One text recordset serves every lookup: it is opened the first time, then requeried
            // under each new filter.
            if (texts.IsOpen())
                texts.Requery();
            else
                texts.Open();
            if (!texts.IsEOF()) {
                option.strText = texts.m_Opzione;
                break;
            }
        }
        m_options.append(option);
    }
}

void COpzioniMenuCore::Select(int index)
{
    // An out-of-range index, including -1, clears the selection.
    m_nSelected = index >= 0 && index < m_options.size() ? index : -1;
}

void COpzioniMenuCore::WriteText(qint32 option, const QString& language, const QString& text, bool onlyWhenMissing)
{
    CModuliOpzioniLingueSet texts(&m_db);
    texts.SetFilter(CDaoCriteria::Format(QStringLiteral("IDOpzione=%d AND CodiceLingua='%s'"), {option, language}));
    texts.Open();
    if (!texts.IsEOF()) {
        if (onlyWhenMissing)
            return;
        texts.Edit();
    } else {
        const qint32 id = texts.GetNextID();
        texts.AddNew();
        texts.m_ID = id;
        texts.m_IDOpzione = option;
        texts.m_CodiceLingua = language;
    }
    // Truncated to kTextLength, the same limit as the dialog's edit.
    texts.m_Opzione = text.left(kTextLength);
    texts.m_Modificato = true;
    texts.Update();
}

bool COpzioniMenuCore::Add(const QString& text)
{
    if (!Required(text))
        return false;
    CModuliOpzioniSet options(&m_db);
    // This filter never matches, so the recordset opens empty and is used only to add.
    options.SetFilter(CDaoCriteria(QStringLiteral("ID=0 AND ID<>0")));
    options.Open();
    const qint32 id = options.GetNextID();
    CDaoTransaction transaction(m_db);
    options.AddNew();
    options.m_ID = id;
    options.m_IDCampo = m_nField;
    // Ordine equals the new ID, so the option sorts after those whose Ordine is lower than that
    // ID.
    options.m_Ordine = id;
    options.m_Modificato = true;
    options.Update();
    WriteText(id, m_strCurrent, text, false);
    // The default language gets the same text only when it has none yet.
    if (m_strCurrent != m_strDefault)
        WriteText(id, m_strDefault, text, true);
    transaction.Commit();
    // The list keeps the same truncated text that was written.
    m_options.append({id, text.left(kTextLength)});
    m_nSelected = -1;
    return true;
}

bool COpzioniMenuCore::Save(const QString& text)
{
    if (m_nSelected < 0 || !Required(text))
        return false;
    // Only the current language's text changes.
    WriteText(m_options.at(m_nSelected).nId, m_strCurrent, text, false);
    m_options[m_nSelected].strText = text.left(kTextLength);
    m_nSelected = -1;
    return true;
}

bool COpzioniMenuCore::Delete()
{
    bool deleted = false;
    if (m_nSelected >= 0
        && CMessageBox::Show(nullptr, QStringLiteral("Confermi ?"), QStringLiteral("Cancellazione opzione menu"),
                             CMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes) {
        CModuliOpzioniSet option(&m_db);
        if (CRecordRows::FindById(option, m_options.at(m_nSelected).nId))
            option.Delete();
        // The list entry is removed even when no database row was found.
        m_options.removeAt(m_nSelected);
        deleted = true;
    }
    m_nSelected = -1;
    return deleted;
}

bool COpzioniMenuCore::Move(int direction)
{
    // Direction is added to the index, e.g. selected 0 with -1 gives -1, which is refused.
    const int other = m_nSelected + direction;
    if (m_nSelected < 0 || other < 0 || other >= m_options.size())
        return false;
    // The Ordine values are swapped in the database first; the list changes only if that succeeds.
    if (!CRecordRows::SwapOrder<CModuliOpzioniSet>(m_db, m_options.at(m_nSelected).nId, m_options.at(other).nId))
        return false;
    m_options.swapItemsAt(m_nSelected, other);
    // Selection follows the moved option so repeated moves keep working.
    m_nSelected = other;
    return true;
}
