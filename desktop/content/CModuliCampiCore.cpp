/*
 * Edits the fields of one form in a grid: row 0 is a fixed header, and every later row is a field
 * whose record id sits in the row data. Load fills the rows from ModuliCampi in Ordine order, with
 * labels from ModuliCampiLingue in the current language or else the default one. FormatRow keeps
 * the length and decimals cells in line with the chosen kind. InsertRow, RowDiffers, UpdateRow and
 * DeleteRecord work one row at a time against the tables. Move swaps the Ordine of two saved rows
 * and reloads the grid.
 */
#include "desktop/content/CModuliCampiCore.h"

#include "desktop/shell/controls/CRecordRows.h"
#include "desktop/shell/controls/CGridCore.h"
#include "desktop/shell/controls/CValueFormat.h"
#include "platform/dao/CDaoCriteria.h"
#include "platform/dao/CDaoTransaction.h"
#include "recordset/CModuliCampiLingueSet.h"
#include "recordset/CModuliCampiSet.h"

#include <QColor>

namespace {

struct KindEntry
{
    int code;
    const char* label;
};

// Code and label of each kind: the labels fill the kind combo with the code as item data, and
// KindLabel turns a stored code back into its label.
const KindEntry kKinds[] = {
    {CModuliCampiCore::Alfanumerico, "Alfanumerico"}, {CModuliCampiCore::Intero, "Intero"},
    {CModuliCampiCore::Decimale, "Decimale"},         {CModuliCampiCore::Data, "Data"},
    {CModuliCampiCore::Etichetta, "Etichetta"},       {CModuliCampiCore::Opzione, "Opzione"},
    {CModuliCampiCore::OpzioneEsclusiva, "Opzione esclusiva"}, {CModuliCampiCore::MenuADiscesa, "Menu a discesa"},
};

QString KindLabel(int code)
{
    for (const KindEntry& entry : kKinds)
        if (entry.code == code)
            return QString::fromUtf8(entry.label);
    // A code missing from the table gives an empty label, which KindOf then reads as no kind.
    return QString();
}

bool FindField(CModuliCampiSet& set, qint32 id)
{
    return CRecordRows::FindById(set, id);
}

bool NeedsLength(int kind)
{
    // Data is included because FormatRow fills its length with 8.
    return kind == CModuliCampiCore::Alfanumerico || kind == CModuliCampiCore::Intero
           || kind == CModuliCampiCore::Decimale || kind == CModuliCampiCore::Data;
}

} // namespace

CModuliCampiCore::CModuliCampiCore(CDaoDatabase& database, CGridCore& grid) : CGridRowEditor(grid), m_db(database)
{
}

void CModuliCampiCore::SetLanguages(const QString& current, const QString& fallback)
{
    m_strCurrent = current;
    m_strDefault = fallback;
}

void CModuliCampiCore::Setup()
{
    CGridCore& grid = Grid();
    grid.SetColumnCount(4);
    grid.SetColumn(NameCol, 220, GridCell::Edit);
    grid.SetColumn(KindCol, 106, GridCell::Combo);
    grid.SetColumn(LengthCol, 40, GridCell::Edit, {}, GridCell::Right, CValueFormat::Integer, 5);
    grid.SetColumn(DecimalsCol, 40, GridCell::Edit, {}, GridCell::Right, CValueFormat::Integer, 3);
    for (const KindEntry& entry : kKinds)
        grid.AddComboItem(KindCol, QString::fromUtf8(entry.label), entry.code);
    grid.SetColumnBkColor(KindCol, QColor(255, 255, 200));
    grid.SetColumnBkColor(LengthCol, QColor(255, 255, 180));
    grid.SetColumnBkColor(DecimalsCol, QColor(255, 255, 180));
    grid.AddRow(QStringLiteral("Nome campo\tTipo\tLung.\tDec.\t"));
    // With the first row fixed, data rows start at 1, which every row check in this file assumes.
    grid.SetFixedFirstRow(true);
}

void CModuliCampiCore::Load(qint32 form)
{
    m_nForm = form;
    CGridCore& grid = Grid();
    // No cell stays current while the rows are removed.
    grid.SetCurCell(-1, -1);
    grid.DeleteAllRows();
    // A new row not yet saved goes with the form it was typed for.
    ForgetRows();
    // A form id of 0 or less leaves the grid without field rows.
    if (form <= 0)
        return;
    CModuliCampiSet fields(&m_db);
    fields.SetFilter(CDaoCriteria::Format(QStringLiteral("IDModulo=%d"), {form}));
    fields.m_strSort = QStringLiteral("Ordine");
    fields.Open();
    for (; !fields.IsEOF(); fields.MoveNext()) {
        bool found = false;
        AddGridRow(fields.m_ID, Label(fields.m_ID, &found), fields.m_Tipo, fields.m_Lunghezza, fields.m_Decimali);
    }
}

