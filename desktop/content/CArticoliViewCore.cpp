/*
 * Implements the rules of the article card over DAO recordsets: the article row, its per-language
 * texts, its keyword row and its section links. The core keeps the list of article ids in m_ids,
 * with m_nPos as the current position. m_form is what the card edits, and m_shown is a copy of the
 * form as last read. The mode comes from m_bInserting with the id reserved in m_nReserved, and
 * from m_nFilterMode. Moves go through MoveTo and ShowRecord, which reloads the form and bumps
 * m_nShown so the view knows to reload its pages. Saves write the article, then the language row,
 * then the keywords, because the keyword row is keyed on the language that WriteLanguageRow
 * settles. Section links are written at once on each click, even while inserting, so cancelling an
 * insert deletes them. The core reaches the UI only through message boxes and callbacks.
 */
#include "desktop/content/CArticoliViewCore.h"

#include "desktop/shell/controls/CRecordRows.h"
#include "desktop/shell/app/TindaCommandIds.h"
#include "desktop/shell/controls/CMessageBox.h"
#include "desktop/shell/projects/CProjectFolder.h"
#include "platform/dao/CDaoCriteria.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/utilities/QtrUtilities.h"
#include "recordset/CArticoliGenSet.h"
#include "recordset/CArticoliLinSet.h"
#include "recordset/CModuliLingueSet.h"
#include "recordset/CParoleChiaveSet.h"
#include "recordset/CSezioniArticoliSet.h"
#include "recordset/CTemplateSet.h"

namespace {

const QString kValidation = QStringLiteral("Validazione campi");
const QString kInsertCaption = QStringLiteral("Inserimento articolo");
constexpr quint8 kKeywordKind = 3;   // ParoleChiave.Tipo of an article

using Rows = CRecordRows;

// A null column gives an invalid QDateTime; SetDate does the opposite and writes an invalid value
// as null.
QDateTime DateOf(CArticoliGenSet& row, const char* column)
{
    const QString name = QString::fromLatin1(column);
    return row.IsFieldNull(name) ? QDateTime() : row.GetFieldValue(name).toDateTime();
}

void SetDate(CDaoRecordset& row, const char* column, const QDateTime& value)
{
    const QString name = QString::fromLatin1(column);
    if (value.isValid())
        row.SetFieldValue(name, value);
    else
        row.SetFieldValueNull(name);
}

// Shows a stop message with no parent window; returning false lets a check fail in one line.
bool Stop(const QString& text, const QString& caption)
{
    CMessageBox::Show(nullptr, text, caption, CMessageBox::Stop);
    return false;
}

} // namespace

CArticoliViewCore::CArticoliViewCore(CDaoDatabase& database, const QString& projectFolder)
    : m_db(database), m_strProjectFolder(CProjectFolder::WithSlash(projectFolder))
{
}

QString CArticoliViewCore::FilesFolder() const
{
    // WithSlash has already ended the project folder with a slash, so the relative path is joined
    // as it is.
    return m_strProjectFolder + QStringLiteral("website/images/articoli/files");
}

qint32 CArticoliViewCore::CurrentID() const
{
    // 0 while inserting or when no record is current, which callers such as ClickSection and
    // OnOtherCommand treat as no article.
    return !m_bInserting && IsOnRecord() ? m_ids.at(m_nPos) : 0;
}

void CArticoliViewCore::Start()
{
    // The template and form lists are read before any record is shown; the form list is filtered
    // on m_strDefault, so SetLanguages must have run first.
    ReadTemplates();
    ReadForms();
    m_bInserting = false;
    m_nFilterMode = FilterNone;
    LoadAll();
    if (m_ids.isEmpty()) {
        EmptyArchive();
        return;
    }
    MoveTo(0);
}

void CArticoliViewCore::ReadTemplates()
{
    // Entry 0 always comes first, so an article with no template or form still finds a name in the
    // list.
    m_templates = {{0, QStringLiteral("Predefinito")}};
    CTemplateSet templates(&m_db);
    templates.Open();
    for (; !templates.IsEOF(); templates.MoveNext())
        m_templates.append({templates.m_ID, templates.m_Descrizione});
}

