/*
 * Keeps the browse and edit state for form records: the ID list m_ids sorted by ID, the position
 * m_nPos (-1 when empty), the edited m_form and the m_shown snapshot as loaded, plus an insert
 * mode with a reserved ID. Show loads one record and its name and description in the current or
 * else the default language, then reloads the field core for that record. SaveRecord and SaveNew
 * validate through Check and write the form row and the current-language text row inside one
 * transaction. OnCommand gates every command through IsCommandEnabled and silently saves a
 * modified record before moving. Refusals show a message and call back m_focus.
 */
#include "desktop/content/CModuliViewCore.h"

#include "desktop/shell/controls/CRecordRows.h"
#include "desktop/shell/app/TindaCommandIds.h"
#include "desktop/shell/controls/CMessageBox.h"
#include "platform/dao/CDaoCriteria.h"
#include "platform/dao/CDaoTransaction.h"
#include "recordset/CModuliLingueSet.h"
#include "recordset/CModuliSet.h"

namespace {

const QString kInsertCaption = QStringLiteral("Inserimento modulo");

using Rows = CRecordRows;

} // namespace

// The field core shares the same database and grid, so Show and ToggleInsert can reload it by form
// ID.
CModuliViewCore::CModuliViewCore(CDaoDatabase& database, CGridCore& grid) : m_db(database), m_fields(database, grid)
{
}

void CModuliViewCore::SetLanguages(const QString& current, const QString& fallback)
{
    m_strCurrent = current;
    m_strDefault = fallback;
    // The field core gets the same languages so its texts follow the form's.
    m_fields.SetLanguages(current, fallback);
}

qint32 CModuliViewCore::CurrentID() const
{
    // Zero means no saved record is current: either inserting or the list is empty.
    return !m_bInserting && OnRecord() ? m_ids.at(m_nPos) : 0;
}

void CModuliViewCore::Start()
{
    // Setup runs before LoadIds and MoveTo because Show ends by loading the field core.
    m_fields.Setup();
    LoadIds();
    MoveTo(0);
}

void CModuliViewCore::LoadIds()
{
    m_ids.clear();
    CModuliSet forms(&m_db);
    forms.m_strSort = QStringLiteral("ID");
    forms.Open();
    for (; !forms.IsEOF(); forms.MoveNext())
        m_ids.append(forms.m_ID);
    // Position is reset to the first ID, or -1 when there are no forms.
    m_nPos = m_ids.isEmpty() ? -1 : 0;
}

void CModuliViewCore::MoveTo(int position)
{
    if (!m_ids.isEmpty())
        m_nPos = qBound(0, position, static_cast<int>(m_ids.size()) - 1);
    Show();
}

void CModuliViewCore::Show()
{
    // Starting from an empty Form means a missing record or missing texts show as empty strings.
    m_form = Form();
    const qint32 id = OnRecord() ? m_ids.at(m_nPos) : 0;
    CModuliSet form(&m_db);
    if (id > 0 && Rows::OpenWhere(form, Rows::ById(id))) {
        m_form.codice = form.m_Codice;
        m_form.email = form.m_Email;
        m_form.oggetto = form.m_OggettoMail;
        CModuliLingueSet texts(&m_db);
        // Current language is tried first and the default second; the first language with a row
        // supplies both name and description, so they never mix languages.
        for (const QString& language : {m_strCurrent, m_strDefault})
            if (Rows::OpenWhere(texts, CDaoCriteria::Format(QStringLiteral("IDModulo=%d AND CodiceLingua='%s'"),
                                                      {id, language}))) {
                m_form.nome = texts.m_Nome;
                m_form.descrizione = texts.m_Descrizione;
                break;
            }
    }
    // m_shown is the baseline IsRecordModified compares against.
    m_shown = m_form;
    // Zero while inserting loads no fields, since the new form has no ID yet.
    m_fields.Load(m_bInserting ? 0 : id);
}

void CModuliViewCore::RefreshLanguage(const QString& current, const QString& fallback)
{
    SetLanguages(current, fallback);
    // While inserting, Show would wipe the typed new form, so only the languages change.
    if (!m_bInserting)
        Show();
}

bool CModuliViewCore::IsRecordModified() const
{
    // Insert mode never counts as modified; its data is saved only through SaveNew.
    return !m_bInserting && OnRecord() && !(m_form == m_shown);
}

bool CModuliViewCore::Refuse(const QString& text, Field field)
{
    // Always returns false so callers can return its result directly.
    CMessageBox::Show(nullptr, text, QStringLiteral("Validazione campi"), CMessageBox::Stop);
    if (m_focus)
        m_focus(field);
    return false;
}

