#pragma once

#include "server/demo/DemoShopData.h"

#include <QStringList>
#include <QVariant>

// The row steps both demo writers take through the table classes: a table
// opened without tracking, a row added by ID, the IDs of language rows,
// a text in a language, and a record written with its name and
// description in every language of the shop.
class DemoShopRighe
{
public:
    // The demo's rows are the shop's starting state, not edits waiting for
    // a site update: no record versions, no update marker.
    template <class Set>
    static void OpenUntracked(Set& set)
    {
        set.m_bTracking = false;
        set.Open();
    }

    // An ID is written by name: a member left at its default 0 would not
    // be written at all, and the anonymous visitor is customer 0.
    template <class Set, class Fill>
    static void AddRow(Set& set, const QVariant& id, Fill fill)
    {
        set.AddNew();
        if (id.isValid())
            set.SetFieldValue(QStringLiteral("ID"), id);
        fill(set);
        set.Update();
    }

    // The IDs of a table's new rows: the rows the desktop makes take IDs
    // below the server's range, one past the largest the table holds.
    class NextIds
    {
    public:
        NextIds() = default;
        template <class Set>
        explicit NextIds(Set& set)
        {
            for (; !set.IsEOF(); set.MoveNext())
                m_last = qMax(m_last, set.m_ID);
        }
        qint32 operator()() { return ++m_last; }

    private:
        qint32 m_last = 0;
    };

    // A text by language: "Nome.it", "Nome.en"; the default language's
    // (the first of languages) where a language has none.
    static QString InLanguage(const DemoRecord& record, const QString& name, const QString& language,
                              const QStringList& languages)
    {
        const QString own = name + QLatin1Char('.') + language;
        if (record.Has(own))
            return record.Text(own);
        return languages.isEmpty() ? QString() : record.Text(name + QLatin1Char('.') + languages.first());
    }

    // Each record as a row of Main (filled by fill) and, in every language,
    // a row of Texts with its Nome and Descrizione, owned through owner.
    template <class Main, class Texts, class Fill>
    static void WriteNamed(Main& main, Texts& texts, qint32 Texts::*owner, const QList<DemoRecord>& records,
                           const QStringList& languages, Fill fill)
    {
        OpenUntracked(main);
        OpenUntracked(texts);
        NextIds textIds(texts);
        for (const DemoRecord& record : records) {
            AddRow(main, record.Id(), [&](Main& row) { fill(record, row); });
            for (const QString& language : languages)
                AddRow(texts, textIds(), [&](Texts& row) {
                    row.*owner = record.Id();
                    row.m_CodiceLingua = language;
                    row.m_Nome = InLanguage(record, QStringLiteral("Nome"), language, languages);
                    row.m_Descrizione = InLanguage(record, QStringLiteral("Descrizione"), language, languages);
                });
        }
    }
};
