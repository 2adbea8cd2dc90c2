#pragma once

#include "desktop/shell/app/CRecordCommands.h"

#include <QString>

#include <functional>

// The rules every record card shares (the product card, the article card),
// without widgets: the record buttons over the card's records, each move
// leaving the shown record first (saving it, or staying when the save is
// refused); the three-state filter (none, being entered on a blank card,
// active) with its "nothing selected" refusal; and an insertion that always
// happens in the default language. A card says how it reads, shows and
// filters its records; the steps and their order are kept here once.
class CRecordCardCore : public CRecordCommands
{
public:
    enum FilterMode { FilterNone, FilterEntering, FilterActive };

    void SetLanguages(const QString& current, const QString& fallback);
    const QString& CurrentLanguage() const { return m_strCurrent; }
    const QString& DefaultLanguage() const { return m_strDefault; }
    bool IsInserting() const { return m_bInserting; }
    qint32 ReservedID() const { return m_nReserved; }
    int GetFilterMode() const { return m_nFilterMode; }

    // The main frame's selection of the default language.
    std::function<void()> m_selectDefaultLanguage;

    // The record commands (TindaCommandIds) and their state; a card's own
    // commands answer through IsOwnCommandEnabled.
    bool IsCommandEnabled(int id) const override;
    void MoveFirst() override;
    void MovePrev() override;
    void MoveNext() override;
    void MoveLast() override;
    void Filter() override;
    // "First" while a filter is being entered: the records it selects, or
    // back to all of them when it selects none.
    void ApplyFilter();

    // What was typed differs from the shown record (never while inserting
    // or entering a filter, nor with no record shown).
    bool IsRecordModified();
    virtual bool SaveRecord() = 0;
    // Before the editing language changes: what was typed is saved in the
    // language being left; false when the change must not happen.
    virtual bool LeaveLanguage() = 0;

protected:
    enum Step { First, Prev, Next, Last };

    // The shown record is saved when modified; false when that save fails.
    bool LeaveRecord();
    // A new record is written in the default language: the card switches
    // to it, saying so under caption, before the insertion starts.
    void InsertInDefaultLanguage(const QString& caption);

    virtual bool HasRecords() const = 0;
    virtual bool IsOnRecord() const = 0;
    // No record, or the first (last) one, is shown.
    virtual bool IsOnFirst() const = 0;
    virtual bool IsOnLast() const = 0;
    virtual bool IsShownRecordChanged() = 0;
    virtual bool IsOwnCommandEnabled(int id) const { (void)id; return false; }
    // Shows the record step points at.
    virtual void Go(Step step) = 0;
    // The blank card on which a filter is entered.
    virtual void BeginFilterEntry() = 0;
    // Leaving the entry of a filter without applying it.
    virtual void CancelFilterEntry() = 0;
    // Reads the records the entered filter selects; false when none.
    virtual bool LoadFiltered() = 0;
    virtual void ShowFiltered() = 0;
    // Every record again, the first shown.
    virtual void ShowAllRecords() = 0;

    bool IsInsertOn() const override { return m_bInserting; }
    bool IsFilterOn() const override { return m_nFilterMode != FilterNone; }

    QString m_strCurrent;
    QString m_strDefault;
    bool m_bInserting = false;
    qint32 m_nReserved = 0;
    int m_nFilterMode = FilterNone;
};
