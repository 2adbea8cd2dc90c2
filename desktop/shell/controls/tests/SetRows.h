#pragma once

#include "platform/dao/CDaoCriteria.h"
#include "platform/dao/CDaoDatabase.h"

#include <QString>

// Rows put in and read back through their table classes, so enciphered
// texts are stored and read as the program does. Rows go in untracked:
// setting up a test marks nothing for the upload.

// Adds one row; fill sets its fields.
template <class Set, class Fill>
void AddSetRow(CDaoDatabase& db, Fill fill)
{
    Set rows(&db);
    rows.m_bTracking = false;
    rows.Open();
    rows.AddNew();
    fill(rows);
    rows.Update();
    rows.Close();
}

// Adds one row under the table's next free ID; fill sets the other fields.
template <class Set, class Fill>
void AddSetRowWithNextId(CDaoDatabase& db, Fill fill)
{
    Set rows(&db);
    rows.m_bTracking = false;
    rows.Open();
    const qint32 id = rows.GetNextID();
    rows.AddNew();
    rows.m_ID = id;
    fill(rows);
    rows.Update();
    rows.Close();
}

// What read takes from the first row filter finds, empty when there is
// none; found says whether there is.
template <class Set, class Read>
QString FirstSetText(CDaoDatabase& db, const CDaoCriteria& filter, bool* found, Read read)
{
    Set rows(&db);
    rows.SetFilter(filter);
    rows.Open();
    if (found)
        *found = !rows.IsEOF();
    const QString text = rows.IsEOF() ? QString() : read(rows);
    rows.Close();
    return text;
}
