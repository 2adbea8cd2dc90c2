#pragma once

#include "desktop/shell/controls/CGridEdit.h"
#include "desktop/shell/controls/GridCell.h"

#include <QStringList>
#include <QVector>

// What is being edited in the grid: the current cell, the in-cell editor
// and the drop-down lists of kind-4 columns with the one open over the
// current cell. It keeps their state; CGridCore runs the leave and enter
// steps around it and tells the screen what opened and closed.
class CGridEditing
{
public:
    // What a commit closed, for the screen to follow.
    struct Closed
    {
        bool editor = false;
        int comboCol = -1;
    };

    CGridEditing();

    // The current cell; (-1, -1) when there is none.
    int Row() const { return m_nRow; }
    int Col() const { return m_nCol; }
    void SetCurrent(int row, int col);
    void SetCol(int col) { m_nCol = col; }
    bool IsCurrent(int row, int col) const { return row == m_nRow && col == m_nCol; }

    // The in-cell editor.
    CGridEdit& Editor() { return m_edit; }
    bool IsEditing() const { return m_edit.IsWindowOpen(); }
    void OpenEditor(const GridCell& cell);

    // Drop-down lists, one slot a column.
    void SetColumnCount(int count);
    void ResetColumn(int col, bool isCombo);
    int AddComboItem(int col, const QString& text, qint32 data);
    bool HasCombo(int col) const;
    QStringList ComboTexts(int col) const;
    int ComboSel(int col) const;
    void SetComboSel(int col, int index);
    bool IsComboOpen() const { return m_nComboCol >= 0; }
    // Opens the list over a cell, on the entry its text begins.
    bool OpenCombo(int col, const QString& cellText);
    // The value behind the entry a text begins, which becomes the choice.
    qint32 ComboData(int col, const QString& text);

    // Copies what the open editor or list holds into the cell, leaving
    // both open.
    void PeekInto(GridCell& cell) const;
    // Puts the editor's validated text (or the list's choice) into the
    // cell, when there is one, and closes both.
    Closed Commit(GridCell* cell);

private:
    struct GridCombo
    {
        bool exists = false;
        QStringList texts;
        QVector<qint32> data;
        int sel = -1;
    };

    int FindComboEntry(int col, const QString& text) const;
    QString ChosenText(const GridCombo& combo) const;

    int m_nRow = -1;
    int m_nCol = -1;
    CGridEdit m_edit;
    QVector<GridCombo> m_combos;
    int m_nComboCol = -1;
};
