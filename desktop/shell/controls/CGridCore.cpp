/*
 * Keeps a grid's rows, columns and geometry in m_layout and its current cell, open editor and
 * drop-down lists in m_editing, and reports every change through hook methods that here accept
 * everything and do nothing. Operations that change content or structure mostly commit an open
 * editor first, so typed text reaches its cell before rows or cells shift. Moving the current cell
 * runs LeaveStep (optional OnCellLeave veto, commit), then updates the position, then EnterStep
 * (scroll into view, open editor or list, optional OnCellEnter). Typed values are written and read
 * through a CGridEdit set up from the cell's format, character width and decimals. Vertical
 * scrolling also consults OnPaging, whose result becomes the bar position in virtual mode.
 */
#include "desktop/shell/controls/CGridCore.h"

namespace {

// Both writing and reading typed values start from this: the formatter carries the cell's format,
// width in characters and decimals, and is loaded with the cell's current text.
CGridEdit Formatter(const GridCell& cell)
{
    CGridEdit formatter;
    formatter.SetFormat(cell.format, cell.width, cell.decimals);
    formatter.SetText(cell.text);
    return formatter;
}

} // namespace

CGridCore::CGridCore()
{
    RecomputeScrollBars();
}

CGridCore::~CGridCore() = default;

// ---- hooks: a grid without a parent accepts everything -------------------

int CGridCore::OnCellLeave(GridNotifyInfo&) { return 0; }
void CGridCore::OnCellEnter(GridNotifyInfo&) {}
void CGridCore::OnCellDblClk(GridNotifyInfo&) {}
// A result of 0 means paging produced nothing, so VScroll only updates if the layout itself moved.
int CGridCore::OnPaging(PagingMessage, int) { return 0; }
void CGridCore::EditorShown(int, int) {}
void CGridCore::EditorHidden() {}
void CGridCore::ComboShown(int, int) {}
void CGridCore::ComboHidden(int) {}
void CGridCore::CellChanged(int, int) {}
void CGridCore::GridChanged() {}
void CGridCore::ScrollBarsChanged() {}

// ---- rows and columns ------------------------------------------------------

void CGridCore::SetColumnCount(int count)
{
    // Negative counts become 0.
    count = qMax(0, count);
    // The current cell is cleared before the layout shrinks, because ClearCurrentCell commits the
    // editor into Cell(row, col), which must still exist at that point.
    if (m_editing.Col() >= count)
        ClearCurrentCell();
    m_layout.SetColumnCount(count);
    m_editing.SetColumnCount(count);
    RecomputeScrollBars();
    GridChanged();
}

void CGridCore::SetColumn(int col, int width, quint8 kind, const QString& text, quint8 alignment,
                          quint8 format, qint32 widthChars, qint32 decimals)
{
    // Out-of-range columns are ignored without any notification.
    if (col < 0 || col >= m_layout.ColumnCount())
        return;
    // This cell serves as the column template. widthChars is the formatting width and is separate
    // from the pixel width given to the layout.
    GridCell column;
    column.kind = kind;
    column.text = text;
    column.alignment = alignment;
    column.format = format;
    column.width = widthChars;
    column.decimals = decimals;
    m_layout.SetColumn(col, width, column);
    // Per-column editing state is reset and told whether the column now holds drop-down cells.
    m_editing.ResetColumn(col, kind == GridCell::Combo);
    RecomputeScrollBars();
    GridChanged();
}

int CGridCore::GetColumnWidth(int col) const
{
    return m_layout.ColumnWidth(col);
}

const GridCell* CGridCore::GetColumnTemplate(int col) const
{
    return m_layout.ColumnTemplate(col);
}

int CGridCore::AddRow(const QString& text, int index)
{
    // The editor is committed before insertion so its text lands in its own cell and not in a row
    // that has just shifted.
    CommitEditor();
    index = m_layout.InsertRow(text, index);
    RecomputeScrollBars();
    GridChanged();
    return index;
}

void CGridCore::DeleteRow(int row)
{
    if (row < 0 || row >= m_layout.RowCount())
        return;
    // Any deletion clears the current cell, whichever row it is on, so the editor never refers to
    // a shifted or removed row.
    ClearCurrentCell();
    m_layout.RemoveRow(row);
    RecomputeScrollBars();
    GridChanged();
}