void CArticoliViewCore::ReadForms()
{
    m_forms = {{0, QStringLiteral("Nessuno")}};
    CModuliLingueSet forms(&m_db);
    forms.SetFilter(CDaoCriteria::Format(QStringLiteral("CodiceLingua='%s'"), {m_strDefault}));
    forms.Open();
    for (; !forms.IsEOF(); forms.MoveNext())
        m_forms.append({forms.m_IDModulo, forms.m_Nome});
}

void CArticoliViewCore::LoadAll()
{
    m_ids.clear();
    CArticoliGenSet articles(&m_db);
    articles.m_strSort = QStringLiteral("Ordine");
    articles.Open();
    for (; !articles.IsEOF(); articles.MoveNext())
        m_ids.append(articles.m_ID);
    m_nPos = m_ids.isEmpty() ? -1 : 0;
    // Only LoadAll, EmptyArchive and SaveNew change m_bEmpty, so a filter that finds nothing does
    // not mark the archive empty.
    m_bEmpty = m_ids.isEmpty();
}

// The criteria typed in the card: the switches that are not in the third
// state, the section chosen and the code's beginning, each bound.
bool CArticoliViewCore::LoadFiltered()
{
    CDaoCriteria criteria;
    // With Attivo checked, Novita in the third state and Mailing unchecked, the criteria become
    // [Attivo]=1 and [Mailing]=0; a code of "ab" adds [Codice] Like 'ab*'.
    const std::pair<const char*, int> flags[] = {
        {"[Attivo]=%d", m_form.attivo}, {"[Novita]=%d", m_form.novita}, {"[Mailing]=%d", m_form.mailing}};
    for (const auto& [pattern, state] : flags)
        if (state != ArticoloForm::Indeterminate)
            criteria = criteria.And(
                CDaoCriteria::Format(QString::fromLatin1(pattern), {state == ArticoloForm::Checked ? 1 : 0}));
    if (m_nFilterSection > 0) {
        CSezioniArticoliSet links(&m_db);
        // A section with no articles at all ends the search at once: false is returned and m_ids
        // and m_nPos keep the previous list.
        if (!Rows::OpenWhere(links, CDaoCriteria::Format(QStringLiteral("IDSezione=%d"), {m_nFilterSection})))
            return false;
        criteria = criteria.And(CDaoCriteria::Format(
            QStringLiteral("ID IN (SELECT IDArticolo FROM SezioniArticoli WHERE IDSezione=%d)"), {m_nFilterSection}));
    }
    const QString code = m_form.codice.trimmed();
    if (!code.isEmpty())
        criteria = criteria.And(CDaoCriteria::Format(QStringLiteral("[Codice] Like '%s*'"), {code}));
    m_ids.clear();
    CArticoliGenSet articles(&m_db);
    articles.SetFilter(criteria);
    articles.m_strSort = QStringLiteral("Ordine");
    articles.Open();
    for (; !articles.IsEOF(); articles.MoveNext())
        m_ids.append(articles.m_ID);
    m_nPos = m_ids.isEmpty() ? -1 : 0;
    // False on no match leaves m_nPos at -1 and m_ids empty, so the caller must decide what to
    // show.
    return !m_ids.isEmpty();
}

void CArticoliViewCore::MoveTo(int position)
{
    if (m_ids.isEmpty())
        return;
    // Out-of-range positions are clamped: with five ids, MoveTo(7) shows position 4 and MoveTo(-1)
    // shows position 0, so Prev on the first record reloads that record.
    m_nPos = qBound(0, position, static_cast<int>(m_ids.size()) - 1);
    ShowRecord();
}

void CArticoliViewCore::ReadTicks(qint32 article)
{
    m_ticked.clear();
    CSezioniArticoliSet links(&m_db);
    links.SetFilter(CDaoCriteria::Format(QStringLiteral("IDArticolo=%d"), {article}));
    links.Open();
    for (; !links.IsEOF(); links.MoveNext()) {
        m_ticked.insert(links.m_IDSezione);
        // The picker opens on the article's last section; one in no
        // section keeps the section of the article shown before.
        m_nPickerSection = links.m_IDSezione;
    }
}