bool CModuliViewCore::Check(qint32 self, bool adding)
{
    // Normalizes the code before checking and saving, e.g. " ab12 " becomes "AB12"; the normalized
    // value stays in m_form.
    m_form.codice = m_form.codice.trimmed().toUpper().left(kCodeLength);
    const std::pair<const QString*, Field> required[] = {
        {&m_form.codice, CodiceField}, {&m_form.nome, NomeField}, {&m_form.email, EmailField},
        {&m_form.oggetto, OggettoField}};
    // Checked in this order, so the first empty one is reported and focused.
    for (const auto& [value, field] : required)
        if (value->trimmed().isEmpty())
            return Refuse(QStringLiteral("Campo obbligatorio!"), field);
    // at(0) cannot fail here: the code was trimmed and passed the empty check. Any first character
    // outside A–Z is refused, e.g. "1AB".
    if (m_form.codice.at(0) < QLatin1Char('A') || m_form.codice.at(0) > QLatin1Char('Z'))
        return Refuse(QStringLiteral("Il primo carattere del codice modulo non può essere un numero!"), CodiceField);
    CModuliSet others(&m_db);
    // A new form must have a code no row has; an edited one may keep its own code, so its ID is
    // excluded.
    const CDaoCriteria criteria = adding
                                      ? CDaoCriteria::Format(QStringLiteral("Codice='%s'"), {m_form.codice})
                                      : CDaoCriteria::Format(QStringLiteral("Codice='%s' AND ID<>%d"), {m_form.codice, self});
    if (Rows::OpenWhere(others, criteria))
        return Refuse(QStringLiteral("Codice modulo già presente in archivio!"), CodiceField);
    return true;
}

void CModuliViewCore::WriteTexts(qint32 form, const QString& language)
{
    CModuliLingueSet texts(&m_db);
    if (Rows::OpenWhere(texts, CDaoCriteria::Format(QStringLiteral("IDModulo=%d AND CodiceLingua='%s'"), {form, language}))) {
        texts.Edit();
    } else {
        const qint32 id = texts.GetNextID();
        texts.AddNew();
        texts.m_ID = id;
        texts.m_IDModulo = form;
        texts.m_CodiceLingua = language;
    }
    // Name is truncated to 50, the same limit as the name edit.
    texts.m_Nome = m_form.nome.left(50);
    texts.m_Descrizione = m_form.descrizione;
    texts.m_Modificato = true;
    texts.Update();
}

bool CModuliViewCore::SaveRecord()
{
    // Nothing to save in insert mode or with no records; true lets callers go on.
    if (m_bInserting || !OnRecord())
        return true;
    const qint32 id = m_ids.at(m_nPos);
    if (!Check(id, false))
        return false;
    CModuliSet form(&m_db);
    // A record no longer in the table is treated as saved and nothing is written.
    if (!Rows::OpenWhere(form, Rows::ById(id)))
        return true;
    // Commit runs only after both the form row and the text row are updated; an exception from
    // either skips it.
    CDaoTransaction transaction(m_db);
    form.Edit();
    form.m_Codice = m_form.codice;
    form.m_OggettoMail = m_form.oggetto.left(100);
    form.m_Email = m_form.email.left(80);
    form.m_Modificato = true;
    form.Update();
    // Only the current language's text is written; other languages keep their rows.
    WriteTexts(id, m_strCurrent);
    transaction.Commit();
    // The saved values become the baseline, so the record no longer counts as modified.
    m_shown = m_form;
    return true;
}

bool CModuliViewCore::SaveNew()
{
    if (!m_bInserting || !Check(0, true))
        return false;
    CModuliSet form(&m_db);
    // This filter can never match, so the recordset opens empty and is used only to add the new
    // row.
    form.SetFilter(CDaoCriteria(QStringLiteral("ID=0 AND ID<>0")));
    form.Open();
    CDaoTransaction transaction(m_db);
    form.AddNew();
    // Uses the ID reserved by ToggleInsert when insert mode began.
    form.m_ID = m_nReserved;
    form.m_Codice = m_form.codice;
    form.m_OggettoMail = m_form.oggetto.left(100);
    form.m_Email = m_form.email.left(80);
    form.m_Modificato = true;
    form.Update();
    WriteTexts(m_nReserved, m_strCurrent);
    transaction.Commit();
    m_bInserting = false;
    LoadIds();
    // The list is reloaded sorted by ID, so the new form is looked up to land on it; if absent,
    // the first form is shown.
    const int position = m_ids.indexOf(m_nReserved);
    MoveTo(position < 0 ? 0 : position);
    return true;
}