void CGridCore::DeleteAllRows()
{
    // With a fixed first row, row 0 survives. For example, 5 rows become 1 after four deletions of
    // row 1. Each deletion recomputes the scroll bars and fires GridChanged.
    while (m_layout.FixedFirstRow() ? m_layout.RowCount() > 1 : m_layout.RowCount() > 0)
        DeleteRow(m_layout.FixedFirstRow() ? 1 : 0);
}

int CGridCore::CopyRow(int to, int from)
{
    const int rows = m_layout.RowCount();
    // Returns 0 if either index is out of range and 1 after copying.
    if (to < 0 || to >= rows || from < 0 || from >= rows)
        return 0;
    CommitEditor();
    m_layout.CopyRow(to, from);
    GridChanged();
    return 1;
}

void CGridCore::SetFixedFirstRow(bool on)
{
    m_layout.SetFixedFirstRow(on);
    RecomputeScrollBars();
    GridChanged();
}

void CGridCore::SetFixedFirstColumn(bool on)
{
    m_layout.SetFixedFirstColumn(on);
    RecomputeScrollBars();
    GridChanged();
}

qint32 CGridCore::GetRowData(int row) const
{
    return m_layout.RowData(row);
}

void CGridCore::SetRowData(int row, qint32 value)
{
    m_layout.SetRowData(row, value);
}

// ---- cells -----------------------------------------------------------------

const GridCell* CGridCore::GetCell(int row, int col) const
{
    return m_layout.Cell(row, col);
}

void CGridCore::SetCellText(int row, int col, const QString& text)
{
    // The commit comes first; otherwise a later commit would write the editor's text over the new
    // text.
    CommitEditor();
    if (GridCell* cell = Cell(row, col)) {
        cell->text = text;
        CellChanged(row, col);
    }
}

// The current cell's text lives in its editor or list while it is open.
QString CGridCore::GetCellText(int row, int col)
{
    GridCell* cell = Cell(row, col);
    if (!cell)
        return QString();
    // While the cell is open, its editor or list text is brought into the stored cell so the
    // caller sees what is being typed.
    if (m_editing.IsCurrent(row, col))
        m_editing.PeekInto(*cell);
    return cell->text;
}

void CGridCore::FormatCell(int row, int col, const std::function<void(CGridEdit&)>& format)
{
    const GridCell* cell = GetCell(row, col);
    if (!cell)
        return;
    // The callback formats the value into the formatter. SetCellText then stores the result,
    // committing any editor and firing CellChanged. A missing cell does nothing.
    CGridEdit formatter = Formatter(*cell);
    format(formatter);
    SetCellText(row, col, formatter.GetStoredText());
}

CGridEdit CGridCore::CellFormatter(int row, int col)
{
    GetCellText(row, col); // takes in the text of an open editor
    const GridCell* cell = GetCell(row, col);
    // A missing cell still yields a formatter over a default GridCell, so the typed getters return
    // a value instead of failing.
    return Formatter(cell ? *cell : GridCell());
}

void CGridCore::SetCellInt(int row, int col, qint64 value)
{
    FormatCell(row, col, [value](CGridEdit& formatter) { formatter.FormatInt(value); });
}

void CGridCore::SetCellFloat(int row, int col, float value)
{
    FormatCell(row, col, [value](CGridEdit& formatter) { formatter.FormatFloat(value); });
}

void CGridCore::SetCellDouble(int row, int col, double value)
{
    FormatCell(row, col, [value](CGridEdit& formatter) { formatter.FormatDouble(value); });
}

void CGridCore::SetCellDate(int row, int col, int year, int month, int day)
{
    // The time is set to midnight.
    SetCellDate(row, col, QDateTime(QDate(year, month, day), QTime(0, 0)));
}

void CGridCore::SetCellDate(int row, int col, const QDateTime& value)
{
    // Capturing by reference holds here because FormatCell runs the lambda before returning.
    FormatCell(row, col, [&value](CGridEdit& formatter) { formatter.FormatDate(value); });
}

qint32 CGridCore::GetCellInt(int row, int col)
{
    // The 64-bit value is narrowed, so values outside the qint32 range are not kept.
    return static_cast<qint32>(GetCellLong(row, col));
}

qint64 CGridCore::GetCellLong(int row, int col)
{
    return CellFormatter(row, col).ReadInt();
}

float CGridCore::GetCellFloat(int row, int col)
{
    return static_cast<float>(GetCellDouble(row, col));
}

double CGridCore::GetCellDouble(int row, int col)
{
    return CellFormatter(row, col).ReadDouble();
}

