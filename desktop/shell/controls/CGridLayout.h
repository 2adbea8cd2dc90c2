#pragma once

#include "desktop/shell/controls/GridRow.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

// The grid's table and its geometry: rows, columns and their sizes, the
// fixed first row and column, the scroll offsets, the paging window and the
// scroll bars that follow from them. It only holds and computes; CGridCore
// decides when things change and tells the screen.
class CGridLayout
{
public:
    enum ScrollAction { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, EndScroll };
    enum PagingMessage { MsgLineUp, MsgLineDown, MsgPageUp, MsgPageDown, MsgThumb };

    struct ScrollBar
    {
        int min = 0;
        int max = 0;
        int page = 0;
        int pos = 0;
        bool visible = false;
    };

    static constexpr int kCheckBoxSize = 13;

    // Where a virtual grid's page starts after a paging message: first is
    // the index (from 0) of the item in row 1 now, count the items; the
    // answer stays where a full page still shows.
    static int PagedFirst(PagingMessage message, int position, int first, int rowsPerPage, int count);

    CGridLayout();

    // Rows and columns.
    void SetColumnCount(int count);
    int ColumnCount() const { return m_nCols; }
    void SetColumn(int col, int width, const GridCell& column);
    int ColumnWidth(int col) const;
    const GridCell* ColumnTemplate(int col) const;
    GridCell* ColumnTemplate(int col);
    // Cell texts come as fields each ENDED by a TAB; -1 appends.
    int InsertRow(const QString& text, int index);
    // False when there is no such row.
    bool RemoveRow(int row);
    // False when either row is missing.
    bool CopyRow(int to, int from);
    void SetFixedFirstRow(bool on);
    void SetFixedFirstColumn(bool on);
    bool FixedFirstRow() const { return m_bFixedRow; }
    bool FixedFirstColumn() const { return m_bFixedCol; }
    int RowCount() const { return m_rows.size(); }
    qint32 RowData(int row) const;
    void SetRowData(int row, qint32 value);
    bool IsCell(int row, int col) const;
    GridCell* Cell(int row, int col);
    const GridCell* Cell(int row, int col) const;

    // Geometry, in client pixels.
    void SetClientSize(const QSize& size) { m_client = size; }
    QSize ClientSize() const { return m_client; }
    void SetDefaultSizes(int rowHeight, int columnWidth);
    QRect CellRect(int row, int col) const;
    bool HitTest(const QPoint& point, int& row, int& col) const;
    QRect CheckBoxRect(int row, int col) const;

    // Scrolling; each returns whether the offset moved.
    int HOffset() const { return m_nHOffset; }
    int VOffset() const { return m_nVOffset; }
    bool ScrollVertically(ScrollAction action, int position);
    bool ScrollHorizontally(ScrollAction action, int position);
    bool ScrollIntoView(int row, int col);
    // The vertical bar's position after a scroll: the parent's answer while
    // paging, else the offset.
    void SetVBarPos(int pos) { m_vBar.pos = pos; }
    void SetHBarPos(int pos) { m_hBar.pos = pos; }

    // Paging.
    void SetVirtualMode(bool on, int rowsPerPage);
    void SetVirtualPos(int value) { m_nVirtualPos = value; }
    void SetVirtualCount(int count) { m_nVirtualCount = count; }
    void SetBusy(bool busy) { m_bBusy = busy; }
    bool IsVirtualMode() const { return m_bVirtual; }
    bool IsBusy() const { return m_bBusy; }

    // False while busy, when the bars stay as they are.
    bool RecomputeScrollBars();
    const ScrollBar& HBar() const { return m_hBar; }
    const ScrollBar& VBar() const { return m_vBar; }

private:
    static bool Clamp(int& offset, int total, int page);
    int FixedWidth() const;
    int FixedHeight() const;
    int ContentWidth() const;
    int ContentHeight() const;
    int FirstVisibleRowHeight() const;
    int LastVisibleRowHeight() const;

    QVector<GridRow> m_rows;
    int m_nCols = 1;
    QVector<int> m_colWidths;
    QVector<GridCell> m_templates;
    bool m_bFixedRow = false;
    bool m_bFixedCol = false;
    int m_nHOffset = 0;
    int m_nVOffset = 0;
    bool m_bKeepVBar = true;
    bool m_bKeepHBar = false;
    bool m_bVirtual = false;
    int m_nVirtualPos = 0;
    int m_nVirtualCount = 0;
    int m_nRowsPerPage = 0;
    bool m_bBusy = false;
    int m_nDefRowHeight = 20;
    int m_nDefColWidth = 40;
    QSize m_client = QSize(400, 300);
    ScrollBar m_hBar;
    ScrollBar m_vBar;
};
