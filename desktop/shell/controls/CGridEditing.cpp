/*
 * Keeps the current cell, the in-cell editor and one drop-down slot per column, and moves values
 * between them and a cell. OpenEditor and OpenCombo start an edit. PeekInto copies the open
 * editor's or list's value into a cell without closing anything. Commit writes the value into the
 * cell and closes both, reporting what closed so CGridCore can update the screen.
 */
#include "desktop/shell/controls/CGridEditing.h"

CGridEditing::CGridEditing()
{
    // One slot to start, matching the grid's single starting column.
    m_combos.append(GridCombo());
}

void CGridEditing::SetCurrent(int row, int col)
{
    m_nRow = row;
    m_nCol = col;
}

void CGridEditing::OpenEditor(const GridCell& cell)
{
    m_edit.SetFormat(cell.format, cell.width, cell.decimals);
    m_edit.SetText(cell.text);
    m_edit.OpenWindow();
}

// ---- drop-down lists -------------------------------------------------------

void CGridEditing::SetColumnCount(int count)
{
    // New slots start empty with no list; shrinking drops the trailing lists.
    const int old = m_combos.size();
    m_combos.resize(count);
    for (int col = old; col < count; ++col)
        m_combos[col] = GridCombo();
}

void CGridEditing::ResetColumn(int col, bool isCombo)
{
    if (col < 0 || col >= m_combos.size())
        return;
    m_combos[col] = GridCombo();
    // Clears the column's entries and choice even when the column stays a list column.
    m_combos[col].exists = isCombo;
}

int CGridEditing::AddComboItem(int col, const QString& text, qint32 data)
{
    if (!HasCombo(col))
        return -1;
    m_combos[col].texts.append(text);
    m_combos[col].data.append(data);
    // The index of the new entry, or -1 when the column has no list.
    return m_combos[col].texts.size() - 1;
}

bool CGridEditing::HasCombo(int col) const
{
    return col >= 0 && col < m_combos.size() && m_combos[col].exists;
}

QStringList CGridEditing::ComboTexts(int col) const
{
    return HasCombo(col) ? m_combos[col].texts : QStringList();
}

int CGridEditing::ComboSel(int col) const
{
    return HasCombo(col) ? m_combos[col].sel : -1;
}

void CGridEditing::SetComboSel(int col, int index)
{
    if (HasCombo(col))
        m_combos[col].sel = index >= 0 && index < m_combos[col].texts.size() ? index : -1;
}

// Returns the first entry that begins with the text, ignoring case. For example, with "Apple" and
// "apricot", "AP" finds 0. Empty text matches nothing.
int CGridEditing::FindComboEntry(int col, const QString& text) const
{
    if (text.isEmpty())
        return -1;
    const QStringList& texts = m_combos[col].texts;
    for (int i = 0; i < texts.size(); ++i)
        if (texts[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

bool CGridEditing::OpenCombo(int col, const QString& cellText)
{
    if (!HasCombo(col))
        return false;
    // The list opens on the entry the cell's text begins, or on no entry.
    m_combos[col].sel = FindComboEntry(col, cellText);
    m_nComboCol = col;
    return true;
}

qint32 CGridEditing::ComboData(int col, const QString& text)
{
    if (!HasCombo(col))
        return 0;
    GridCombo& combo = m_combos[col];
    // Looking up the value also makes the found entry the choice.
    combo.sel = FindComboEntry(col, text);
    return combo.sel >= 0 ? combo.data[combo.sel] : 0;
}

QString CGridEditing::ChosenText(const GridCombo& combo) const
{
    return combo.sel >= 0 ? combo.texts[combo.sel] : QString();
}

// ---- the current cell's text -----------------------------------------------

void CGridEditing::PeekInto(GridCell& cell) const
{
    // The editor takes precedence; the list is read only when no editor window is open.
    if (m_edit.IsWindowOpen())
        cell.text = m_edit.PeekText();
    else if (m_nComboCol >= 0)
        cell.text = ChosenText(m_combos[m_nComboCol]);
}

// An invalid entry has been reported by the editor and the cell keeps its
// last valid text.
CGridEditing::Closed CGridEditing::Commit(GridCell* cell)
{
    Closed closed;
    if (m_edit.IsWindowOpen()) {
        m_edit.Validate();
        if (cell)
            cell->text = m_edit.GetStoredText();
        m_edit.CloseWindow();
        closed.editor = true;
    }
    // This runs after the editor branch, so when both are open the list's choice overwrites the
    // editor's text in the cell.
    if (m_nComboCol >= 0) {
        const GridCombo& combo = m_combos[m_nComboCol];
        // A null cell still closes the editor and list and reports them; the value is simply
        // dropped.
        if (cell) {
            cell->text = ChosenText(combo);
            cell->itemData = combo.sel >= 0 ? combo.data[combo.sel] : 0;
        }
        closed.comboCol = m_nComboCol;
        m_nComboCol = -1;
    }
    return closed;
}
