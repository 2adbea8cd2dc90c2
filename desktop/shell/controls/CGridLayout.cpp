/*
 * Holds the grid's rows, per-column widths and template cells, and computes pixel geometry from
 * them. A fixed first row or column is pinned at the origin, outside the scrolled area. Every
 * other cell sits after the fixed band, shifted by the horizontal and vertical offsets. The scroll
 * methods move and clamp those offsets. RecomputeScrollBars then derives the bar ranges from
 * content size, client size and the paging window, which the parent controls in virtual mode.
 */
#include "desktop/shell/controls/CGridLayout.h"

#include "desktop/shell/controls/CGridPaintState.h"

CGridLayout::CGridLayout()
{
    // One default-width text column, matching the m_nCols default of 1.
    m_colWidths.append(m_nDefColWidth);
    GridCell column;
    column.kind = GridCell::TextKind;
    m_templates.append(column);
}

// ---- rows and columns ------------------------------------------------------

void CGridLayout::SetColumnCount(int count)
{
    // Shrinking trims existing rows. Growing gives them default cells, not copies of the new
    // column templates.
    for (GridRow& row : m_rows)
        row.cells.resize(count);
    const int old = m_nCols;
    m_colWidths.resize(count);
    m_templates.resize(count);
    for (int col = old; col < count; ++col) {
        m_colWidths[col] = m_nDefColWidth;
        m_templates[col] = GridCell();
        m_templates[col].kind = GridCell::TextKind;
    }
    m_nCols = count;
}

void CGridLayout::SetColumn(int col, int width, const GridCell& column)
{
    if (col < 0 || col >= m_nCols)
        return;
    // A width of -1 keeps the current width.
    if (width != -1)
        m_colWidths[col] = width;
    GridCell& target = m_templates[col];
    // Only these fields are copied; the template's text and background colours stay as they were.
    target.kind = column.kind;
    target.text = column.text;
    target.alignment = column.alignment;
    target.format = column.format;
    target.width = column.width;
    target.decimals = column.decimals;
}

int CGridLayout::ColumnWidth(int col) const
{
    return col >= 0 && col < m_nCols ? m_colWidths[col] : 0;
}

const GridCell* CGridLayout::ColumnTemplate(int col) const
{
    return col >= 0 && col < m_nCols ? &m_templates[col] : nullptr;
}

GridCell* CGridLayout::ColumnTemplate(int col)
{
    return col >= 0 && col < m_nCols ? &m_templates[col] : nullptr;
}

int CGridLayout::InsertRow(const QString& text, int index)
{
    GridRow row;
    row.height = m_nDefRowHeight;
    QString rest = text;
    // A new row takes each column's kind, colours and format from its template. Its texts come
    // only from the input.
    for (int col = 0; col < m_nCols; ++col) {
        const GridCell& column = m_templates[col];
        GridCell cell;
        cell.kind = column.kind;
        cell.alignment = column.alignment;
        cell.textColor = column.textColor;
        cell.bkColor = column.bkColor;
        cell.format = column.format;
        cell.width = column.width;
        cell.decimals = column.decimals;
        // A field counts only when a TAB ends it.
        const int tab = rest.indexOf(QLatin1Char('\t'));
        // A trailing field with no TAB is dropped. With three columns, "a\tb" gives "a", "" and
        // "".
        if (tab >= 0) {
            cell.text = rest.left(tab);
            rest = rest.mid(tab + 1);
        }
        row.cells.append(cell);
    }
    // Marked here directly, because the fixed look is applied to existing rows only when the flag
    // is switched.
    if (m_bFixedCol && m_nCols > 0)
        CGridPaintState::MarkFixed(row.cells[0], true);
    // A negative or past-the-end index appends.
    if (index < 0 || index >= m_rows.size())
        index = m_rows.size();
    m_rows.insert(index, row);
    return index;
}

bool CGridLayout::RemoveRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_rows.removeAt(row);
    // Removing the fixed first row turns the flag off instead of pinning the next row.
    if (row == 0)
        m_bFixedRow = false;
    return true;
}