void CModuliViewCore::ToggleInsert()
{
    // Leaving insert mode asks for confirmation; on Yes the typed form is dropped and the current
    // record shown again.
    if (m_bInserting) {
        if (CMessageBox::Show(nullptr, QStringLiteral("ATTENZIONE: L'inserimento in corso verrà annullato.\nConfermi ?"),
                              kInsertCaption, CMessageBox::Exclamation, QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
        m_bInserting = false;
        Show();
        return;
    }
    // A modified browsed record is saved first; if validation refuses it, insert mode is not
    // entered.
    if (IsRecordModified() && !SaveRecord())
        return;
    // New forms are created in the default language: the shell is asked to switch, and both
    // languages become the default so SaveNew writes the default-language text.
    if (m_strCurrent != m_strDefault) {
        CMessageBox::Show(nullptr, QStringLiteral("ATTENZIONE: L'inserimento avviene sempre nella lingua predefinita."),
                          kInsertCaption, CMessageBox::Information);
        if (m_selectDefaultLanguage)
            m_selectDefaultLanguage();
        SetLanguages(m_strDefault, m_strDefault);
    }
    CModuliSet forms(&m_db);
    forms.SetFilter(CDaoCriteria(QStringLiteral("ID=0 AND ID<>0")));
    forms.Open();
    // The next ID is reserved now and used as the new row's ID by SaveNew.
    m_nReserved = forms.GetNextID();
    m_bInserting = true;
    // Both empty, so the blank new form is the baseline and the field grid is emptied.
    m_form = m_shown = Form();
    m_fields.Load(0);
}

void CModuliViewCore::Delete()
{
    // Deletes only a browsed record and only after confirmation.
    if (m_bInserting || !OnRecord()
        || CMessageBox::Show(nullptr, QStringLiteral("Confermi ?"), QStringLiteral("Cancellazione modulo"),
                             CMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    {
        // The block ends the recordset's life before the ID list and the shown record change.
        CModuliSet form(&m_db);
        if (Rows::OpenWhere(form, Rows::ById(m_ids.at(m_nPos))))
            form.Delete();
    }
    m_ids.removeAt(m_nPos);
    if (m_ids.isEmpty()) {
        m_nPos = -1;
        CMessageBox::Show(nullptr, QStringLiteral("L'archivio moduli ora è vuoto."),
                          QStringLiteral("Cancellazione moduli"), CMessageBox::Information);
        Show();
        return;
    }
    // Stays at the same position, which now holds the next form, or the last one if the deleted
    // form was last; e.g. 3 IDs, delete position 2 → min(2, 1) = 1.
    MoveTo(qMin(m_nPos, static_cast<int>(m_ids.size()) - 1));
}

bool CModuliViewCore::IsCommandEnabled(int id) const
{
    const bool browsing = !m_bInserting && OnRecord();
    switch (id) {
    case ID_RECORD_FIRST:
    // First and previous need a record before the current one.
    case ID_RECORD_PREV: return browsing && m_nPos > 0;
    case ID_RECORD_NEXT:
    // Next and last need one after it, e.g. position 3 of 4 IDs fails 4 < 4.
    case ID_RECORD_LAST: return browsing && m_nPos + 1 < m_ids.size();
    case ID_RECORD_INSERT: return true;
    // Save is enabled only in insert mode; edits to a browsed record are saved silently when
    // moving, or through SaveRecord.
    case ID_RECORD_SAVE: return m_bInserting;
    case ID_RECORD_DELETE: return browsing;
    default: return false;
    }
}

bool CModuliViewCore::IsCommandChecked(int id) const
{
    return id == ID_RECORD_INSERT && m_bInserting;
}

void CModuliViewCore::OnCommand(int id)
{
    // Disabled commands are ignored, so Next on the last record does nothing.
    if (!IsCommandEnabled(id))
        return;
    int target = m_nPos;
    switch (id) {
    case ID_RECORD_INSERT: ToggleInsert(); return;
    case ID_RECORD_SAVE: SaveNew(); return;
    case ID_RECORD_DELETE: Delete(); return;
    case ID_RECORD_FIRST: target = 0; break;
    case ID_RECORD_PREV: target = m_nPos - 1; break;
    case ID_RECORD_NEXT: target = m_nPos + 1; break;
    case ID_RECORD_LAST: target = static_cast<int>(m_ids.size()) - 1; break;
    default: return;
    }
    // A modified form is saved silently first; a failed save stays.
    if (IsRecordModified() && !SaveRecord())
        return;
    MoveTo(target);
}
