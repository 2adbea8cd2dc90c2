/*
 * Holds one tree editor's state without widgets: the CIdTree loaded from ITreeEditTables, the
 * selected record, the typed fields and whether they are being edited. Editing takes two clicks:
 * the first selects a record, and a second click on the same record loads its stored fields.
 * Inserts, saves, deletes, swaps and copies each run in a transaction. Every change reloads the
 * tree from the tables, so the tree mirrors the database instead of being patched. Pictures are
 * files under the project folder named by record ID, swapped through CSostituzioneFile together
 * with the row's texts.
 */
#include "desktop/shell/controls/CTreeEditCore.h"

#include "desktop/shell/controls/CGifWriter.h"
#include "desktop/shell/controls/CSostituzioneFile.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoTransaction.h"
#include "platform/utilities/QtrUtilities.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

// A language code names a folder: one plain name.
bool IsFolderName(const QString& code)
{
    // Refuses empty codes, "." and ".." and any code with a separator, so PictureBase cannot leave
    // the images folder. For example, "it" passes and "../x" fails.
    return !code.isEmpty() && code != QLatin1String(".") && code != QLatin1String("..")
           && !code.contains(QLatin1Char('/')) && !code.contains(QLatin1Char('\\'));
}

QString WithSlash(const QString& folder)
{
    // The trailing slash lets PictureBase append "website/images/" directly.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

ITreeEditTables::Main MainOf(const CTreeEditCore::Fields& fields)
{
    ITreeEditTables::Main main;
    main.codice = fields.codice;
    std::copy(std::begin(fields.switches), std::end(fields.switches), std::begin(main.switches));
    return main;
}

} // namespace

CTreeEditCore::CTreeEditCore(CDaoDatabase& database, std::unique_ptr<ITreeEditTables> tables,
                             const QString& projectFolder)
    : m_db(database), m_tables(std::move(tables)), m_strProjectFolder(WithSlash(projectFolder))
{
}

CTreeEditCore::~CTreeEditCore() = default;

void CTreeEditCore::SetLanguages(const QString& current, const QString& fallback)
{
    m_strCurrent = current;
    m_strDefault = fallback;
}

void CTreeEditCore::Start()
{
    // A width of 0 stands for tables without pictures, and SetPicture then skips scaling.
    m_nPictureWidth = HasPictures() ? m_tables->PictureWidth() : 0;
    Blank();
    m_nSelected = 0;
    Reload();
}

void CTreeEditCore::RefreshLanguage(const QString& current, const QString& fallback)
{
    SetLanguages(current, fallback);
    Blank();
    m_nSelected = 0;
    Reload();
}

void CTreeEditCore::Reload()
{
    m_tables->Load(m_tree, m_strCurrent, m_strDefault);
    // A selected record that is no longer in the tables falls back to 0.
    if (IndexOf(m_nSelected) <= 0)
        m_nSelected = 0;
}

void CTreeEditCore::Blank()
{
    m_fields = Fields();
    m_bEditing = false;
}

void CTreeEditCore::Select(qint32 id)
{
    // Selecting the current record again keeps what was typed; any other selection clears it.
    if (id == m_nSelected)
        return;
    m_nSelected = IndexOf(id) > 0 ? id : 0;
    Blank();
}

void CTreeEditCore::Click(qint32 id)
{
    // A press on nothing, on the root or on an unknown ID selects nothing.
    if (id <= 0 || IndexOf(id) <= 0) {
        Select(0);
        return;
    }
    if (id != m_nSelected) {
        Select(id);
        return;
    }
    // A second click on the selected record starts editing with the stored values, replacing
    // anything typed.
    m_fields = Stored(id);
    m_bEditing = true;
}

CTreeEditCore::Fields CTreeEditCore::Stored(qint32 id) const
{
    Fields fields;
    const ITreeEditTables::Main main = m_tables->ReadMain(id);
    fields.codice = main.codice;
    std::copy(std::begin(main.switches), std::end(main.switches), std::begin(fields.switches));
    // False means no texts exist in the editing language, so the default language's texts are
    // shown instead.
    if (!m_tables->Texts(id, m_strCurrent, &fields.nome, &fields.descrizione))
        m_tables->Texts(id, m_strDefault, &fields.nome, &fields.descrizione);
    return fields;
}

void CTreeEditCore::Revert()
{
    if (CanEdit())
        m_fields = Stored(m_nSelected);
}

bool CTreeEditCore::CanMoveUp() const
{
    // Sister answers 0 when there is none, and record IDs are above 0, so any value above 0 means
    // a neighbour exists.
    return m_tree.Sister(m_nSelected, -1) > 0;
}

bool CTreeEditCore::CanMoveDown() const
{
    return m_tree.Sister(m_nSelected, +1) > 0;
}

