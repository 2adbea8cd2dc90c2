/*
 * Carries out the record-card rules shared by the cards. Each record command is enabled according
 * to the insert flag and the filter mode. Each move first leaves the shown record, and the filter
 * cycles through its three states. Leaving saves only when IsRecordModified is true, so a refused
 * save keeps the card on its record and in its mode. Entering a filter turns "First" into applying
 * it. Derived cards supply the reading, showing and filtering through the pure virtuals, which are
 * called here in a fixed order.
 */
#include "desktop/shell/app/CRecordCardCore.h"

#include "desktop/shell/app/TindaCommandIds.h"
#include "desktop/shell/controls/CMessageBox.h"

void CRecordCardCore::SetLanguages(const QString& current, const QString& fallback)
{
    m_strCurrent = current;
    m_strDefault = fallback;
}

// While a filter is being entered, only FIRST (which applies the filter) and FILTER (which cancels
// it) are on among the navigation and filter buttons. While inserting, INSERT and SAVE are the
// only record buttons on, provided no filter is set.
bool CRecordCardCore::IsCommandEnabled(int id) const
{
    const bool entering = m_nFilterMode == FilterEntering;
    switch (id) {
    case ID_RECORD_INSERT: return m_nFilterMode == FilterNone;
    // The "|| entering" enables FIRST on a blank filter card even when no record is shown, because
    // there it means "apply".
    case ID_RECORD_FIRST: return (!m_bInserting && !IsOnFirst()) || entering;
    case ID_RECORD_PREV: return !m_bInserting && !entering && !IsOnFirst();
    case ID_RECORD_NEXT:
    case ID_RECORD_LAST: return !m_bInserting && !entering && !IsOnLast();
    case ID_RECORD_FILTER: return !m_bInserting;
    case ID_RECORD_DELETE:
    case ID_RECORD_UNDO: return !m_bInserting && !entering && HasRecords();
    case ID_RECORD_SAVE: return m_bInserting;
    default: return IsOwnCommandEnabled(id);
    }
}

// Returns false in the three listed states, so LeaveRecord never attempts a save from the insert
// form or from a filter being typed.
bool CRecordCardCore::IsRecordModified()
{
    if (m_bInserting || m_nFilterMode == FilterEntering || !IsOnRecord())
        return false;
    return IsShownRecordChanged();
}

bool CRecordCardCore::LeaveRecord()
{
    return !IsRecordModified() || SaveRecord();
}

void CRecordCardCore::MoveFirst()
{
    // The filter is applied instead of moving; LeaveRecord is skipped because the blank card holds
    // no record to save.
    if (m_nFilterMode == FilterEntering) {
        ApplyFilter();
        return;
    }
    if (LeaveRecord())
        Go(First);
}

void CRecordCardCore::MovePrev()
{
    if (LeaveRecord())
        Go(Prev);
}

void CRecordCardCore::MoveNext()
{
    if (LeaveRecord())
        Go(Next);
}

void CRecordCardCore::MoveLast()
{
    if (LeaveRecord())
        Go(Last);
}

// Mode cycle: None goes to Entering (refused while inserting or when the save is refused),
// Entering goes back to None, and Active goes to None with all records shown again.
void CRecordCardCore::Filter()
{
    switch (m_nFilterMode) {
    case FilterNone:
        if (m_bInserting || !LeaveRecord())
            return;
        BeginFilterEntry();
        // The mode changes only after BeginFilterEntry has shown the blank card.
        m_nFilterMode = FilterEntering;
        break;
    case FilterEntering:
        // The mode is already None when CancelFilterEntry runs, so anything it asks of IsFilterOn
        // sees no filter.
        m_nFilterMode = FilterNone;
        CancelFilterEntry();
        break;
    case FilterActive:
        if (!LeaveRecord())
            return;
        m_nFilterMode = FilterNone;
        ShowAllRecords();
        break;
    }
}

void CRecordCardCore::ApplyFilter()
{
    if (m_nFilterMode != FilterEntering)
        return;
    // An empty selection is not kept: the message is shown, and the card returns to all records
    // with no filter, never to Active.
    if (!LoadFiltered()) {
        CMessageBox::Show(nullptr,
                          QStringLiteral("Il filtro impostato non seleziona alcun record e viene pertanto annullato."),
                          QStringLiteral("Impostazione filtro"), CMessageBox::Stop);
        m_nFilterMode = FilterNone;
        ShowAllRecords();
        return;
    }
    m_nFilterMode = FilterActive;
    ShowFiltered();
}

void CRecordCardCore::InsertInDefaultLanguage(const QString& caption)
{
    // Nothing happens, and no message appears, when the card is already in the default language.
    if (m_strCurrent == m_strDefault)
        return;
    CMessageBox::Show(nullptr, QStringLiteral("ATTENZIONE: L'inserimento avviene sempre nella lingua predefinita."),
                      caption, CMessageBox::Information);
    if (m_selectDefaultLanguage)
        m_selectDefaultLanguage();
    // The current language is set to the default even when no callback is installed, so the core
    // and the insertion agree on the language.
    m_strCurrent = m_strDefault;
}