void CArticoliViewCore::ShowRecord()
{
    // The count grows even when no record is shown or the row cannot be opened, so the view still
    // reloads its pages.
    ++m_nShown;
    if (!IsOnRecord())
        return;
    const qint32 id = m_ids.at(m_nPos);
    CArticoliGenSet article(&m_db);
    if (!Rows::OpenWhere(article, Rows::ById(id)))
        return;
    m_form = ArticoloForm();
    m_form.codice = article.m_Codice;
    m_form.attivo = article.m_Attivo ? 1 : 0;
    m_form.novita = article.m_Novita ? 1 : 0;
    m_form.mailing = article.m_Mailing ? 1 : 0;
    // Stored flags above 2 are clamped to 2, so the form only ever holds the three check states.
    m_form.stampa = qMin<int>(article.m_FlagStampa, 2);
    m_form.segnalazione = qMin<int>(article.m_FlagSegnalazione, 2);
    m_form.voto = qMin<int>(article.m_FlagVoto, 2);
    m_form.dataPubblicazione = DateOf(article, "DataPubblicazione");
    m_form.dallaData = DateOf(article, "PubblicazioneDallaData");
    m_form.allaData = DateOf(article, "PubblicazioneAllaData");
    m_form.idTemplate = article.m_IDTemplate;
    m_form.idModulo = article.m_IDModulo;
    m_form.idRisposta = article.m_IDArticoloRispostaModulo;
    m_form.rispostaNome = m_form.idRisposta > 0 ? ArticleName(m_form.idRisposta) : QString();

    m_nLanguageRow = 0;
    m_strRowLanguage.clear();
    CArticoliLinSet texts(&m_db);
    // The current language is tried first, then the default one; m_strRowLanguage records which
    // row was found, and with neither the texts stay blank and m_nLanguageRow stays 0.
    for (const QString& language : {m_strCurrent, m_strDefault}) {
        if (Rows::OpenWhere(texts, CDaoCriteria::Format(QStringLiteral("IDArticolo=%d AND CodiceLingua='%s'"),
                                                  {id, language}))) {
            m_nLanguageRow = texts.m_ID;
            m_strRowLanguage = texts.m_CodiceLingua;
            m_form.titolo = texts.m_Titolo;
            m_form.autore = texts.m_Autore;
            m_form.sottotitolo = texts.m_Sottotitolo;
            m_form.testo = texts.m_Testo;
            break;
        }
    }
    m_strPreview = m_form.titolo + QStringLiteral("\r\n") + m_form.testo;
    ReadTicks(id);
    // The snapshot keeps the values as read, for example the stored code that OnOtherCommand
    // passes on while the edit may hold another.
    m_shown = m_form;
}

void CArticoliViewCore::BlankForm()
{
    m_form = ArticoloForm();
    m_shown = m_form;
    m_strPreview.clear();
    m_ticked.clear();
    m_nLanguageRow = 0;
    m_strRowLanguage.clear();
    // Counts as a new display, so the view clears its pages as it does after a record is shown.
    ++m_nShown;
}

void CArticoliViewCore::EmptyArchive()
{
    m_ids.clear();
    m_nPos = -1;
    m_bEmpty = true;
    BlankForm();
}

bool CArticoliViewCore::LeaveLanguage()
{
    return LeaveRecord();
}

void CArticoliViewCore::RefreshLanguage(const QString& current, const QString& fallback)
{
    SetLanguages(current, fallback);
    // While inserting or entering a filter, only the languages change, so what was typed stays on
    // screen.
    if (m_bInserting || m_nFilterMode == FilterEntering)
        return;
    if (IsOnRecord())
        ShowRecord();
    else
        ++m_nShown;
}