bool CGridLayout::CopyRow(int to, int from)
{
    if (to < 0 || to >= m_rows.size() || from < 0 || from >= m_rows.size())
        return false;
    for (int col = 0; col < m_nCols; ++col) {
        const GridCell& source = m_rows[from].cells[col];
        GridCell& target = m_rows[to].cells[col];
        // Check cells copy their state and other cells their text. Kinds, formats and colours of
        // the target stay.
        if (source.kind == GridCell::Check)
            target.check = source.check;
        else
            target.text = source.text;
    }
    m_rows[to].itemData = m_rows[from].itemData;
    return true;
}

void CGridLayout::SetFixedFirstRow(bool on)
{
    // With no rows, only the flag changes.
    if (!m_rows.isEmpty())
        for (GridCell& cell : m_rows[0].cells)
            CGridPaintState::MarkFixed(cell, on);
    m_bFixedRow = on;
}

void CGridLayout::SetFixedFirstColumn(bool on)
{
    if (!m_rows.isEmpty() && m_nCols > 0) {
        for (GridRow& row : m_rows)
            CGridPaintState::MarkFixed(row.cells[0], on);
        // With no rows, the template is left unmarked. InsertRow still marks first cells from the
        // flag.
        CGridPaintState::MarkFixed(m_templates[0], on);
    }
    m_bFixedCol = on;
}

qint32 CGridLayout::RowData(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].itemData : 0;
}

void CGridLayout::SetRowData(int row, qint32 value)
{
    if (row >= 0 && row < m_rows.size())
        m_rows[row].itemData = value;
}

bool CGridLayout::IsCell(int row, int col) const
{
    return row >= 0 && row < m_rows.size() && col >= 0 && col < m_nCols;
}

GridCell* CGridLayout::Cell(int row, int col)
{
    return IsCell(row, col) ? &m_rows[row].cells[col] : nullptr;
}

const GridCell* CGridLayout::Cell(int row, int col) const
{
    return IsCell(row, col) ? &m_rows[row].cells[col] : nullptr;
}

// ---- geometry --------------------------------------------------------------

void CGridLayout::SetDefaultSizes(int rowHeight, int columnWidth)
{
    m_nDefRowHeight = rowHeight;
    m_nDefColWidth = columnWidth;
    // Every existing column width resets. The row height affects only rows inserted afterwards.
    for (int& width : m_colWidths)
        width = columnWidth;
}

int CGridLayout::FixedWidth() const
{
    return m_bFixedCol && m_nCols > 0 ? m_colWidths[0] : 0;
}

int CGridLayout::FixedHeight() const
{
    return m_bFixedRow && !m_rows.isEmpty() ? m_rows[0].height : 0;
}

int CGridLayout::ContentWidth() const
{
    int total = 0;
    // Content sizes leave out the fixed column and row, since those never scroll.
    for (int col = m_bFixedCol ? 1 : 0; col < m_nCols; ++col)
        total += m_colWidths[col];
    return total;
}

int CGridLayout::ContentHeight() const
{
    int total = 0;
    for (int row = m_bFixedRow ? 1 : 0; row < m_rows.size(); ++row)
        total += m_rows[row].height;
    return total;
}

QRect CGridLayout::CellRect(int row, int col) const
{
    if (!IsCell(row, col))
        return QRect();
    int x = 0;
    // A fixed first column sits at x 0 whatever the offset. Other columns start after the fixed
    // band minus the offset. For example, with a fixed width of 40, offset 30 and widths 40, 50,
    // 60, column 2 starts at 40 - 30 + 50 = 60.
    if (!(m_bFixedCol && col == 0)) {
        x = FixedWidth() - m_nHOffset;
        for (int c = m_bFixedCol ? 1 : 0; c < col; ++c)
            x += m_colWidths[c];
    }
    int y = 0;
    if (!(m_bFixedRow && row == 0)) {
        y = FixedHeight() - m_nVOffset;
        for (int r = m_bFixedRow ? 1 : 0; r < row; ++r)
            y += m_rows[r].height;
    }
    return QRect(x, y, m_colWidths[col], m_rows[row].height);
}