QDateTime CGridCore::GetCellDate(int row, int col)
{
    return CellFormatter(row, col).ReadDate();
}

void CGridCore::SetCellCheck(int row, int col, int state)
{
    if (GridCell* cell = Cell(row, col)) {
        // Any nonzero state is stored as 1, for example 5 becomes 1.
        cell->check = state ? 1 : 0;
        CellChanged(row, col);
    }
}

int CGridCore::GetCellCheck(int row, int col) const
{
    const GridCell* cell = GetCell(row, col);
    return cell ? cell->check : 0;
}

void CGridCore::SetCellData(int row, int col, qint32 value)
{
    // No CellChanged fires for item data.
    if (GridCell* cell = Cell(row, col))
        cell->itemData = value;
}

qint32 CGridCore::GetCellData(int row, int col)
{
    // The text is fetched first so an open list's current choice is taken into account.
    const QString text = GetCellText(row, col);
    const GridCell* cell = GetCell(row, col);
    if (!cell)
        return 0;
    // Only combo cells in a column that has a list map their text to that list item's data; all
    // other cells return the stored itemData.
    if (cell->kind != GridCell::Combo || !HasCombo(col))
        return cell->itemData;
    return m_editing.ComboData(col, text);
}

void CGridCore::SetCellKind(int row, int col, quint8 kind)
{
    if (GridCell* cell = Cell(row, col)) {
        cell->kind = kind;
        CellChanged(row, col);
    }
}

void CGridCore::SetCellAlign(int row, int col, quint8 alignment)
{
    if (GridCell* cell = Cell(row, col)) {
        cell->alignment = alignment;
        CellChanged(row, col);
    }
}

void CGridCore::SetCellFormat(int row, int col, quint8 format, qint32 widthChars, qint32 decimals)
{
    if (GridCell* cell = Cell(row, col)) {
        // Neither the existing text is reformatted nor CellChanged fired.
        cell->format = format;
        cell->width = widthChars;
        cell->decimals = decimals;
    }
}

void CGridCore::SetCellTextColor(int row, int col, const QColor& color)
{
    if (GridCell* cell = Cell(row, col)) {
        cell->textColor = color;
        CellChanged(row, col);
    }
}

void CGridCore::SetRowTextColor(int row, const QColor& color)
{
    // Fires one CellChanged per column.
    for (int col = 0; col < m_layout.ColumnCount(); ++col)
        SetCellTextColor(row, col, color);
}

void CGridCore::SetColumnBkColor(int col, const QColor& color)
{
    // Both the template and each existing row's cell in that column get the color; no change hook
    // fires.
    GridCell* column = m_layout.ColumnTemplate(col);
    if (!column)
        return;
    column->bkColor = color;
    for (int row = 0; row < m_layout.RowCount(); ++row)
        Cell(row, col)->bkColor = color;
}

// ---- drop-down lists -------------------------------------------------------

int CGridCore::AddComboItem(int col, const QString& text, qint32 data)
{
    return m_editing.AddComboItem(col, text, data);
}

bool CGridCore::HasCombo(int col) const
{
    return m_editing.HasCombo(col);
}

QStringList CGridCore::GetComboTexts(int col) const
{
    return m_editing.ComboTexts(col);
}

int CGridCore::GetComboSel(int col) const
{
    return m_editing.ComboSel(col);
}

void CGridCore::SetComboSel(int col, int index)
{
    m_editing.SetComboSel(col, index);
}

void CGridCore::OpenCombo(int row, int col)
{
    // The list opens with the cell's text, and ComboShown fires only if m_editing reports that it
    // opened.
    if (m_editing.OpenCombo(col, Cell(row, col)->text))
        ComboShown(row, col);
}

// ---- current cell ----------------------------------------------------------

// Puts the editor's validated text (or the list's choice) into the current
// cell and closes the editor; an invalid entry has been reported and the
// cell keeps its last valid text.
void CGridCore::CommitEditor()
{
    // Commit reports what it closed: whether an editor was open, and the column of an open list,
    // or a negative value if none was.
    GridCell* cell = Cell(m_editing.Row(), m_editing.Col());
    const CGridEditing::Closed closed = m_editing.Commit(cell);
    if (closed.editor)
        EditorHidden();
    if (closed.comboCol >= 0)
        ComboHidden(closed.comboCol);
    // CellChanged fires only when a current cell existed.
    if (cell)
        CellChanged(m_editing.Row(), m_editing.Col());
}