// The code is stored upper case; it must begin with a letter, and no
// other article may have it. An existing article's empty code is not
// searched (many have none); a new one's is.
bool CArticoliViewCore::CheckCode(const QString& code, qint32 self, bool searchEmpty)
{
    // The code arrives already upper case from the save methods, so "1AB" fails here, and so does
    // any first character outside A to Z.
    if (!code.isEmpty() && (code.at(0) < QLatin1Char('A') || code.at(0) > QLatin1Char('Z'))) {
        Stop(QStringLiteral("Il primo carattere del codice articolo non può essere un numero!"), kValidation);
        if (m_focusCode)
            m_focusCode();
        return false;
    }
    if (code.isEmpty() && !searchEmpty)
        return true;
    CArticoliGenSet others(&m_db);
    // For a new article self is 0, and with searchEmpty an empty code is searched too, so a second
    // new article without a code is refused.
    if (Rows::OpenWhere(others, CDaoCriteria::Format(QStringLiteral("Codice='%s' AND ID<>%d"), {code, self}))) {
        Stop(QStringLiteral("Codice articolo già presente in archivio!"), kValidation);
        if (m_focusCode)
            m_focusCode();
        return false;
    }
    return true;
}

void CArticoliViewCore::WriteArticle(qint32 id, bool adding)
{
    CArticoliGenSet article(&m_db);
    if (adding) {
        // This filter matches no row, so opening fetches nothing and the recordset is ready for
        // AddNew.
        article.SetFilter(CDaoCriteria(QStringLiteral("ID=0 AND ID<>0")));
        article.Open();
        article.AddNew();
        article.m_ID = id;
        // A new article's Ordine takes its id, so it sorts by its id among the others.
        article.m_Ordine = id;
    } else {
        if (!Rows::OpenWhere(article, Rows::ById(id)))
            return;
        article.Edit();
    }
    // The stored code is trimmed, upper case and cut to kCodeLength characters.
    article.m_Codice = m_form.codice.trimmed().toUpper().left(kCodeLength);
    article.m_Attivo = m_form.attivo == ArticoloForm::Checked;
    article.m_Novita = m_form.novita == ArticoloForm::Checked;
    article.m_Mailing = m_form.mailing == ArticoloForm::Checked;
    article.m_FlagStampa = static_cast<quint8>(m_form.stampa);
    article.m_FlagSegnalazione = static_cast<quint8>(m_form.segnalazione);
    article.m_FlagVoto = static_cast<quint8>(m_form.voto);
    article.m_IDTemplate = m_form.idTemplate;
    article.m_IDModulo = m_form.idModulo;
    // The reply article is written only when editing, so a new article leaves that column as
    // AddNew sets it.
    if (!adding)
        article.m_IDArticoloRispostaModulo = m_form.idRisposta;
    article.m_Modificato = true;
    // The publication date is always set; a null would not show on the site.
    article.m_DataPubblicazione = m_form.dataPubblicazione.isValid() ? m_form.dataPubblicazione
                                                                      : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    SetDate(article, "PubblicazioneDallaData", m_form.dallaData);
    SetDate(article, "PubblicazioneAllaData", m_form.allaData);
    article.Update();
}

// The texts go into the editing language's row: the shown row when it is
// that language's, else a new one (the texts shown came from the default
// language and are now saved under the editing language).
void CArticoliViewCore::WriteLanguageRow(qint32 article)
{
    CArticoliLinSet texts(&m_db);
    // The row shown is reused only when it belongs to the editing language and can still be
    // opened; otherwise the texts go into a new row.
    const bool own = m_nLanguageRow > 0 && m_strRowLanguage == m_strCurrent
                     && Rows::OpenWhere(texts, Rows::ById(m_nLanguageRow));
    if (own) {
        texts.Edit();
    } else {
        texts.SetFilter(CDaoCriteria(QStringLiteral("ID=0 AND ID<>0")));
        // OpenWhere may have left the recordset open; it is opened only when it is not.
        if (!texts.IsOpen())
            texts.Open();
        const qint32 id = texts.GetNextID();
        texts.AddNew();
        texts.m_ID = id;
        texts.m_IDArticolo = article;
        texts.m_CodiceLingua = m_strCurrent;
        // The new row becomes the shown row, so the next save in this language edits it instead of
        // adding another.
        m_nLanguageRow = id;
        m_strRowLanguage = m_strCurrent;
    }
    texts.m_Titolo = m_form.titolo;
    // Only the author is cut, to 255 characters; the title, subtitle and text are written whole.
    texts.m_Autore = m_form.autore.left(255);
    texts.m_Sottotitolo = m_form.sottotitolo;
    texts.m_Testo = m_form.testo;
    texts.m_Modificato = true;
    texts.Update();
}

