/*
 * Holds the product card's rules. It keeps the list of product IDs for one base product, reads the
 * single row for the current ID, and tracks that product's ticked categories, picture, sizes and
 * the form being edited. ShowRecord reads a product through CProdottoRighe into m_form and a copy
 * in m_shown. A change is detected by comparing against that copy and against the stored sort key,
 * custom text, sizes and picture flag. SaveRecord and SaveNew validate the form and the view's
 * pages, then write the rows and the picture inside one transaction. Insertion reserves an ID in
 * advance so categories can be ticked before the product row exists, and cancelling removes them.
 */
#include "desktop/catalogue/CProdottiViewCore.h"

#include "desktop/shell/controls/CSostituzioneFile.h"
#include "platform/dao/CDaoException.h"

#include "desktop/catalogue/CProdottoRighe.h"
#include "desktop/shell/app/TindaCommandIds.h"
#include "desktop/shell/controls/CMessageBox.h"
#include "desktop/shell/projects/CProjectFolder.h"
#include "platform/dao/CDaoTransaction.h"
#include "recordset/CConfigurazioneSet.h"
#include "recordset/CProdottiGeneraleSet.h"

namespace {

const QString kInsertCaption = QStringLiteral("Inserimento prodotto");
const QString kDefaultLanguageOnly = QStringLiteral("ATTENZIONE: L'inserimento avviene sempre nella lingua predefinita.");

// Only a null value counts as blank; a zero counts as filled in.
bool IsBlank(const QVariant& number) { return number.isNull(); }

} // namespace

CProdottiViewCore::CProdottiViewCore(CDaoDatabase& database, const QString& projectFolder, qint32 baseProduct)
    : m_db(database),
      m_strProjectFolder(CProjectFolder::WithSlash(projectFolder)),
      m_nBase(baseProduct),
      m_list(database),
      m_pProducts(std::make_unique<CProdottiGeneraleSet>(&database)),
      m_categories(database),
      m_foto(projectFolder)
{
    m_pProducts->m_strProjectFolder = m_strProjectFolder;
}

CProdottiViewCore::~CProdottiViewCore() = default;

void CProdottiViewCore::Start()
{
    // When the configuration has no row, the member defaults for the widths and the sort type stay
    // in use.
    CConfigurazioneSet configuration(&m_db);
    configuration.Open();
    if (!configuration.IsEOF()) {
        m_nDimFoto = configuration.m_DimFoto;
        m_nDimThumbnail = configuration.m_DimThumbnail;
        m_nDimColori = configuration.m_DimColori;
        m_nTipoOrdinamento = configuration.m_TipoOrdinamento;
    }
    configuration.Close();
    m_foto.SetWidths(m_nDimFoto, m_nDimThumbnail);
    OpenProducts();
    CountRecords();
    // An empty archive shows a blank form.
    if (m_nCount > 0)
        ShowRecord();
    else
        BlankForm(ProdottoForm::Unchecked);
}

// What was typed in the language being left is saved in it first, so a
// change of language loses nothing silently.
bool CProdottiViewCore::LeaveLanguage()
{
    // A new product is written in the default language, with its price
    // check; a row of another language alone would be a product without it.
    if (m_bInserting) {
        CMessageBox::Show(nullptr, kDefaultLanguageOnly, kInsertCaption, CMessageBox::Information);
        return false;
    }
    // An unchanged record passes at once; otherwise the outcome of the save decides.
    return !IsRecordModified() || SaveRecord();
}

void CProdottiViewCore::RefreshLanguage(const QString& current, const QString& fallback)
{
    // During insertion the change is ignored silently, before LeaveLanguage could show its
    // message.
    if (m_bInserting || !LeaveLanguage())
        return;
    SetLanguages(current, fallback);
    // While a filter is being entered, the typed criteria stay in the form instead of being
    // replaced by a record.
    if (!m_bInserting && m_nFilterMode != FilterEntering)
        ShowRecord();
}

void CProdottiViewCore::OpenProducts()
{
    // The list holds the products whose IDProdottoBase equals m_nBase.
    m_list.Load(QStringLiteral("IDProdottoBase=?"), {m_nBase});
    OpenCurrent();
}