void CModuliCampiCore::AddGridRow(qint32 id, const QString& label, int kind, int length, int decimals)
{
    CGridCore& grid = Grid();
    const int row = grid.AddRow(QStringLiteral("\t\t\t\t"));
    grid.SetCellText(row, NameCol, label);
    grid.SetCellText(row, KindCol, KindLabel(kind));
    // A length or decimals of 0 leaves the cell empty rather than showing 0.
    if (length > 0)
        grid.SetCellInt(row, LengthCol, length);
    if (decimals > 0)
        grid.SetCellInt(row, DecimalsCol, decimals);
    FormatRow(row);
    grid.SetRowData(row, id);
}

int CModuliCampiCore::KindOf(int row)
{
    // An empty kind cell counts as no kind, -1, whatever data the cell holds.
    if (Grid().GetCellText(row, KindCol).isEmpty())
        return -1;
    return Grid().GetCellData(row, KindCol);
}

void CModuliCampiCore::FormatRow(int row)
{
    CGridCore& grid = Grid();
    const int kind = KindOf(row);
    const bool length = kind == Alfanumerico || kind == Intero || kind == Decimale;
    grid.SetCellKind(row, LengthCol, length ? GridCell::Edit : GridCell::TextKind);
    // Example: a row turned from Decimale to Intero keeps an editable length but loses its
    // decimals. A Data row gets a fixed length of 8. Any other kind, or no kind, clears both cells
    // and turns them into plain text.
    if (kind == Data)
        grid.SetCellText(row, LengthCol, QStringLiteral("8"));
    else if (!length)
        grid.SetCellText(row, LengthCol, QString());
    grid.SetCellKind(row, DecimalsCol, kind == Decimale ? GridCell::Edit : GridCell::TextKind);
    if (kind != Decimale)
        grid.SetCellText(row, DecimalsCol, QString());
}

int CModuliCampiCore::OnCellLeave(GridNotifyInfo& info)
{
    // A kind chosen reshapes its row at once, before anything is saved.
    if (info.fromRow >= 1 && info.fromRow < Grid().GetRowCount()
        && (info.fromCol == KindCol || info.fromRow != info.toRow))
        FormatRow(info.fromRow);
    return CGridRowEditor::OnCellLeave(info);
}

// Returns the first column still to fill in, or -1 when the row is complete.
int CModuliCampiCore::MissingCell(int row)
{
    if (Grid().GetCellText(row, NameCol).trimmed().isEmpty())
        return NameCol;
    const int kind = KindOf(row);
    if (kind < 0)
        return KindCol;
    // Reformatting first gives a Data row its length of 8, so the length check below passes for
    // it.
    FormatRow(row);
    if (NeedsLength(kind) && Grid().GetCellText(row, LengthCol).trimmed().isEmpty())
        return LengthCol;
    if (kind == Decimale && Grid().GetCellText(row, DecimalsCol).trimmed().isEmpty())
        return DecimalsCol;
    return -1;
}

QString CModuliCampiCore::Label(qint32 field, bool* found)
{
    CModuliCampiLingueSet labels(&m_db);
    // One set serves both languages: it is opened on the first pass and requeried on the second.
    for (const QString& language : {m_strCurrent, m_strDefault}) {
        labels.SetFilter(CDaoCriteria::Format(QStringLiteral("IDCampo=%d AND CodiceLingua='%s'"), {field, language}));
        if (labels.IsOpen())
            labels.Requery();
        else
            labels.Open();
        // found is true only for a label in the current language. Example: with no current label
        // but a default one, the default name is returned with found false. RowDiffers then treats
        // the row as changed, so saving writes the current label.
        if (!labels.IsEOF()) {
            *found = language == m_strCurrent;
            return labels.m_Nome;
        }
    }
    *found = false;
    return QString();
}

void CModuliCampiCore::WriteLabel(qint32 field, const QString& language, const QString& label, bool onlyWhenMissing)
{
    CModuliCampiLingueSet labels(&m_db);
    labels.SetFilter(CDaoCriteria::Format(QStringLiteral("IDCampo=%d AND CodiceLingua='%s'"), {field, language}));
    labels.Open();
    if (!labels.IsEOF()) {
        // With onlyWhenMissing, an existing label is kept as it is.
        if (onlyWhenMissing)
            return;
        labels.Edit();
    } else {
        const qint32 id = labels.GetNextID();
        labels.AddNew();
        labels.m_ID = id;
        labels.m_IDCampo = field;
        labels.m_CodiceLingua = language;
    }
    labels.m_Nome = label;
    labels.m_Modificato = true;
    labels.Update();
}