void CArticoliViewCore::WriteKeywords(qint32 article)
{
    const QString words = ElaboraKeywords(m_form.titolo + QLatin1Char(' ') + m_form.autore + QLatin1Char(' ')
                                          + m_form.sottotitolo + QLatin1Char(' ') + m_form.testo);
    CParoleChiaveSet keywords(&m_db);
    // The keyword row is keyed on m_strRowLanguage, which WriteLanguageRow has just set to the
    // editing language, so the keywords follow the row just written.
    if (Rows::OpenWhere(keywords, CDaoCriteria::Format(QStringLiteral("Tipo=%d AND IDRecord=%d AND CodiceLingua='%s'"),
                                                 {int(kKeywordKind), article, m_strRowLanguage}))) {
        keywords.Edit();
    } else {
        const qint32 id = keywords.GetNextID();
        keywords.AddNew();
        keywords.m_ID = id;
        keywords.m_Tipo = kKeywordKind;
        keywords.m_IDRecord = article;
        keywords.m_CodiceLingua = m_strRowLanguage;
    }
    keywords.m_Keywords = words;
    keywords.m_Attivo = m_form.attivo == ArticoloForm::Checked;
    keywords.m_Modificato = true;
    SetDate(keywords, "DallaData", m_form.dallaData);
    SetDate(keywords, "AllaData", m_form.allaData);
    keywords.Update();
}

bool CArticoliViewCore::SaveRecord()
{
    // Nothing to save counts as success, so callers go on when off a record or while inserting.
    if (!IsOnRecord() || m_bInserting)
        return true;
    const qint32 id = m_ids.at(m_nPos);
    m_form.codice = m_form.codice.trimmed().toUpper();
    if (!CheckCode(m_form.codice, id, false))
        return false;
    WriteArticle(id, false);
    WriteLanguageRow(id);
    WriteKeywords(id);
    // Reloading shows the values as stored, for example the code after it is cut to kCodeLength.
    ShowRecord();
    return true;
}

bool CArticoliViewCore::SaveNew()
{
    if (!m_bInserting)
        return false;
    m_form.codice = m_form.codice.trimmed().toUpper();
    if (!CheckCode(m_form.codice, 0, true))
        return false;
    const qint32 id = m_nReserved;
    WriteArticle(id, true);
    // Clearing the shown row makes WriteLanguageRow always add a new row for the new article.
    m_nLanguageRow = 0;
    m_strRowLanguage.clear();
    WriteLanguageRow(id);
    WriteKeywords(id);
    m_bInserting = false;
    m_bEmpty = false;
    // The list is reloaded unfiltered; if the new id is missing from it, the first article is
    // shown.
    LoadAll();
    const int position = m_ids.indexOf(id);
    MoveTo(position < 0 ? 0 : position);
    return true;
}