bool CGridLayout::HitTest(const QPoint& point, int& row, int& col) const
{
    row = col = -1;
    // Points over the fixed row or column never hit a cell.
    if (point.x() < FixedWidth() || point.y() < FixedHeight())
        return false;
    int left = FixedWidth() - m_nHOffset;
    for (int c = m_bFixedCol ? 1 : 0; c < m_nCols && col < 0; ++c) {
        if (point.x() >= left && point.x() < left + m_colWidths[c])
            col = c;
        left += m_colWidths[c];
    }
    int top = FixedHeight() - m_nVOffset;
    for (int r = m_bFixedRow ? 1 : 0; r < m_rows.size() && row < 0; ++r) {
        if (point.y() >= top && point.y() < top + m_rows[r].height)
            row = r;
        top += m_rows[r].height;
    }
    // A point past the last row or column leaves one index unset. Both are then reset, so callers
    // never see half a hit.
    if (row < 0 || col < 0) {
        row = col = -1;
        return false;
    }
    return true;
}

QRect CGridLayout::CheckBoxRect(int row, int col) const
{
    const QRect cell = CellRect(row, col);
    if (cell.isNull())
        return QRect();
    return QRect(cell.left() + (cell.width() - kCheckBoxSize) / 2,
                 cell.top() + (cell.height() - kCheckBoxSize) / 2, kCheckBoxSize, kCheckBoxSize);
}

// ---- scrolling -------------------------------------------------------------

bool CGridLayout::Clamp(int& offset, int total, int page)
{
    const int before = offset;
    // Bounds the offset to [0, total - page]. For example, total 500 and page 280 allow 0 to 220.
    // When the content fits the page, the offset is always 0.
    offset = qMax(0, qMin(offset, total - page));
    return offset != before;
}

int CGridLayout::FirstVisibleRowHeight() const
{
    int top = 0;
    for (int r = m_bFixedRow ? 1 : 0; r < m_rows.size(); ++r) {
        // Finds the topmost row that still shows below the offset, in content coordinates without
        // the fixed row. Returns 0 when there are no rows.
        if (top + m_rows[r].height > m_nVOffset)
            return m_rows[r].height;
        top += m_rows[r].height;
    }
    return 0;
}

int CGridLayout::LastVisibleRowHeight() const
{
    const int bottom = m_nVOffset + m_client.height() - FixedHeight();
    int top = 0;
    int height = 0;
    // Walks until a row reaches the page's bottom edge, so the last height taken is the row cut by
    // that edge.
    for (int r = m_bFixedRow ? 1 : 0; r < m_rows.size() && top < bottom; ++r) {
        height = m_rows[r].height;
        top += height;
    }
    return height;
}

// A virtual grid's rows stay put: the parent pages them.
bool CGridLayout::ScrollVertically(ScrollAction action, int position)
{
    if (m_bVirtual)
        return false;
    const int before = m_nVOffset;
    const int page = m_client.height() - FixedHeight();
    switch (action) {
    // A line step moves by the height of the partly hidden edge row.
    case LineUp: m_nVOffset -= FirstVisibleRowHeight(); break;
    case LineDown: m_nVOffset += LastVisibleRowHeight(); break;
    case PageUp: m_nVOffset -= page; break;
    case PageDown: m_nVOffset += page; break;
    case ThumbPosition:
    case ThumbTrack: m_nVOffset = position; break;
    case EndScroll: break;
    }
    Clamp(m_nVOffset, ContentHeight(), page);
    return m_nVOffset != before;
}

bool CGridLayout::ScrollHorizontally(ScrollAction action, int position)
{
    const int page = m_client.width() - FixedWidth();
    const int before = m_nHOffset;
    switch (action) {
    // Horizontal line steps move a single pixel.
    case LineUp: m_nHOffset -= 1; break;
    case LineDown: m_nHOffset += 1; break;
    case PageUp: m_nHOffset -= page; break;
    case PageDown: m_nHOffset += page; break;
    case ThumbPosition:
    case ThumbTrack: m_nHOffset = position; break;
    case EndScroll: break;
    }
    Clamp(m_nHOffset, ContentWidth(), page);
    return m_nHOffset != before;
}

