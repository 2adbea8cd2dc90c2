#pragma once

#include "desktop/shell/controls/GridCell.h"

#include <QColor>

// How the grid is painted, apart from its geometry: the colours of fixed
// cells, of the lines and of the area past the last cell, and whether the
// current cell gets its frame. CGridCtrl reads it when it paints.
class CGridPaintState
{
public:
    static const QColor kBackground;

    // A fixed cell is a header on button face; the others are text cells on
    // the window colour.
    static void MarkFixed(GridCell& cell, bool fixed);

    QColor GridLineColor() const { return m_gridLineColor; }
    bool DrawCurrentCell() const { return m_bDrawCurrent; }

private:
    QColor m_gridLineColor = QColor(0xC0, 0xC0, 0xC0);
    bool m_bDrawCurrent = true;
};