CTreeEditCore::Refusal CTreeEditCore::Check(Fields& typed, qint32 self) const
{
    // Check fixes the typed fields in place: the name is cut to kNameLength and refused if only
    // blanks remain; the code is trimmed and upper-cased, then cut to kCodeLength, so " ab1 "
    // starts as "AB1".
    typed.nome = typed.nome.left(kNameLength);
    if (typed.nome.trimmed().isEmpty())
        return {QStringLiteral("Campo obbligatorio!"), NomeField};
    typed.codice = typed.codice.trimmed().toUpper().left(kCodeLength);
    const QString word = m_tables->RowWord();
    // The test runs after upper-casing, so any first character outside A–Z is refused, not only
    // digits.
    if (!typed.codice.isEmpty() && (typed.codice.at(0) < QLatin1Char('A') || typed.codice.at(0) > QLatin1Char('Z')))
        return {QStringLiteral("Il primo carattere del codice %1 non può essere un numero!").arg(word), CodiceField};
    // Only a given code must be unique: many rows have none.
    if (!typed.codice.isEmpty() && m_tables->CodeInUse(typed.codice, self))
        return {QStringLiteral("Codice %1 già presente in archivio!").arg(word), CodiceField};
    return {};
}

CTreeEditCore::Refusal CTreeEditCore::Insert(const Fields& typed)
{
    if (!CanInsert())
        return {};
    Fields fields = typed;
    // Self is 0 because a new row has no ID of its own to leave out of the uniqueness check.
    const Refusal refusal = Check(fields, 0);
    if (refusal.IsRefused())
        return refusal;
    const ITreeEditTables::Main main = MainOf(fields);
    // The row and its names stand or fall together: a row without a name
    // would show as nameless in every language.
    CDaoTransaction transaction(m_db);
    const qint32 id = m_tables->NextID();
    // The new row goes under the selected record; with nothing selected it goes under the root.
    m_tables->InsertMain(id, m_nSelected, main);
    m_tables->WriteTexts(id, m_strCurrent, fields.nome, fields.descrizione, false);
    // The same texts are also written in the default language, so the row has a name wherever the
    // fallback applies; this is skipped when both languages are the same.
    if (m_strCurrent != m_strDefault)
        m_tables->WriteTexts(id, m_strDefault, fields.nome, fields.descrizione, false);
    transaction.Commit();
    Blank();
    Reload();
    return {};
}

CTreeEditCore::Refusal CTreeEditCore::Save(const Fields& typed)
{
    if (!CanEdit())
        return {};
    Fields fields = typed;
    // Passing the selected ID lets the row keep its own code without counting as a duplicate.
    const Refusal refusal = Check(fields, m_nSelected);
    if (refusal.IsRefused())
        return refusal;
    const ITreeEditTables::Main main = MainOf(fields);
    CDaoTransaction transaction(m_db);
    m_tables->UpdateMain(m_nSelected, main);
    // Only the editing language's texts are rewritten; the default language's texts stay as they
    // were.
    m_tables->WriteTexts(m_nSelected, m_strCurrent, fields.nome, fields.descrizione, false);
    transaction.Commit();
    Blank();
    // Saving ends editing and also clears the selection.
    m_nSelected = 0;
    Reload();
    return {};
}

QString CTreeEditCore::DeleteQuestion() const
{
    return m_tables->DeleteQuestion(m_tree.NameOf(m_nSelected), SubtreeBottomUp(m_nSelected));
}

void CTreeEditCore::Delete()
{
    // With nothing selected nothing is deleted, but the editor is still reset and reloaded.
    if (m_nSelected > 0) {
        CDaoTransaction transaction(m_db);
        // Children are deleted before their parent: for 3 with child 7, 7 goes first, then 3.
        for (qint32 id : SubtreeBottomUp(m_nSelected))
            m_tables->Delete(id);
        transaction.Commit();
    }
    Blank();
    m_nSelected = 0;
    Reload();
}

// The root is no row: nothing lies under it, and nothing is in its subtree.
QVector<qint32> CTreeEditCore::SubtreeBottomUp(qint32 id) const
{
    return id > 0 ? m_tree.SubtreeBottomUp(id) : QVector<qint32>();
}

bool CTreeEditCore::IsInSubtree(qint32 id, qint32 top) const
{
    // Top 0, the root, always gives false, even though every record lies under it.
    return top > 0 && m_tree.IsInSubtree(id, top);
}

bool CTreeEditCore::Move(int direction)
{
    if (direction < 0 ? !CanMoveUp() : !CanMoveDown())
        return false;
    // Other is above 0 here, because the CanMove check has just passed.
    const qint32 other = m_tree.Sister(m_nSelected, direction);
    CDaoTransaction transaction(m_db);
    m_tables->SwapOrder(m_nSelected, other);
    transaction.Commit();
    Reload();
    return true;
}

bool CTreeEditCore::Drop(qint32 source, qint32 target, int command)
{
    if (!m_tree.CanDrop(source, target, command == DropMove))
        return false;
    if (command == DropMove) {
        // A move is one SetParent call, with no transaction opened here.
        m_tables->SetParent(source, target);
    } else if (command == DropCopy) {
        CDaoTransaction transaction(m_db);
        CopyUnder(source, target);
        transaction.Commit();
    } else {
        // An unknown command changes nothing and triggers no reload.
        return false;
    }
    Blank();
    Reload();
    return true;
}