void CProdottiViewCore::RestoreBaseFilter()
{
    OpenProducts();
}

// The shown product's row, read alone.
void CProdottiViewCore::OpenCurrent()
{
    // Reopened after every move, so the recordset holds only the row at the list's current
    // position.
    m_pProducts->m_strFilter = QStringLiteral("ID=?");
    m_pProducts->m_filterParams = {m_list.Current()};
    m_pProducts->Open();
}

void CProdottiViewCore::CountRecords()
{
    m_nCount = m_list.Count();
}

bool CProdottiViewCore::IsOnRecord() const
{
    return m_list.Current() > 0 && m_pProducts->IsOpen() && !m_pProducts->IsEOF() && !m_pProducts->IsBOF();
}

qint32 CProdottiViewCore::CurrentID() const
{
    // 0 while inserting, even though m_pProducts still holds the previous row.
    return !m_bInserting && IsOnRecord() ? m_pProducts->m_ID : 0;
}

QString CProdottiViewCore::PositionText() const
{
    // One-based position, for example "3 / 10" on the third of ten products, or "0 / 10" when no
    // row is open.
    const qint32 position = IsOnRecord() && m_nCount > 0 ? m_list.Position() + 1 : 0;
    return QStringLiteral("%1 / %2").arg(position).arg(m_nCount);
}

QString CProdottiViewCore::Summary() const
{
    if (m_bInserting || !IsOnRecord())
        return QString();
    return m_shown.nome + QStringLiteral("\n") + m_shown.descrizioneBreve;
}

QString CProdottiViewCore::VariantsCaption() const
{
    return QStringLiteral("Gestione Varianti - ") + m_shown.nome;
}