qint32 CModuliCampiCore::InsertRow(int row)
{
    // Without a loaded form no record is made, and the row gets id 0.
    if (m_nForm <= 0)
        return 0;
    CGridCore& grid = Grid();
    CModuliCampiSet fields(&m_db);
    fields.SetFilter(CDaoCriteria(QStringLiteral("ID=0 AND ID<>0")));
    fields.Open();
    const qint32 id = fields.GetNextID();
    // The transaction covers the field row and its labels together.
    CDaoTransaction transaction(m_db);
    fields.AddNew();
    fields.m_ID = id;
    fields.m_IDModulo = m_nForm;
    // Ordine takes the new id, which places the field after those already in the form when ids
    // grow.
    fields.m_Ordine = id;
    fields.m_Tipo = static_cast<quint8>(KindOf(row));
    fields.m_Lunghezza = static_cast<qint16>(grid.GetCellInt(row, LengthCol));
    fields.m_Decimali = static_cast<quint8>(grid.GetCellInt(row, DecimalsCol));
    fields.m_Modificato = true;
    fields.Update();
    const QString label = grid.GetCellText(row, NameCol);
    // The current language's label is always written; the default language then gets the same
    // label only if it has none yet.
    WriteLabel(id, m_strCurrent, label, false);
    if (m_strCurrent != m_strDefault)
        WriteLabel(id, m_strDefault, label, true);
    transaction.Commit();
    return id;
}

bool CModuliCampiCore::RowDiffers(int row)
{
    CGridCore& grid = Grid();
    CModuliCampiSet fields(&m_db);
    // A row whose record is gone reports no difference.
    if (!FindField(fields, grid.GetRowData(row)))
        return false;
    bool found = false;
    const QString label = Label(fields.m_ID, &found);
    return !found || label != grid.GetCellText(row, NameCol) || fields.m_Tipo != KindOf(row)
           || fields.m_Lunghezza != grid.GetCellInt(row, LengthCol)
           || fields.m_Decimali != grid.GetCellInt(row, DecimalsCol);
}

void CModuliCampiCore::UpdateRow(int row)
{
    CGridCore& grid = Grid();
    CModuliCampiSet fields(&m_db);
    if (!FindField(fields, grid.GetRowData(row)))
        return;
    CDaoTransaction transaction(m_db);
    // Only the current language's label is rewritten; other languages keep theirs.
    WriteLabel(fields.m_ID, m_strCurrent, grid.GetCellText(row, NameCol), false);
    fields.Edit();
    fields.m_Tipo = static_cast<quint8>(KindOf(row));
    fields.m_Lunghezza = static_cast<qint16>(grid.GetCellInt(row, LengthCol));
    fields.m_Decimali = static_cast<quint8>(grid.GetCellInt(row, DecimalsCol));
    fields.m_Modificato = true;
    fields.Update();
    transaction.Commit();
}

bool CModuliCampiCore::DeleteRecord(qint32 id)
{
    CModuliCampiSet fields(&m_db);
    if (FindField(fields, id))
        fields.Delete();
    // Succeeds even when the record is already gone.
    return true;
}

qint32 CModuliCampiCore::CurrentField()
{
    const int row = CurRow();
    if (row < 1 || row >= Grid().GetRowCount())
        return 0;
    // The header row, a row out of range, or row data below 1 all give 0.
    return qMax(0, Grid().GetRowData(row));
}

bool CModuliCampiCore::CanMoveUp()
{
    // Row 1 is the first field, so only rows below it can go up, and nothing moves while
    // IsNewRowPending holds.
    return !IsNewRowPending() && CurRow() > 1;
}

bool CModuliCampiCore::CanMoveDown()
{
    return !IsNewRowPending() && CurRow() >= 1 && CurRow() + 1 < Grid().GetRowCount();
}

bool CModuliCampiCore::CanEditOptions()
{
    // Options belong only to saved fields of the MenuADiscesa kind.
    return !IsNewRowPending() && CurrentField() > 0 && KindOf(CurRow()) == MenuADiscesa;
}

// The fields trade their order; typed changes of the row are saved first.
bool CModuliCampiCore::Move(int direction)
{
    if (direction < 0 ? !CanMoveUp() : !CanMoveDown())
        return false;
    // A save that fails cancels the move.
    if (IsRowModified() && !SaveRow())
        return false;
    const int row = CurRow();
    const int col = CurCol();
    const int other = row + direction;
    if (!CRecordRows::SwapOrder<CModuliCampiSet>(m_db, Grid().GetRowData(row), Grid().GetRowData(other)))
        return false;
    // The grid is reloaded from the swapped Ordine values, so the moved field now sits at row
    // other. Example: moving row 3 up gives other 2, and the cursor lands on row 2 in the same
    // column, or in the name column when no column was current.
    Load(m_nForm);
    Grid().SetCurCell(other, col < 0 ? NameCol : col);
    GridNotifyInfo entered{-1, -1, other, col < 0 ? NameCol : col, {}};
    // The entry is reported to the base editor with no cell of origin, as after a fresh load.
    CGridRowEditor::OnCellEnter(entered);
    return true;
}