// A copy is a new row: no code of its own; its texts in the editing and
// default languages; its children copied the same way. Picture files are
// not copied.
void CTreeEditCore::CopyUnder(qint32 source, qint32 target)
{
    QStringList languages{m_strCurrent};
    if (m_strDefault != m_strCurrent)
        languages << m_strDefault;
    const qint32 copy = m_tables->CopyRow(source, target, languages);
    // The children come from m_tree, which does not hold the new rows until the reload, so the
    // recursion walks only the original branch.
    for (int child : Nodes().at(IndexOf(source)).children)
        CopyUnder(Nodes().at(child).nId, copy);
}

QString CTreeEditCore::PictureBase(qint32 id) const
{
    // Empty when the tables have no pictures, when the ID is not a record, or when the language
    // code is not a plain folder name.
    if (!HasPictures() || id <= 0 || !IsFolderName(m_strCurrent))
        return QString();
    // Example: folder "/p/", PictureFolder "cat", language "it" and ID 12 give
    // "/p/website/images/cat/it/12".
    return m_strProjectFolder + QStringLiteral("website/images/") + m_tables->PictureFolder() + QLatin1Char('/')
           + m_strCurrent + QLatin1Char('/') + QString::number(id);
}

QString CTreeEditCore::PicturePath() const
{
    const QString base = PictureBase(m_nSelected);
    if (base.isEmpty())
        return QString();
    // .jpg is checked before .gif, so if both files exist the JPEG is reported.
    for (const char* extension : {".jpg", ".gif"})
        if (QFileInfo::exists(base + QLatin1String(extension)))
            return base + QLatin1String(extension);
    return QString();
}

// A picture keeps its type: a GIF is stored as GIF, anything else as JPEG,
// both at the stored width.
bool CTreeEditCore::SetPicture(const QString& file, QString* error)
{
    const QString base = PictureBase(m_nSelected);
    if (!CanEdit() || base.isEmpty()) {
        *error = QStringLiteral("Nessuna %1 in modifica.").arg(m_tables->RowWord());
        return false;
    }
    QImageReader reader(file);
    const bool gif = reader.format() == "gif";
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0) {
        *error = QStringLiteral("Impossibile leggere l'immagine %1.").arg(file);
        return false;
    }
    // The height keeps the proportion with integer division: 800×600 scaled to width 200 gives
    // 200*600/800 = 150.
    if (m_nPictureWidth > 0)
        image = image.convertToFormat(QImage::Format_RGB32)
                    .scaled(m_nPictureWidth, m_nPictureWidth * image.height() / image.width(), Qt::IgnoreAspectRatio,
                            Qt::SmoothTransformation);
    CreatePath(QFileInfo(base).path());
    const QString extension = gif ? QStringLiteral(".gif") : QStringLiteral(".jpg");
    const QString target = base + extension;
    // The new file is written beside the target, for example 12.new.jpg, so the old picture stays
    // untouched until PutPicture.
    const QString written = base + QStringLiteral(".new") + extension;
    // Clears a leftover from an earlier failed save.
    QFile::remove(written);
    const bool saved = gif ? CGifWriter::Save(image, written, error) : image.save(written, "JPG");
    if (!saved) {
        QFile::remove(written);
        // The GIF writer may already have set a message; the generic one is used only when it did
        // not.
        if (error->isEmpty())
            *error = QStringLiteral("Impossibile scrivere l'immagine %1.").arg(target);
        return false;
    }
    const bool placed = PutPicture(written, base, target, error);
    // After a successful Place the written file has already been renamed away, so this removal
    // matters only on failure.
    QFile::remove(written);
    return placed;
}

// The upload flag and the picture go together or not at all: the old
// picture is kept aside until the flag is committed.
bool CTreeEditCore::PutPicture(const QString& written, const QString& base, const QString& target, QString* error)
{
    // The picture of the other type is taken away too, so only one of 12.jpg and 12.gif remains,
    // and PicturePath finds the new one.
    const QString other = base + (target.endsWith(QLatin1String(".gif")) ? QStringLiteral(".jpg") : QStringLiteral(".gif"));
    CSostituzioneFile replacement;
    try {
        CDaoTransaction transaction(m_db);
        // When no name is being edited, the stored texts are written back, so this write, made
        // with true as its last argument, does not blank the name.
        const Fields shown = m_fields.nome.isEmpty() ? Stored(m_nSelected) : m_fields;
        m_tables->WriteTexts(m_nSelected, m_strCurrent, shown.nome, shown.descrizione, true);
        if (!replacement.Place(written, target, error) || !replacement.Remove(other, error))
            return false;
        transaction.Commit();
    } catch (const CDaoException& failure) {
        *error = failure.GetErrorMessage();
        return false;
    }
    // Confirm runs only after Commit has returned; a failure inside the try leaves the restore to
    // the destructor.
    replacement.Confirm();
    // Adds owner write permission to the placed file, whatever permissions it was written with.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    return true;
}
