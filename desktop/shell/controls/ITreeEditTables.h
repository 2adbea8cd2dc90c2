#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class CIdTree;

// The tables behind a tree editor (the categories, the sections, the forum
// or chat topics) as CTreeEditCore needs them: a main table whose rows hang
// under a parent row and sort among their sisters by Ordine, a language
// table with each row's name and description, and the words and picture
// folder of the kind. Every write goes through the table classes
// (Modificato, VersioneRecord, the deletion log).
class ITreeEditTables
{
public:
    static constexpr int kSwitchCount = 5;

    struct Main
    {
        QString codice;
        bool switches[kSwitchCount] = {};
    };

    virtual ~ITreeEditTables() = default;

    // The row's word in messages: "categoria", "sezione", "argomento".
    virtual QString RowWord() const = 0;
    virtual QString DeleteCaption() const = 0;
    // The question asked before name and the rows ids (its subtree, name's
    // row last) are deleted: what goes, and what stays unlinked.
    virtual QString DeleteQuestion(const QString& name, const QVector<qint32>& ids) = 0;
    // The folder under website/images that holds one picture per row and
    // language ("" for a kind without pictures), and the width pictures
    // are stored at (0 keeps their own).
    virtual QString PictureFolder() const = 0;
    virtual qint32 PictureWidth() = 0;

    // Fills tree with every row of the kind, named in current or else in
    // fallback, sisters in their order.
    virtual void Load(CIdTree& tree, const QString& current, const QString& fallback) = 0;
    // Name and description of id in language; false when it has no row there.
    virtual bool Texts(qint32 id, const QString& language, QString* nome, QString* descrizione) = 0;
    virtual Main ReadMain(qint32 id) = 0;
    // Another row of the kind than self has code.
    virtual bool CodeInUse(const QString& code, qint32 self) = 0;
    virtual qint32 NextID() = 0;
    // A new row under parent, after its sisters.
    virtual void InsertMain(qint32 id, qint32 parent, const Main& values) = 0;
    virtual void UpdateMain(qint32 id, const Main& values) = 0;
    // Writes or adds id's row in language; flagPicture only marks the
    // language's picture as changed (a missing row gets the texts given).
    virtual void WriteTexts(qint32 id, const QString& language, const QString& nome, const QString& descrizione,
                            bool flagPicture) = 0;
    virtual void SwapOrder(qint32 a, qint32 b) = 0;
    virtual void SetParent(qint32 id, qint32 parent) = 0;
    // Deletes one row through its table class's cascade.
    virtual void Delete(qint32 id) = 0;
    // Copies row source (not its children) under parent with a new ID, no
    // code, and the texts of the languages given; returns the new ID.
    virtual qint32 CopyRow(qint32 source, qint32 parent, const QStringList& languages) = 0;
};