bool CGridLayout::ScrollIntoView(int row, int col)
{
    const QRect cell = CellRect(row, col);
    const int left = FixedWidth();
    const int top = FixedHeight();
    int hOffset = m_nHOffset;
    int vOffset = m_nVOffset;
    if (!(m_bFixedCol && col == 0)) {
        if (cell.left() < left)
            hOffset -= left - cell.left();
        else if (cell.left() + cell.width() > m_client.width())
            hOffset += qMin(cell.left() + cell.width() - m_client.width(), cell.left() - left);
    }
    if (!(m_bFixedRow && row == 0)) {
        if (cell.top() < top)
            vOffset -= top - cell.top();
        else if (cell.top() + cell.height() > m_client.height())
            vOffset += qMin(cell.top() + cell.height() - m_client.height(), cell.top() - top);
    }
    // Offsets are not clamped here, and the bars take the new offsets directly.
    if (hOffset == m_nHOffset && vOffset == m_nVOffset)
        return false;
    m_nHOffset = hOffset;
    m_nVOffset = vOffset;
    m_hBar.pos = m_nHOffset;
    // While paging the parent owns the vertical bar's position.
    if (!m_bVirtual)
        m_vBar.pos = m_nVOffset;
    return true;
}

// ---- paging ----------------------------------------------------------------

void CGridLayout::SetVirtualMode(bool on, int rowsPerPage)
{
    m_bVirtual = on;
    m_nRowsPerPage = rowsPerPage;
}

int CGridLayout::PagedFirst(PagingMessage message, int position, int first, int rowsPerPage, int count)
{
    int moved = first;
    switch (message) {
    case MsgLineUp: moved = first - 1; break;
    case MsgLineDown: moved = first + 1; break;
    case MsgPageUp: moved = first - rowsPerPage; break;
    case MsgPageDown: moved = first + rowsPerPage; break;
    case MsgThumb: moved = position - 1; break;
    }
    // The result stays between 0 and count - rowsPerPage. For example, count 100, 10 rows, first
    // 85 and MsgPageDown give 95, which is clamped to 90. A thumb position counts from 1, hence
    // the -1.
    return qBound(0, moved, qMax(0, count - rowsPerPage));
}

bool CGridLayout::RecomputeScrollBars()
{
    // While busy, the bars keep their last values so a batch of changes does not redraw them
    // midway.
    if (m_bBusy)
        return false;
    m_hBar.min = 0;
    m_hBar.max = ContentWidth();
    m_hBar.page = qMax(0, m_client.width() - FixedWidth());
    m_hBar.pos = m_nHOffset;
    m_hBar.visible = m_bKeepHBar || m_hBar.max > m_hBar.page;
    if (m_bVirtual) {
        // The parent owns the position while paging; it only stays in range.
        m_vBar.min = m_nVirtualPos;
        m_vBar.max = m_nVirtualCount;
        m_vBar.page = m_nRowsPerPage;
        m_vBar.pos = qBound(m_vBar.min, m_vBar.pos, qMax(m_vBar.min, m_vBar.max));
        // The vertical bar stays visible by default, because m_bKeepVBar starts true.
        m_vBar.visible = m_bKeepVBar || m_vBar.max - m_vBar.min + 1 > m_vBar.page;
    } else {
        m_vBar.min = 0;
        m_vBar.max = ContentHeight();
        m_vBar.page = qMax(0, m_client.height() - FixedHeight());
        // Once everything fits, a leftover offset is dropped so no rows stay hidden above the top.
        if (m_vBar.max <= m_vBar.page)
            m_nVOffset = 0;
        m_vBar.pos = m_nVOffset;
        m_vBar.visible = m_bKeepVBar || m_vBar.max > m_vBar.page;
    }
    return true;
}