void CGridCore::ClearCurrentCell()
{
    CommitEditor();
    // The position is read after committing and before it is reset to (-1, -1), the value meaning
    // "no current cell".
    const int row = m_editing.Row();
    const int col = m_editing.Col();
    m_editing.SetCurrent(-1, -1);
    if (m_layout.IsCell(row, col))
        CellChanged(row, col);
}

// Returns true when leaving is allowed. OnCellLeave runs only when m_bNotify is set, and a nonzero
// result vetoes. The editor is committed in either case. The handler may rewrite info.fromCol: in
// a 5-column grid, 2 is passed back through backCol, while 7 leaves backCol unchanged.
bool CGridCore::LeaveStep(int toRow, int toCol, int* backCol)
{
    if (!IsCurrentCell())
        return true;
    const int row = m_editing.Row();
    const int col = m_editing.Col();
    // The text is captured before the commit so the handler sees the typed, not yet committed,
    // text.
    GridNotifyInfo info{row, col, toRow, toCol, GetCellText(row, col)};
    const int result = m_bNotify ? OnCellLeave(info) : 0;
    CommitEditor();
    if (result == 0)
        return true;
    if (backCol && info.fromCol >= 0 && info.fromCol < m_layout.ColumnCount())
        *backCol = info.fromCol;
    return false;
}

// After the position has changed, this commits any leftover editor, scrolls the cell into view and
// opens an editor for Edit cells or a list for Combo cells; Check cells open nothing.
void CGridCore::EnterStep(int fromRow, int fromCol)
{
    if (!IsCurrentCell())
        return;
    const int row = m_editing.Row();
    const int col = m_editing.Col();
    CommitEditor();
    ScrollIntoView(row, col);
    const GridCell& cell = *Cell(row, col);
    if (cell.kind == GridCell::Edit) {
        m_editing.OpenEditor(cell);
        EditorShown(row, col);
    } else if (cell.kind == GridCell::Combo) {
        OpenCombo(row, col);
    }
    CellChanged(row, col);
    if (m_bNotify) {
        GridNotifyInfo info{fromRow, fromCol, row, col, cell.text};
        OnCellEnter(info);
    }
}

// Accepts a real cell or exactly (-1, -1); for example, (-1, 5) is rejected. Notifications are
// switched off, so neither OnCellLeave nor OnCellEnter runs and the move cannot be vetoed. The
// flag stays off until a user action sets it again.
void CGridCore::SetCurCell(int row, int col)
{
    if (!m_layout.IsCell(row, col) && (row != -1 || col != -1))
        return;
    m_bNotify = false;
    const int fromRow = m_editing.Row();
    const int fromCol = m_editing.Col();
    LeaveStep(row, col, nullptr);
    if (m_layout.IsCell(fromRow, fromCol))
        CellChanged(fromRow, fromCol);
    m_editing.SetCurrent(row, col);
    EnterStep(fromRow, fromCol);
}

// ---- user actions ----------------------------------------------------------

void CGridCore::Click(const QPoint& point)
{
    // Clicks outside any cell are ignored.
    int row = -1;
    int col = -1;
    if (!HitTest(point, row, col))
        return;
    // User actions turn on leave and enter notifications.
    m_bNotify = true;
    const int fromRow = m_editing.Row();
    const int fromCol = m_editing.Col();
    // On a veto the row stays as it was, and only the column may change to the one the handler
    // passed back.
    int backCol = fromCol;
    if (LeaveStep(row, col, &backCol)) {
        if (m_layout.IsCell(fromRow, fromCol))
            CellChanged(fromRow, fromCol);
        m_editing.SetCurrent(row, col);
        GridCell& cell = *Cell(row, col);
        // The check state toggles only when the move was allowed and the click falls inside the
        // check box.
        if (cell.kind == GridCell::Check && CheckBoxRect(row, col).contains(point))
            cell.check = cell.check ? 0 : 1;
    } else {
        m_editing.SetCol(backCol);
    }
    // This runs on both paths, so a vetoed click reopens the editor on the cell that stays
    // current.
    EnterStep(fromRow, fromCol);
}

void CGridCore::DoubleClick()
{
    if (!IsCurrentCell())
        return;
    const int row = m_editing.Row();
    const int col = m_editing.Col();
    // The origin fields are always 0 for a double-click.
    GridNotifyInfo info{0, 0, row, col, GetCellText(row, col)};
    OnCellDblClk(info);
}