QList<qint32> CProdottiViewCore::CustomCategories() const
{
    // Sorted so the order does not depend on the set's hashing.
    QList<qint32> ids = m_ticked.values();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString CProdottiViewCore::CustomCategoryFilter() const
{
    // IDCategoria=0 is always included. For example, ticks {7, 3} give "IDCategoria=0 OR
    // IDCategoria=3 OR IDCategoria=7".
    QString filter = QStringLiteral("IDCategoria=0");
    for (qint32 id : CustomCategories())
        filter += QStringLiteral(" OR IDCategoria=%1").arg(id);
    return filter;
}

QString CProdottiViewCore::FilesFolder() const
{
    return m_strProjectFolder + QStringLiteral("website/images/prodotti/files");
}

void CProdottiViewCore::BlankForm(int flags)
{
    // Counts as a newly shown record, so the view reloads the custom page.
    ++m_nShown;
    m_form = ProdottoForm();
    // Unchecked is used for an empty card or an insertion, and Indeterminate when a filter entry
    // begins.
    m_form.attivo = m_form.novita = m_form.mailing = m_form.offerta = flags;
    // m_shown equals the blank form, so a blank form is not reported as changed.
    m_shown = m_form;
    m_ticked.clear();
    m_nLanguageRow = 0;
    m_bFallback = false;
    m_strStoredSort.clear();
    m_strCampiCustom.clear();
    m_taglie = m_storedTaglie = TaglieProdotto();
}

void CProdottiViewCore::ShowRecord()
{
    // No row open: the form and the picture are cleared instead.
    if (!IsOnRecord()) {
        BlankForm(ProdottoForm::Unchecked);
        m_foto.Clear();
        return;
    }
    ++m_nShown;
    const qint32 id = m_pProducts->m_ID;
    ProdottoLetto read = CProdottoRighe(m_db).Read(*m_pProducts, m_strCurrent, m_strDefault);
    m_bFallback = read.fallback;
    m_nLanguageRow = read.languageRow;
    m_ticked = m_categories.Of(id);
    m_foto.Show(id);
    // A product without an offer has its offer fields cleared. With an offer, a positive Sconto
    // selects the percentage kind and anything else selects the promotional price, and the unused
    // field is cleared. For example, an offer with Sconto 0 becomes PromotionalPrice with sconto
    // null.
    EnableOffer(read.form, m_pProducts->m_Offerta,
                m_pProducts->m_Sconto > 0 ? ProdottoForm::Percentage : ProdottoForm::PromotionalPrice);
    m_form = m_shown = read.form;
    m_strStoredSort = read.sort;
    m_strCampiCustom = read.campiCustom;
    m_taglie = m_storedTaglie = read.taglie;
}

void CProdottiViewCore::EnableOffer(ProdottoForm& form, bool on, int mode)
{
    if (!on) {
        form.validitaDal = QDateTime();
        form.validitaAl = QDateTime();
        form.sconto = QVariant();
        form.prezzoPromozione = QVariant();
        form.tipoOfferta = ProdottoForm::NoOfferKind;
        return;
    }
    // Only one of sconto and prezzoPromozione is kept, matching the chosen mode.
    form.tipoOfferta = mode;
    if (mode == ProdottoForm::PromotionalPrice)
        form.sconto = QVariant();
    else
        form.prezzoPromozione = QVariant();
}

void CProdottiViewCore::ChooseOfferKind(ProdottoForm& form, int kind)
{
    // Any kind other than PromotionalPrice clears the promotional price.
    form.tipoOfferta = kind;
    if (kind == ProdottoForm::PromotionalPrice)
        form.sconto = QVariant();
    else
        form.prezzoPromozione = QVariant();
}

QString CProdottiViewCore::SortKey(const ProdottoForm& form) const
{
    QString key;
    // Set from the configuration's sort type; 0 or any value outside 1 to 5 gives an empty key.
    switch (m_nTipoOrdinamento) {
    case 1: key = form.codice; break;
    case 2: key = form.nome; break;
    case 3: key = form.descrizioneFattura; break;
    case 4: key = form.descrizioneBreve; break;
    case 5: key = form.descrizioneEstesa; break;
    default: break;
    }
    // Only the first 20 characters are kept; a 30-character name stores its first 20.
    return key.left(20);
}

QString CProdottiViewCore::CustomTextNow() const
{
    return m_customText ? m_customText() : m_strCampiCustom;
}

bool CProdottiViewCore::IsShownRecordChanged()
{
    // A stored sort key that differs from the one the form now yields also counts as a change, so
    // a save rewrites it.
    return !m_form.SameAs(m_shown) || SortKey(m_form) != m_strStoredSort || !CProdottoRighe::SameCustomValues(CustomTextNow(), m_strCampiCustom)
           || m_taglie != m_storedTaglie || m_foto.IsChanged();
}

CProdottiViewCore::Failure CProdottiViewCore::ValidateForm() const
{
    const ProdottoForm& f = m_form;
    // The order of the checks decides which control is focused. Page -1 stands for the code field
    // in the card's header.
    if (f.codice.trimmed().isEmpty())
        return Failure{-1, CtlCodice};
    if (f.nome.trimmed().isEmpty())
        return Failure{TabGenerale, CtlNome};
    // Any one of the three descriptions is enough.
    if (f.descrizioneFattura.isEmpty() && f.descrizioneBreve.isEmpty() && f.descrizioneEstesa.isEmpty())
        return Failure{TabGenerale, CtlDescrizioneFattura};
    if (IsBlank(f.iva))
        return Failure{TabPrezzi, CtlIva};
    // The base price and the offer values are required only when editing in the default language.
    if (m_strCurrent == m_strDefault) {
        if (IsBlank(f.prezzi[0]))
            return Failure{TabPrezzi, CtlPrezzo};
        if (f.offerta == ProdottoForm::Checked) {
            if (f.tipoOfferta == ProdottoForm::PromotionalPrice && IsBlank(f.prezzoPromozione))
                return Failure{TabPrezzi, CtlPrezzoPromozione};
            if (f.tipoOfferta == ProdottoForm::Percentage && IsBlank(f.sconto))
                return Failure{TabPrezzi, CtlSconto};
        }
    }
    return Failure();
}

// The page of a missing field comes forward, without a save.
void CProdottiViewCore::BringForward(int tab)
{
    // -1 (nothing failed) or the tab already in front changes nothing.
    if (tab < 0 || tab == m_nTab)
        return;
    if (m_nTab == TabImmagine)
        m_foto.LeavePage();
    m_nTab = tab;
}

bool CProdottiViewCore::PagesRefuse()
{
    // Without a callback, the pages never refuse.
    const int tab = m_checkPages ? m_checkPages() : -1;
    BringForward(tab);
    return tab >= 0;
}

bool CProdottiViewCore::Refuse(const Failure& failure)
{
    if (!failure.IsFailed())
        return false;
    // The tab moves before m_showFailure runs, so the view can align its tab bar and focus the
    // control on the right page.
    BringForward(failure.page);
    if (m_showFailure)
        m_showFailure(failure);
    CMessageBox::Show(nullptr, QStringLiteral("Campo obbligatorio!"), QStringLiteral("Validazione campi"),
                      CMessageBox::Stop);
    return true;
}

bool CProdottiViewCore::PrepareFoto(qint32 id)
{
    QString error;
    if (m_foto.Prepare(id, &error))
        return true;
    CMessageBox::Show(nullptr, error, QStringLiteral("Immagine prodotto"), CMessageBox::Stop);
    return false;
}

// The picture goes in place inside the save's transaction: its upload flag
// and the file are committed together or not at all.
void CProdottiViewCore::CommitFoto(CSostituzioneFile& replacement)
{
    QString error;
    if (!m_foto.Commit(replacement, &error))
        throw CDaoException(error);
}

// Every changed field is written, whichever page is shown: the sizes too,
// from their working copies, so nothing typed on another page is lost.
bool CProdottiViewCore::SaveRecord()
{
    // An insertion is saved by SaveNew instead.
    if (m_bInserting)
        return SaveNew();
    // With nothing to save, the result is success, so callers go on.
    if (!IsOnRecord())
        return true;
    if (Refuse(ValidateForm()) || PagesRefuse())
        return false;
    CProdottiGeneraleSet& product = *m_pProducts;
    const bool fotoChanged = m_foto.IsChanged();
    const bool written = WriteWithFoto(product.m_ID, fotoChanged, [&] {
        ProdottoScrittura write;
        write.language = m_strCurrent;
        // A form read through the language fallback is written with language row 0.
        write.languageRow = m_bFallback ? 0 : m_nLanguageRow;
        write.campiCustom = CustomTextNow();
        write.sort = SortKey(m_form);
        write.taglie = m_taglie;
        write.flagPicture = fotoChanged;
        CProdottoRighe(m_db).Save(product, m_form, write);
    });
    // Re-read after writing, so m_shown and the stored values match what was written.
    if (written)
        ShowRecord();
    return written;
}

// The rows and the picture go together: the picture is written aside
// first, put in place inside the rows' transaction, and taken back when
// the rows are not committed.
template <typename Rows>
bool CProdottiViewCore::WriteWithFoto(qint32 id, bool fotoChanged, Rows writeRows)
{
    // A picture that cannot be prepared shows its error, and nothing is written.
    if (fotoChanged && !PrepareFoto(id))
        return false;
    CSostituzioneFile replacement;
    try {
        CDaoTransaction transaction(m_db);
        writeRows();
        if (fotoChanged)
            CommitFoto(replacement);
        transaction.Commit();
    } catch (...) {
        replacement.Restore();
        m_foto.Abandon();
        throw;
    }
    // The replacement is confirmed only after the commit succeeds.
    replacement.Confirm();
    return true;
}

void CProdottiViewCore::Undo()
{
    // Picture changes are dropped before the row is read again.
    m_foto.Clear();
    ShowRecord();
}

bool CProdottiViewCore::IsOnFirst() const
{
    // With no row open, the card counts as both first and last.
    return !IsOnRecord() || m_list.IsFirst();
}

bool CProdottiViewCore::IsOnLast() const
{
    return !IsOnRecord() || m_list.IsLast();
}

void CProdottiViewCore::Go(Step step)
{
    switch (step) {
    case First: m_list.MoveFirst(); break;
    case Prev: m_list.MovePrev(); break;
    case Next: m_list.MoveNext(); break;
    case Last: m_list.MoveLast(); break;
    }
    // After every move the single row for the new current ID is opened and shown.
    OpenCurrent();
    ShowRecord();
}

void CProdottiViewCore::ToggleInsert()
{
    if (m_bInserting) {
        const auto answer = CMessageBox::Show(nullptr,
                                              QStringLiteral("ATTENZIONE: L'inserimento in corso verrà annullato.\nConfermi ?"),
                                              kInsertCaption, CMessageBox::Exclamation,
                                              QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
        // Cancelling needs a Yes. The categories ticked for the reserved ID are removed.
        m_bInserting = false;
        m_categories.RemoveAll(m_nReserved);
        m_foto.Clear();
        ShowRecord();
        return;
    }
    // When LeaveRecord refuses, the card stays on the current record and no insertion starts.
    if (IsOnRecord() && !LeaveRecord())
        return;
    InsertInDefaultLanguage(kInsertCaption);
    m_foto.Clear();
    // The shared allocator never hands an ID out twice, across base
    // products and variants alike.
    m_nReserved = m_pProducts->GetNextID();
    m_bInserting = true;
    BlankForm(ProdottoForm::Unchecked);
    // A new product starts active, and m_shown is updated so this does not count as a change.
    m_form.attivo = ProdottoForm::Checked;
    m_shown = m_form;
    // Tabs after Immagine cannot be used during insertion, so the card goes back to Generale.
    if (m_nTab > TabImmagine)
        m_nTab = TabGenerale;
}

bool CProdottiViewCore::SaveNew()
{
    if (!m_bInserting)
        return true;
    if (Refuse(ValidateForm()) || PagesRefuse())
        return false;
    const qint32 id = m_nReserved;
    // An empty picture is not written, even when it is flagged as changed.
    const bool fotoChanged = m_foto.IsChanged() && !m_foto.Image().isNull();
    const bool written = WriteWithFoto(id, fotoChanged, [&] {
        ProdottoScrittura write;
        write.language = m_strCurrent;
        write.flagPicture = fotoChanged;
        CProdottoRighe(m_db).Insert(id, m_nBase, m_form, write);
        // A variant copies its base product's categories inside the same transaction as its rows.
        if (m_nBase != 0)
            m_categories.CopyFrom(m_nBase, id);
    });
    if (!written)
        return false;
    m_foto.Clear();
    m_bInserting = false;
    // The list is reloaded and positioned on the new ID, which is then shown as a stored record.
    m_list.Reload();
    CountRecords();
    m_list.Find(id);
    OpenCurrent();
    ShowRecord();
    return true;
}

void CProdottiViewCore::Delete()
{
    if (m_bInserting || !IsOnRecord())
        return;
    if (CMessageBox::Show(nullptr, QStringLiteral("Confermi ?"), QStringLiteral("Cancellazione prodotto"),
                          CMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_foto.Clear();
    // The row is deleted and its ID removed from the list, and the list's new current row is
    // opened.
    m_pProducts->Delete();
    m_list.RemoveCurrent();
    m_nCount = m_list.Count();
    OpenCurrent();
    // When a filter is active and its last product is deleted, the filter is dropped and the full
    // list for the base product is loaded again.
    if (m_nCount <= 0 && m_nFilterMode == FilterActive) {
        CMessageBox::Show(nullptr,
                          QStringLiteral("Sono stati cancellati tutti i record selezionati dal filtro impostato che "
                                         "viene pertanto annullato."),
                          QStringLiteral("Cancellazione prodotti"), CMessageBox::Information);
        RestoreBaseFilter();
        CountRecords();
        m_nFilterMode = FilterNone;
    }
    if (m_nCount <= 0) {
        CMessageBox::Show(nullptr, QStringLiteral("L'archivio prodotti ora è vuoto."),
                          QStringLiteral("Cancellazione prodotto"), CMessageBox::Information);
        // Clamped so the position text never shows a negative count.
        m_nCount = 0;
        BlankForm(ProdottoForm::Unchecked);
        return;
    }
    ShowRecord();
}

void CProdottiViewCore::BeginFilterEntry()
{
    // The check fields start Indeterminate and no category is chosen.
    m_nFilterCategory = 0;
    BlankForm(ProdottoForm::Indeterminate);
}

void CProdottiViewCore::CancelFilterEntry()
{
    m_nFilterCategory = 0;
    CountRecords();
    ShowRecord();
}

bool CProdottiViewCore::LoadFiltered()
{
    m_list.LoadFiltered(m_nBase, m_form, m_nFilterCategory);
    OpenCurrent();
    // Reports whether any product matched.
    return !m_list.IsEmpty();
}

void CProdottiViewCore::ShowFiltered()
{
    m_nFilterCategory = 0;
    CountRecords();
    ShowRecord();
}

void CProdottiViewCore::ShowAllRecords()
{
    RestoreBaseFilter();
    ShowFiltered();
}

void CProdottiViewCore::ClickCategory(qint32 category)
{
    if (category <= 0)
        return;
    if (m_nFilterMode == FilterEntering) {
        // During filter entry a single category is the criterion; clicking it again clears it. For
        // example, with 5 chosen, clicking 5 gives 0 and clicking 8 gives 8.
        m_nFilterCategory = m_nFilterCategory == category ? 0 : category;
        m_ticked.clear();
        if (m_nFilterCategory)
            m_ticked.insert(m_nFilterCategory);
        return;
    }
    // During insertion the reserved ID is used, so links exist before the product row is written.
    const qint32 product = m_bInserting ? m_nReserved : CurrentID();
    if (product <= 0)
        return;
    // The result of Toggle tells whether the link now exists, and the ticked set follows it.
    if (m_categories.Toggle(product, category))
        m_ticked.insert(category);
    else
        m_ticked.remove(category);
}

bool CProdottiViewCore::SelectTab(int tab)
{
    if (tab == m_nTab)
        return true;
    // While inserting or entering a filter, the tab changes without saving and without re-reading
    // the record.
    const bool quiet = m_bInserting || m_nFilterMode == FilterEntering;
    // With an empty archive and no insertion, only Generale can be opened.
    if (!m_bInserting && m_nCount == 0 && tab != TabGenerale) {
        CMessageBox::Show(nullptr,
                          QStringLiteral("ATTENZIONE: l'archivio è vuoto.\n\nPertanto è necessario attivare prima la "
                                         "modalità inserimento."),
                          kInsertCaption, CMessageBox::Exclamation);
        return false;
    }
    if (m_bInserting && tab >= TabColori) {
        CMessageBox::Show(nullptr,
                          QStringLiteral("ATTENZIONE: durante l'inserimento non è possibile accedere\nai moduli "
                                         "taglie, colori, custom, files."),
                          kInsertCaption, CMessageBox::Exclamation);
        return false;
    }
    if (m_nFilterMode == FilterEntering && tab >= TabImmagine) {
        CMessageBox::Show(nullptr,
                          QStringLiteral("ATTENZIONE: durante l'impostazione di un filtro non è possibile accedere\nai "
                                         "moduli immagine, taglie, colori, custom, files."),
                          QStringLiteral("Impostazione filtri"), CMessageBox::Exclamation);
        return false;
    }
    // Leaving the record may save it; a refusal keeps the current tab.
    if (!quiet && !LeaveRecord())
        return false;
    if (m_nTab == TabImmagine)
        m_foto.LeavePage();
    if (tab == TabImmagine)
        m_foto.EnterPage();
    m_nTab = tab;
    // Re-read so the new page shows the stored values.
    if (!quiet)
        ShowRecord();
    return true;
}

bool CProdottiViewCore::IsOwnCommandEnabled(int id) const
{
    // Both commands need a stored product, so they are disabled while inserting or when no row is
    // open.
    return (id == ID_VARIANTI || id == ID_CORRELAZIONI_PRODOTTI) && CurrentID() > 0;
}

