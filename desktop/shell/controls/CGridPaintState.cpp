/*
 * Sets a cell's kind and background for the fixed look or the plain text look.
 */
#include "desktop/shell/controls/CGridPaintState.h"

const QColor CGridPaintState::kBackground = QColor(0x50, 0x50, 0x50);

void CGridPaintState::MarkFixed(GridCell& cell, bool fixed)
{
    cell.kind = fixed ? GridCell::Fixed : GridCell::TextKind;
    cell.bkColor = fixed ? GridCell::ButtonFaceColor() : GridCell::WindowColor();
}