void CArticoliViewCore::ToggleInsert()
{
    if (m_bInserting) {
        if (CMessageBox::Show(nullptr, QStringLiteral("ATTENZIONE: L'inserimento in corso verrà annullato.\nConfermi ?"),
                              kInsertCaption, CMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
        // No article row exists yet, since SaveNew was never reached; only the section links
        // clicked during the insert were written.
        m_bInserting = false;
        // The sections ticked for the new article were written at once.
        CSezioniArticoliSet links(&m_db);
        links.SetFilter(CDaoCriteria::Format(QStringLiteral("IDArticolo=%d"), {m_nReserved}));
        links.Open();
        while (!links.IsEOF()) {
            links.Delete();
            links.MoveNext();
        }
        m_nReserved = 0;
        if (m_ids.isEmpty())
            EmptyArchive();
        else
            ShowRecord();
        return;
    }
    // An insert cannot start while a filter is being entered or is active, or when leaving the
    // current record fails.
    if (m_nFilterMode != FilterNone || !LeaveRecord())
        return;
    InsertInDefaultLanguage(kInsertCaption);
    CArticoliGenSet articles(&m_db);
    articles.SetFilter(CDaoCriteria(QStringLiteral("ID=0 AND ID<>0")));
    articles.Open();
    // The reserved id lets ClickSection write section links before the article itself is saved.
    m_nReserved = articles.GetNextID();
    m_bInserting = true;
    m_nTab = TabGenerale;
    BlankForm();
    m_form.attivo = ArticoloForm::Checked;
    m_form.stampa = m_form.segnalazione = m_form.voto = ArticoloForm::Indeterminate;
    m_form.dataPubblicazione = QDateTime::currentDateTime();
    // Rebuilding the time from hour, minute and second drops the milliseconds of the current time.
    m_form.dataPubblicazione.setTime(QTime(m_form.dataPubblicazione.time().hour(),
                                           m_form.dataPubblicazione.time().minute(),
                                           m_form.dataPubblicazione.time().second()));
}

void CArticoliViewCore::Delete()
{
    if (!IsOnRecord() || m_bInserting
        || CMessageBox::Show(nullptr, QStringLiteral("Confermi ?"), QStringLiteral("Cancellazione articolo"),
                             CMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    const qint32 id = m_ids.at(m_nPos);
    {
        CArticoliGenSet article(&m_db);
        article.m_strProjectFolder = m_strProjectFolder;
        if (Rows::OpenWhere(article, Rows::ById(id)))
            article.Delete();
    }
    // The position is kept, so the next article takes the deleted one's place; with three ids,
    // deleting position 2 shows position 1.
    m_ids.removeAt(m_nPos);
    if (!m_ids.isEmpty()) {
        MoveTo(qMin(m_nPos, static_cast<int>(m_ids.size()) - 1));
        return;
    }
    const QString caption = QStringLiteral("Cancellazione articoli");
    // A filter that lost all its articles is dropped and the whole archive is loaded; only when
    // that is empty too does the archive count as empty.
    if (m_nFilterMode == FilterActive) {
        CMessageBox::Show(nullptr,
                          QStringLiteral("Sono stati cancellati tutti i record selezionati dal filtro impostato che "
                                         "viene pertanto annullato."),
                          caption, CMessageBox::Information);
        m_nFilterMode = FilterNone;
        LoadAll();
        if (!m_ids.isEmpty()) {
            MoveTo(0);
            return;
        }
    }
    CMessageBox::Show(nullptr, QStringLiteral("L'archivio articoli ora è vuoto."), caption, CMessageBox::Information);
    EmptyArchive();
}

void CArticoliViewCore::BeginFilterEntry()
{
    BlankForm();
    m_nFilterSection = 0;
    // The three switches start in the third state, so none of them filters until it is set;
    // LoadFiltered skips a switch left that way.
    m_form.attivo = m_form.novita = m_form.mailing = ArticoloForm::Indeterminate;
    m_nTab = TabGenerale;
}

void CArticoliViewCore::CancelFilterEntry()
{
    // Cancelling puts back the record shown before the filter was entered, or a blank form when
    // there was none.
    if (IsOnRecord())
        ShowRecord();
    else
        BlankForm();
}

void CArticoliViewCore::ShowAllRecords()
{
    m_nFilterSection = 0;
    LoadAll();
    if (m_ids.isEmpty())
        EmptyArchive();
    else
        MoveTo(0);
}

void CArticoliViewCore::Go(Step step)
{
    switch (step) {
    case First: MoveTo(0); break;
    // Prev and Next rely on MoveTo's clamping at both ends.
    case Prev: MoveTo(m_nPos - 1); break;
    case Next: MoveTo(m_nPos + 1); break;
    case Last: MoveTo(static_cast<int>(m_ids.size()) - 1); break;
    }
}

void CArticoliViewCore::Undo()
{
    // Reloads the record from the database, dropping what was typed; nothing happens while
    // inserting.
    if (IsOnRecord() && !m_bInserting)
        ShowRecord();
}

bool CArticoliViewCore::IsOwnCommandEnabled(int id) const
{
    return id == ID_CORRELAZIONI_ARTICOLI;
}

// The correlations open on the shown article.
void CArticoliViewCore::OnOtherCommand(int id)
{
    if (id == ID_CORRELAZIONI_ARTICOLI && CurrentID() > 0 && m_openCorrelations)
        m_openCorrelations(CurrentID(), m_shown.codice);
}

void CArticoliViewCore::ClickSection(qint32 section)
{
    if (section <= 0)
        return;
    // While a filter is being entered, a click only chooses the filter section; it replaces any
    // earlier choice and nothing is written.
    if (m_nFilterMode == FilterEntering) {
        m_nFilterSection = section;
        m_ticked = {section};
        return;
    }
    // While inserting, links go to the reserved id; with no article and no insert, the click is
    // ignored.
    const qint32 article = m_bInserting ? m_nReserved : CurrentID();
    if (article <= 0)
        return;
    CSezioniArticoliSet links(&m_db);
    if (Rows::OpenWhere(links, CDaoCriteria::Format(QStringLiteral("IDSezione=%d AND IDArticolo=%d"), {section, article}))) {
        // An existing link is removed, with every duplicate row of it, so a click toggles the
        // section.
        while (!links.IsEOF()) {
            links.Delete();
            links.MoveNext();
        }
        m_ticked.remove(section);
        return;
    }
    // A new link is written at once, with no save needed, and the picker now opens on this
    // section.
    const qint32 id = links.GetNextID();
    links.AddNew();
    links.m_ID = id;
    links.m_IDSezione = section;
    links.m_IDArticolo = article;
    links.m_Modificato = true;
    links.Update();
    m_ticked.insert(section);
    m_nPickerSection = section;
}

bool CArticoliViewCore::SelectTab(int tab)
{
    if (tab == m_nTab)
        return true;
    // What was typed on the page being left is saved first; a failed save
    // keeps that page.
    if (!m_bInserting && m_nFilterMode != FilterEntering && !LeaveRecord())
        return false;
    if (tab != TabGenerale) {
        QString text;
        QString caption;
        // The checks run in order: empty archive, then inserting, then filter entry; the Generale
        // tab is always allowed once the record is left.
        if (m_bEmpty && !m_bInserting) {
            text = QStringLiteral("ATTENZIONE: l'archivio è vuoto.\n\nPertanto è necessario attivare prima la modalità "
                                  "inserimento.");
            caption = kInsertCaption;
        } else if (m_bInserting) {
            text = QStringLiteral("ATTENZIONE: durante l'inserimento non è possibile accedere\nai moduli avanzate, link, "
                                  "files.");
            caption = QStringLiteral("Inserimento articoli");
        } else if (m_nFilterMode == FilterEntering) {
            text = QStringLiteral("ATTENZIONE: durante l'impostazione di un filtro non è possibile accedere\nai moduli "
                                  "avanzate, link, files.");
            caption = QStringLiteral("Impostazione filtri");
        }
        if (!text.isEmpty()) {
            CMessageBox::Show(nullptr, text, caption, CMessageBox::Exclamation);
            return false;
        }
    }
    m_nTab = tab;
    return true;
}

void CArticoliViewCore::ChooseReply(qint32 article)
{
    // Zero or a negative id clears the reply article and its name.
    m_form.idRisposta = article > 0 ? article : 0;
    m_form.rispostaNome = article > 0 ? ArticleName(article) : QString();
}

QString CArticoliViewCore::ArticleName(qint32 article) const
{
    CArticoliLinSet texts(&m_db);
    // The default language's row is tried first, then a row in any language.
    if (!Rows::OpenWhere(texts, CDaoCriteria::Format(QStringLiteral("IDArticolo=%d AND CodiceLingua='%s'"),
                                               {article, m_strDefault}))
        && !Rows::OpenWhere(texts, CDaoCriteria::Format(QStringLiteral("IDArticolo=%d"), {article})))
        return QString();
    // The name falls back from title to subtitle to text; with no row at all it is an empty
    // string.
    if (!texts.m_Titolo.isEmpty())
        return texts.m_Titolo;
    if (!texts.m_Sottotitolo.isEmpty())
        return texts.m_Sottotitolo;
    return texts.m_Testo;
}