// The current Check cell is toggled, and OnCellEnter is called with empty text regardless of
// m_bNotify.
void CGridCore::SpaceKeyUp()
{
    GridCell* cell = Cell(m_editing.Row(), m_editing.Col());
    if (!cell || cell->kind != GridCell::Check)
        return;
    cell->check = cell->check ? 0 : 1;
    CellChanged(m_editing.Row(), m_editing.Col());
    GridNotifyInfo info{0, 0, m_editing.Row(), m_editing.Col(), QString()};
    OnCellEnter(info);
}

void CGridCore::VScroll(ScrollAction action, int position)
{
    m_bNotify = true;
    // The leave notification gets (0, 0) as its target, and its veto is not consulted; scrolling
    // proceeds either way.
    LeaveStep(0, 0, nullptr);
    const bool moved = m_layout.ScrollVertically(action, position);
    int result = 0;
    // Busy is forced on only while paging by page or thumb, then restored to its earlier value
    // instead of simply cleared.
    const bool busyBefore = m_layout.IsBusy();
    switch (action) {
    case LineUp: result = OnPaging(MsgLineUp, 0); break;
    case LineDown: result = OnPaging(MsgLineDown, 0); break;
    case PageUp:
    case PageDown:
    case ThumbPosition:
        m_layout.SetBusy(true);
        result = OnPaging(action == PageUp     ? MsgPageUp
                          : action == PageDown ? MsgPageDown
                                               : MsgThumb,
                          position);
        m_layout.SetBusy(busyBefore);
        break;
    case ThumbTrack:
    case EndScroll: break;
    }
    // ThumbTrack and EndScroll leave the result at 0, so they update only when the layout moved.
    if (result == 0 && !moved)
        return;
    // In virtual mode the handler's result is the bar position, for example 40 puts the bar at 40;
    // otherwise the layout's own offset is used.
    m_layout.SetVBarPos(m_layout.IsVirtualMode() ? result : m_layout.VOffset());
    ScrollBarsChanged();
    GridChanged();
}

void CGridCore::HScroll(ScrollAction action, int position)
{
    // Horizontal scrolling has no paging or leave step; the editor is committed only if the view
    // actually moved.
    if (!m_layout.ScrollHorizontally(action, position))
        return;
    CommitEditor();
    m_layout.SetHBarPos(m_layout.HOffset());
    ScrollBarsChanged();
    GridChanged();
}

// ---- paging ----------------------------------------------------------------

void CGridCore::SetVirtualMode(bool on, int rowsPerPage)
{
    m_layout.SetVirtualMode(on, rowsPerPage);
    RecomputeScrollBars();
}

// Static pass-through to the layout's page arithmetic.
int CGridCore::PagedFirst(PagingMessage message, int position, int first, int rowsPerPage, int count)
{
    return CGridLayout::PagedFirst(message, position, first, rowsPerPage, count);
}

void CGridCore::SetVirtualPos(int value)
{
    m_layout.SetVirtualPos(value);
    RecomputeScrollBars();
}

void CGridCore::SetVirtualCount(int count)
{
    m_layout.SetVirtualCount(count);
    RecomputeScrollBars();
}

void CGridCore::SetBusy(bool busy)
{
    m_layout.SetBusy(busy);
    RecomputeScrollBars();
}

// ---- geometry --------------------------------------------------------------

void CGridCore::SetClientSize(const QSize& size)
{
    m_layout.SetClientSize(size);
    RecomputeScrollBars();
    GridChanged();
}

void CGridCore::SetDefaultSizes(int rowHeight, int columnWidth)
{
    // Neither the scroll bars are recomputed nor GridChanged fired here.
    m_layout.SetDefaultSizes(rowHeight, columnWidth);
}

QRect CGridCore::CellRect(int row, int col) const
{
    return m_layout.CellRect(row, col);
}

bool CGridCore::HitTest(const QPoint& point, int& row, int& col) const
{
    return m_layout.HitTest(point, row, col);
}

QRect CGridCore::CheckBoxRect(int row, int col) const
{
    return m_layout.CheckBoxRect(row, col);
}

void CGridCore::ScrollIntoView(int row, int col)
{
    // The hooks fire only when the layout reports that it scrolled.
    if (!m_layout.ScrollIntoView(row, col))
        return;
    ScrollBarsChanged();
    GridChanged();
}

void CGridCore::RecomputeScrollBars()
{
    // ScrollBarsChanged fires only when the layout reports that the bars changed.
    if (m_layout.RecomputeScrollBars())
        ScrollBarsChanged();
}
